// The browser page (web/dist) in headless Chromium on a document of 100,000
// lines of real Pascal: opening it as a dropped file, Convert until the page
// is shown, keys typed into it, and the page's whole download compressed.
// Prints each figure with MET or NOT MET; exit status 1 when one is not met.
// node bench/web_bench.mjs --web web --source FILE
import { readFileSync, readdirSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import path from "node:path";
import { parseArgs } from "node:util";
import { gzipSync } from "node:zlib";

const { values: args } = parseArgs({
  options: {
    web: { type: "string" },
    source: { type: "string" },
    lines: { type: "string", default: "100000" },
    chromium: { type: "string", default: "/usr/bin/chromium" },
  },
});
const puppeteer = createRequire(path.resolve(args.web, "package.json"))("puppeteer-core");
const dist = path.resolve(args.web, "dist");

// The source's lines repeated up to the line count, CR LF as on Windows.
const sourceLines = readFileSync(args.source, "latin1").split(/\r\n|\r|\n/);
const wanted = Number(args.lines);
const lines = Array.from({ length: wanted }, (_, i) => sourceLines[i % sourceLines.length]);
const document = Buffer.from(lines.join("\r\n") + "\r\n", "latin1");

let status = 0;
const verdict = (met, text) => {
  console.log(`${met ? "MET     " : "NOT MET "} ${text}`);
  if (!met) status = 1;
};

const files = readdirSync(dist);
const compressed = files.reduce((sum, file) => sum + gzipSync(readFileSync(path.join(dist, file)), { level: 9 }).length, 0);
verdict(compressed <= 600 * 1024, `the page's whole download (${files.join(", ")}): ${(compressed / 1024).toFixed(0)} KB compressed with gzip -9 (at most 600 KB)`);

const server = createServer((request, response) => {
  const name = request.url === "/" ? "index.html" : path.basename(request.url);
  const type = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css" }[path.extname(name)];
  try {
    response.writeHead(200, { "Content-Type": `${type}; charset=utf-8` }).end(readFileSync(path.join(dist, name)));
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const browser = await puppeteer.launch({ executablePath: args.chromium, headless: true, args: ["--no-sandbox"] });
const page = await browser.newPage();
await page.setViewport({ width: 1400, height: 900 });
const best = (runs) => Math.min(...runs);
const median = (runs) => [...runs].sort((a, b) => a - b)[Math.floor(runs.length / 2)];

const opens = [];
const converts = [];
const made = [];
for (let run = 0; run < 3; run++) {
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.waitForSelector("body[data-ready]");
  await page.evaluate((base64) => {
    window.benchFile = new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], "big.pas");
  }, document.toString("base64"));
  // Dropped to drawn: the text in the editor, coloured, on the screen.
  opens.push(await page.evaluate(() => new Promise((resolve) => {
    const data = new DataTransfer();
    data.items.add(window.benchFile);
    const started = performance.now();
    window.veltrano.view.contentDOM.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
    const wait = () => {
      if (!document.title.startsWith("big.pas")) return requestAnimationFrame(wait);
      requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - started)));
    };
    wait();
  })));
  // Convert to the page made, and to the page shown beside the editor.
  const [toMade, toShown] = await page.evaluate(() => new Promise((resolve) => {
    const frame = document.getElementById("preview");
    const started = performance.now();
    frame.addEventListener("load", () => requestAnimationFrame(() => setTimeout(() => resolve([made, performance.now() - started]))), { once: true });
    document.getElementById("convert").click();
    const made = performance.now() - started;
  }));
  made.push(toMade);
  converts.push(toShown);
}
const lineCount = await page.evaluate(() => window.veltrano.view.state.doc.lines - 1);

// Keys typed in the middle of the document: the work of each, from the key
// event to the end of its handling (what must fit in a frame of 16 ms), and
// to the next frame, which adds the wait for it; then "{" typed at the top,
// which opens a comment over every line after it.
async function keyTimes(count, at, key) {
  await page.evaluate((at) => {
    const { view } = window.veltrano;
    const line = view.state.doc.line(at);
    view.dispatch({ selection: { anchor: line.to }, scrollIntoView: true });
    view.focus();
  }, at);
  await new Promise((resolve) => setTimeout(resolve, 200));
  const times = [];
  for (let k = 0; k < count; k++) {
    await page.evaluate(() => {
      window.keyDone = new Promise((resolve) => {
        addEventListener("keydown", (event) => {
          const started = event.timeStamp;
          let handled = 0;
          setTimeout(() => {
            handled = performance.now() - started;
          });
          requestAnimationFrame(() => setTimeout(() => resolve([handled, performance.now() - started])));
        }, { once: true, capture: true });
      });
    });
    await page.keyboard.press(key);
    times.push(await page.evaluate(() => window.keyDone));
  }
  return times;
}
const keys = await keyTimes(30, Math.floor(lineCount / 2), "x");
const braces = await keyTimes(3, 2, "{");

verdict(best(opens) <= 1000, `${lineCount} lines: opening the dropped file until it is shown coloured ${best(opens).toFixed(0)} ms, best of 3 (at most 1 s)`);
verdict(best(converts) <= 500, `Convert: the page made in ${best(made).toFixed(0)} ms, shown beside the editor in ${best(converts).toFixed(0)} ms, best of 3 (at most 0.5 s)`);
const handled = keys.map(([work]) => work);
const framed = keys.map(([, frame]) => frame);
verdict(median(handled) <= 16, `a key in the middle: handled in ${median(handled).toFixed(1)} ms median, ${Math.max(...handled).toFixed(1)} ms at most over ${keys.length} keys (at most 16 ms)`);
console.log(`          shown in the next frame ${median(framed).toFixed(1)} ms median after the key; a "{" opening a comment over the lines after it: handled in ${Math.max(...braces.map(([work]) => work)).toFixed(1)} ms at most`);
await browser.close();
server.close();
process.exit(status);
