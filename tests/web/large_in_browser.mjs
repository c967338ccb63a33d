// SPDX-License-Identifier: GPL-3.0-or-later
// The page on a 50 MB file, made here and dropped on it: after each action
// (opening it, a jump to the end, a key, Convert, Copy as HTML, Download, a conversion
// cancelled) each finishes and the lines in view get their colours; with
// --frame-budget MS, no task holds the page's thread for MS or more, as the
// browser's trace tells (scripts/bench.sh asks 100).
import { readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";
import { launch, openPage, press, serve, statusText, tally } from "./harness.mjs";

const { values: args } = parseArgs({
  options: {
    web: { type: "string" },
    chromium: { type: "string", default: "/usr/bin/chromium" },
    megabytes: { type: "string", default: "50" },
    // A speed target, met in scripts/bench.sh: in the test suite the
    // frame times are told, not judged, as a busy machine only adds to them.
    "frame-budget": { type: "string" },
  },
});
const FRAME_MS = args["frame-budget"] ? Number(args["frame-budget"]) : Infinity;
const { fail, check, faults } = tally();
const server = await serve(`${args.web}/dist`);
const { browser, close } = await launch(args.web, args.chromium);
await browser.defaultBrowserContext().overridePermissions(server.origin, ["clipboard-read", "clipboard-write"]);
const page = await openPage(browser, `${server.origin}/`, { fail });

// The file: real-looking code with comments, strings and a long line now and then.
await page.evaluate((size) => {
  const unit = [
    "procedure TForm1.Button1Click(Sender: TObject);",
    "var",
    "  I, Count: Integer; { the loop's counter }",
    "begin",
    "  for I := 0 to List.Count - 1 do",
    "    if List[I] <> '' then Inc(Count); // count the names",
    "  (* a comment",
    "     over two lines *)",
    "  ShowMessage('Found ' + IntToStr(Count) + ' names, caf\u00e9');",
    "end;",
    "",
  ].join("\n");
  window.largeFile = new File([unit.repeat(Math.ceil((size * 1024 * 1024) / unit.length))], "large.pas");
}, Number(args.megabytes));
const statusSays = (start) => new Function(`return document.getElementById("status").textContent.startsWith(${JSON.stringify(start)})`);
const dropLargeFile = () =>
  page.evaluate(() => {
    const data = new DataTransfer();
    data.items.add(window.largeFile);
    const target = window.veltrano.view.contentDOM;
    target.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
  });

const settle = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const traceFile = path.join(tmpdir(), `veltrano-trace-${process.pid}.json`);
// The page's tasks while an action runs, from the browser's trace: each
// task's time on the page's thread (tdur) and on the clock (dur), in ms.
// The thread's time is what the page asks of it; the clock's also holds the
// time other programs took the processor, which a loaded machine adds.
async function tasksDuring(run) {
  await page.tracing.start({ path: traceFile, categories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "toplevel"] });
  await run();
  await page.tracing.stop();
  const raw = JSON.parse(readFileSync(traceFile, "utf8"));
  rmSync(traceFile);
  const events = raw.traceEvents ?? raw;
  const thread = (e) => `${e.pid}/${e.tid}`;
  const mains = new Set(events.filter((e) => e.name === "thread_name" && e.args.name === "CrRendererMain").map(thread));
  // The page's thread is the renderer thread that ran its script.
  const counts = new Map();
  for (const e of events)
    if (mains.has(thread(e)) && (e.name === "FunctionCall" || e.name === "EventDispatch")) counts.set(thread(e), (counts.get(thread(e)) ?? 0) + 1);
  const main = [...counts].sort((a, b) => b[1] - a[1])[0]?.[0];
  return events
    .filter((e) => thread(e) === main && e.name === "RunTask" && e.dur)
    .map((e) => ({ thread: Math.round((e.tdur ?? e.dur) / 1000), clock: Math.round(e.dur / 1000) }));
}
// Runs an action, waits until done() holds, and checks the tasks meanwhile.
async function action(name, run, done) {
  const started = Date.now();
  const tasks = await tasksDuring(async () => {
    await run();
    await page.waitForFunction(done, { timeout: 120000, polling: 100 }).catch(() => fail(`${name}: did not finish`));
    await settle(300);
  });
  const longest = Math.max(0, ...tasks.map((task) => task.thread));
  const longestClock = Math.max(0, ...tasks.map((task) => task.clock));
  console.log(`${name}: ${Date.now() - started} ms, longest task ${longest} ms of the page's thread (${longestClock} ms on the clock)`);
  check(longest < FRAME_MS, `${name}: a task of ${longest} ms`);
}

await action("open", dropLargeFile, statusSays("Opened"));
console.log(`opened ${await page.evaluate(() => window.veltrano.view.state.doc.lines)} lines`);
await page.evaluate(() => window.veltrano.view.focus());
// The lines in view get their colours once those before them are gone through.
await action("jump to the end", () => press(page, "Control", "End"), () => document.querySelector(".cm-content .vt-b"));
await action("a key", () => page.keyboard.type("x"), () => window.veltrano.view.state.doc.sliceString(window.veltrano.view.state.doc.length - 1) === "x");
await action("Convert", () => press(page, "Control", "KeyH"), statusSays("Done"));
// The browser checks HTML for the clipboard on the page's thread: a page of
// this size is refused at once, and the status says so.
await action("Copy as HTML", () => press(page, "Control", "Shift", "KeyC"), statusSays("The page is"));
check((await statusText(page)).includes("too large for the clipboard"), `Copy as HTML says ${await statusText(page)}`);
await action("Download", () => page.click("#download"), statusSays("Downloaded"));
await action("Convert, cancelled", async () => {
  await page.click("#convert");
  await page.waitForFunction(() => document.getElementById("progress").value > 0, { timeout: 60000 });
  await press(page, "Escape");
}, statusSays("Cancelled"));
check(await page.evaluate(() => document.getElementById("cancel").hidden), "Cancel stays after cancelling");
console.log(`status: ${await statusText(page)}`);

await close();
server.close();
console.log(`${faults()} faults`);
process.exit(faults() ? 1 : 0);
