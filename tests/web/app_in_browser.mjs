// SPDX-License-Identifier: GPL-3.0-or-later
// The built page (web/dist) as an app, in headless Chromium with a fresh
// profile:
// - a first visit: the example converted, a line on what to do, the help
//   page, the dark scheme;
// - installable (no installability errors, the manifest's file handlers), a
//   reload with the network off, and a new build taken as a whole: never
//   its page with the old core or the old page with its core;
// - Tab in the editor, the way out of it, a status line that moves nothing;
// - marks by place in a text that holds « and » of its own, against the
//   core's page for the same places (range_page) and red where the editor is;
// - a damaged store, a document too large to keep (converted in the worker);
// - at 390×844 the page reachable in two screen heights;
// - the size the README states, within a tenth.
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync, appendFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";
import { gzipSync } from "node:zlib";
import { launch, mark, openPage, paste, press, serve, statusText, tally } from "./harness.mjs";

const { values: args } = parseArgs({
  options: {
    web: { type: "string" },
    readme: { type: "string" },
    "range-page": { type: "string" },
    chromium: { type: "string", default: "/usr/bin/chromium" },
  },
});
const dist = path.resolve(args.web, "dist");
const work = mkdtempSync(path.join(tmpdir(), "veltrano-app-"));
const { fail, check, faults } = tally();
const server = await serve(dist);
const { browser, close } = await launch(args.web, args.chromium);
const url = `${server.origin}/`;
const text = (page, id) => page.evaluate((id) => document.getElementById(id)?.textContent ?? null, id);
// Whether the tab's service worker is ready within ten seconds.
const workerReady = (tab) =>
  tab.evaluate(() =>
    Promise.race([navigator.serviceWorker.ready.then(() => true), new Promise((resolve) => setTimeout(() => resolve(false), 10000))]),
  );
const settle = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const editorText = (page) => page.evaluate(() => window.veltrano.view.state.doc.toString());

// A first visit: an example with a mark and numbering, converted, and what to do.
const page = await openPage(browser, url, { fail });
{
  check((await editorText(page)).includes("program Hello;"), "a first visit opens without the example");
  check(await page.evaluate(() => document.querySelectorAll(".vt-mark").length > 0), "the example has no marked passage");
  check(await page.evaluate(() => document.getElementById("numbering").checked), "the example is not numbered");
  check((await page.evaluate(() => document.getElementById("preview").srcdoc)).includes('<font color="red">'),
    "a first visit shows no converted page");
  check(/Mark Selection/.test(await statusText(page)), `a first visit says ${JSON.stringify(await statusText(page))}`);
  // The page itself may fetch nothing: the help page is looked at from a tab of its own.
  const helpPage = await browser.newPage();
  const answer = await helpPage.goto(new URL("help.html", url).href);
  check(answer.ok() && (await helpPage.content()).includes("Mark Selection"), "no help page");
  await helpPage.close();
  const help = await page.evaluate(() => document.getElementById("help")?.getAttribute("href"));
  check(help === "help.html", `the help link goes to ${help}`);
  const background = async () => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
  const dark = await background();
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
  const light = await background();
  const luminance = (rgb) => rgb.match(/\d+/g).slice(0, 3).reduce((sum, v) => sum + Number(v), 0) / 765;
  check(luminance(dark) < 0.2 && luminance(light) > 0.8, `the page's background is ${light} light and ${dark} dark`);
}

// Installable, with the file handlers an installed app opens Pascal files by.
{
  check(await workerReady(page), "no service worker");
  const cdp = await page.target().createCDPSession();
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  check(!installabilityErrors.length, `installability errors: ${JSON.stringify(installabilityErrors)}`);
  const { errors, data } = await cdp.send("Page.getAppManifest");
  check(!errors.length, `manifest errors: ${JSON.stringify(errors)}`);
  const manifest = JSON.parse(data || "{}");
  const extensions = (manifest.file_handlers ?? []).flatMap((handler) => Object.values(handler.accept).flat()).sort();
  check(JSON.stringify(extensions) === JSON.stringify([".dpr", ".inc", ".lpr", ".pas", ".pp"]),
    `the app opens ${extensions.join(" ")}`);
  check(manifest.display === "standalone", `the app's display is ${manifest.display}`);
  check(await page.evaluate(() => typeof window.launchQueue === "object"), "no launch queue");
}

// A reload with the server gone and the network off: the page starts, with
// the document, and converts.
{
  const site = await serve(dist);
  const tab = await openPage(browser, `${site.origin}/`, { fail });
  check(await workerReady(tab), "no service worker");
  await tab.evaluate(() => window.veltrano.view.focus());
  await tab.keyboard.type("{ offline }");
  await settle(600); // kept once the user pauses
  site.close();
  await tab.setOfflineMode(true);
  await tab.reload({ waitUntil: "load" });
  const started = await tab.waitForSelector("body[data-ready]", { timeout: 20000 }).then(() => true, () => false);
  check(started, "no page with the network off");
  if (started) {
    check((await editorText(tab)).includes("{ offline }"), "offline, the document did not come back");
    await press(tab, "Control", "KeyH");
    await tab.waitForFunction(() => document.getElementById("status").textContent.startsWith("Done"), { timeout: 10000 })
      .catch(() => fail("offline, Convert did not end"));
  }
  await tab.close();
}

// Tab indents inside the editor; Escape then Shift+Tab leaves it for the
// tool bar; the status line's first message moves the editor nowhere.
{
  await paste(page, "begin\nend.\n");
  await page.evaluate(() => window.veltrano.view.dispatch({ selection: { anchor: 6 } }));
  await press(page, "Tab");
  check(await editorText(page) === "begin\n\tend.\n", `Tab made ${JSON.stringify(await editorText(page))}`);
  check(await page.evaluate(() => window.veltrano.view.hasFocus), "Tab left the editor");
  await press(page, "Escape");
  let presses = 0;
  let focused = "";
  while (presses < 4 && !/^(BUTTON|SELECT|INPUT|A)$/.test(focused)) {
    await press(page, "Shift", "Tab");
    presses++;
    focused = await page.evaluate(() => document.activeElement.closest("header") ? document.activeElement.tagName : "");
  }
  check(/^(BUTTON|SELECT|INPUT|A)$/.test(focused), `Escape and ${presses} Shift+Tab left focus outside the tool bar`);
  await page.evaluate(() => (document.getElementById("status").textContent = ""));
  const top = () => page.evaluate(() => document.getElementById("editor").getBoundingClientRect().top);
  const before = await top();
  await page.evaluate(() => window.veltrano.view.focus());
  await press(page, "Control", "KeyH");
  check(await top() === before, `the status line moved the editor from ${before} to ${await top()}`);
}

// Marks by place in a text holding « and » of its own: the core's page for
// those places, and on it red exactly where the editor shows red.
{
  const own = "program P; { own }\nbegin\n  x := '\u00ab'; y := 1;\n  z := '\u00bb' + 'a';\nend.\n\u00abstill\u00bb after &lt\n";
  await paste(page, own);
  await page.evaluate(() => {
    const box = document.getElementById("numbering");
    if (box.checked) box.click();
  });
  const spans = [["program P", 1], ["x := '\u00ab'; y", 1], ["1;\n  z := '\u00bb' +", 1], ["ill\u00bb af", 1]];
  const ranges = [];
  const place = (pos) => {
    const before = own.slice(0, pos);
    return [before.split("\n").length - 1, [...before.slice(before.lastIndexOf("\n") + 1)].length];
  };
  for (const [passage] of spans) {
    const from = own.indexOf(passage);
    await mark(page, from, from + passage.length);
    ranges.push([...place(from), ...place(from + passage.length)]);
  }
  await press(page, "Control", "KeyH");
  const shown = await page.evaluate(() => document.getElementById("preview").srcdoc);
  const doc = path.join(work, "own");
  writeFileSync(doc, own);
  writeFileSync(`${doc}.ranges`, ranges.map((r) => r.join(" ") + "\n").join(""));
  writeFileSync(`${doc}.options`, "numbering=0\ntitle=Untitled\nstyle=classic\nfirst-number=0\n");
  execFileSync(args["range-page"], [work, doc]);
  check(shown === readFileSync(`${doc}.htm`, "utf8"), `the page of a text with \u00ab \u00bb differs from the core's:\n${shown}`);
  check((await statusText(page)).startsWith("Done"), `with its own markers, Convert says ${await statusText(page)}`);
  // Red character by character, the markers (tags on the page) left out.
  const editorRed = await page.evaluate(() => {
    const red = [];
    for (const line of document.querySelectorAll(".cm-content .cm-line")) {
      const walk = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
      for (let node = walk.nextNode(); node; node = walk.nextNode())
        for (const c of node.data)
          if (c !== "\u00ab" && c !== "\u00bb") red.push(getComputedStyle(node.parentElement).color === "rgb(255, 0, 0)" ? c.toUpperCase() : c.toLowerCase());
      red.push("\n");
    }
    return red.join("");
  });
  const viewer = await browser.newPage();
  await viewer.setContent(shown);
  const pageRed = await viewer.evaluate(() => {
    const red = [];
    const walk = document.createTreeWalker(document.querySelector("pre"), NodeFilter.SHOW_TEXT);
    for (let node = walk.nextNode(); node; node = walk.nextNode())
      for (const c of node.data) red.push(getComputedStyle(node.parentElement).color === "rgb(255, 0, 0)" ? c.toUpperCase() : c.toLowerCase());
    return red.join("").replace(/\r/g, "");
  });
  await viewer.close();
  // Red letters in capitals: the two texts must read alike.
  check(pageRed.startsWith(editorRed.replace(/\n$/, "")), `red differs:\n  editor ${JSON.stringify(editorRed)}\n  page   ${JSON.stringify(pageRed)}`);
}

// A damaged store: the page starts empty and says so once; marks that
// overlap are one passage.
{
  const cases = [
    { stored: '{"text":"x","fileName":{"toString":null}}', usable: false },
    { stored: '{"text":"begin","marks":[[0,9]]}', usable: false },
    { stored: '{"text":"begin","marks":[["0",2]]}', usable: false },
    { stored: '{"text":"begin","numbering":"yes"}', usable: false },
    { stored: '{"text":', usable: false },
    { stored: "[1]", usable: false },
    { stored: '{"text":"abcdef","marks":[[0,4],[2,6]],"fileName":"a.pas"}', usable: true, marks: ["abcdef"] },
  ];
  for (const { stored, usable, marks } of cases) {
    await page.evaluate((stored) => {
      addEventListener("pagehide", () => localStorage.setItem("veltrano.document", stored));
    }, stored);
    await page.reload({ waitUntil: "load" });
    const started = await page.waitForSelector("body[data-ready]", { timeout: 10000 }).then(() => true, () => false);
    check(started, `with ${stored} stored, the page did not start: ${await statusText(page)}`);
    if (!started) continue;
    const notice = await text(page, "unusable");
    if (usable) {
      check(notice === null, `with ${stored} stored, the page says ${notice}`);
      const red = await page.evaluate(() => [...document.querySelectorAll(".vt-mark")].map((e) => e.textContent));
      check(JSON.stringify(red) === JSON.stringify(marks), `with ${stored} stored, the marks show as ${JSON.stringify(red)}`);
    } else {
      check(await editorText(page) === "", `with ${stored} stored, the editor holds ${JSON.stringify(await editorText(page))}`);
      check(notice?.includes("could not be read back"), `with ${stored} stored, no notice: ${notice}`);
    }
  }
}

// A document too large to keep: said once, beside the result, and no older
// document comes back in its place. Its page, made in the worker, is the
// core's.
{
  const line = "  Writeln('\u00e9t\u00e9'); { a comment } x := x + 1;\n";
  const large = line.repeat(Math.ceil(2_100_000 / line.length));
  await paste(page, large);
  await mark(page, 10, 20);
  await page.waitForSelector("#unkept", { timeout: 5000 }).catch(() => fail("no notice that the document is not kept"));
  await press(page, "Control", "KeyH");
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Done"), { timeout: 30000 })
    .catch(() => fail("a large document's Convert did not end"));
  check(await page.evaluate(() => document.querySelectorAll("#unkept").length) === 1, "the notice is not there once");
  check(await page.evaluate(() => localStorage.getItem("veltrano.document")) === null, "an older document stays stored");
  const [download] = await Promise.all([
    page.waitForEvent ? null : null,
    page.evaluate(() => new Promise((resolve) => {
      const original = URL.createObjectURL;
      URL.createObjectURL = (blob) => {
        URL.createObjectURL = original;
        blob.text().then(resolve);
        return original(blob);
      };
      document.getElementById("download").click();
    })),
  ]).then(([, page]) => [page]);
  const doc = path.join(work, "large");
  writeFileSync(doc, large);
  writeFileSync(`${doc}.ranges`, "0 10 0 20\n");
  // The name of the document stored before, which a paste keeps.
  writeFileSync(`${doc}.options`, "numbering=0\ntitle=a.pas\nstyle=classic\nfirst-number=0\n");
  execFileSync(args["range-page"], [work, doc]);
  writeFileSync(`${doc}.downloaded.htm`, download);
  check(download === readFileSync(`${doc}.htm`, "utf8"), `the worker's page of a large document differs from the core's (${doc})`);
  await paste(page, "begin end.\n");
}
await page.close();

// A phone: the page is two tabs, the converted page within two screen heights.
{
  const phone = await openPage(browser, url, { fail, width: 390, height: 844 });
  await paste(phone, Array.from({ length: 1470 }, (_, i) => `  x${i} := ${i}; { line ${i} }`).join("\n"));
  await phone.click("#convert");
  const where = await phone.evaluate(() => {
    const frame = document.getElementById("preview").getBoundingClientRect();
    return { top: frame.top + scrollY, height: frame.height, page: document.documentElement.scrollHeight };
  });
  check(where.height > 200 && where.top + 200 < 2 * 844 && where.page <= 2 * 844,
    `on a phone the converted page is at ${JSON.stringify(where)}`);
  await phone.click("#sourceTab");
  const editor = await phone.evaluate(() => {
    const box = document.getElementById("editor").getBoundingClientRect();
    return { top: box.top, bottom: box.bottom, page: document.documentElement.scrollHeight };
  });
  check(editor.bottom <= 844 && editor.page <= 844, `on a phone the editor reaches ${JSON.stringify(editor)}`);
  await phone.close();
}

// A new build: the page with its old files until the user takes the new
// one, then the new page with its new core, never one with the other.
{
  const { writeServiceWorker } = await import(path.resolve(args.web, "service_worker.mjs"));
  const copy = path.join(work, "site");
  cpSync(dist, copy, { recursive: true });
  const site = await serve(copy);
  const tab = await openPage(browser, `${site.origin}/`, { fail });
  check(await workerReady(tab), "no service worker");
  await tab.reload({ waitUntil: "load" });
  const build = () => tab.evaluate(() => ({ page: document.documentElement.outerHTML.includes("build 2"), core: window.veltranoBuild === 2 }));
  writeFileSync(path.join(copy, "index.html"), readFileSync(path.join(copy, "index.html"), "utf8").replace("<body>", "<body><!-- build 2 -->"));
  appendFileSync(path.join(copy, "veltrano.js"), "\nwindow.veltranoBuild=2;\n");
  await writeServiceWorker(copy);
  await tab.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration?.update()));
  await tab.waitForSelector("#update", { timeout: 10000 }).catch(() => fail("no notice of a new version"));
  await tab.reload({ waitUntil: "load" });
  await tab.waitForSelector("body[data-ready]");
  const old = await build();
  check(!old.page && !old.core, `before the update, the page is ${JSON.stringify(old)}`);
  await tab.waitForSelector("#update button", { timeout: 10000 }).catch(() => fail("no notice of a new version after a reload"));
  await Promise.all([tab.waitForNavigation({ waitUntil: "load" }), tab.click("#update button")]);
  await tab.waitForSelector("body[data-ready]");
  const fresh = await build();
  check(fresh.page && fresh.core, `after the update, the page is ${JSON.stringify(fresh)}`);
  await tab.close();
  site.close();
}

// The size the README states.
{
  const gzipped = readdirSync(dist).reduce((sum, file) => sum + gzipSync(readFileSync(path.join(dist, file)), { level: 9 }).length, 0);
  const stated = Number(/about (\d+) KB compressed/.exec(readFileSync(args.readme, "utf8"))?.[1]);
  const measured = Math.round(gzipped / 1024);
  check(Math.abs(measured - stated) <= stated / 10, `the page's files are ${measured} KB compressed, the README says ${stated}`);
}

await close();
server.close();
console.log(`${faults()} faults`);
if (!faults()) rmSync(work, { recursive: true, force: true });
else console.log(`kept ${work}`);
process.exit(faults() ? 1 : 0);
