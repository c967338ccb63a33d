// The built browser page (web/dist) in headless Chromium, served from a
// plain static server as any host would serve it:
// - each golden fixture dropped on the page as a file, its marks selected
//   and marked with Ctrl+M, the downloaded page byte for byte veltrano-convert's
//   (for a fixture holding « or » of its own, whose marks the converter leaves
//   out, the core's page for the places marked, as range_page makes it);
// - random documents pasted in, with marks and numbering, their downloaded
//   pages byte for byte the core's pages for the same text, ranges and options
//   (range_page);
// - the editor's bold, italic and colour per character against the page's
//   as Chromium draws it;
// - a mark undone with Ctrl+Z, Copy as HTML, a reload keeping the document,
//   a name on every control, and no request after the page has loaded.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync, existsSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";

const { values: args } = parseArgs({
  options: {
    web: { type: "string" },
    converter: { type: "string" },
    "range-page": { type: "string" },
    fixtures: { type: "string" },
    chromium: { type: "string", default: "/usr/bin/chromium" },
    documents: { type: "string", default: "300" },
    // The first random document: to look into one without the others.
    first: { type: "string", default: "0" },
    // The first random document: to look into one without the others.
    first: { type: "string", default: "0" },
  },
});
const puppeteer = createRequire(path.resolve(args.web, "package.json"))("puppeteer-core");
const dist = path.resolve(args.web, "dist");
const work = mkdtempSync(path.join(tmpdir(), "veltrano-web-"));

let faults = 0;
const fail = (message) => {
  faults++;
  console.log(`FAIL: ${message}`);
};
const check = (ok, message) => ok || fail(message);

// A static server that logs what it is asked for; BLANK is a page of the
// same origin that is not the editor.
const BLANK = "/blank";
const served = [];
const server = createServer((request, response) => {
  served.push(request.url);
  if (request.url === BLANK) {
    response.writeHead(200, { "Content-Type": "text/html" }).end('<!doctype html><title>blank</title><link rel="icon" href="data:,">');
    return;
  }
  const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/$/, "/index.html");
  const file = path.join(dist, path.normalize(name));
  if (!file.startsWith(dist) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  const type = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".svg": "image/svg+xml",
    ".webmanifest": "application/manifest+json" }[path.extname(file)];
  response.writeHead(200, { "Content-Type": `${type}; charset=utf-8` }).end(readFileSync(file));
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await puppeteer.launch({
  executablePath: args.chromium,
  headless: true,
  protocolTimeout: 60000,
  args: ["--no-sandbox", "--disable-gpu", "--font-render-hinting=none"],
});
await browser.defaultBrowserContext().overridePermissions(origin, ["clipboard-read", "clipboard-write"]);
const page = await browser.newPage();
await page.setViewport({ width: 1400, height: 2400 });
page.on("pageerror", (error) => fail(`page error: ${error.message}`));
page.on("console", (message) => console.log(`console: ${message.text()}`));
const requestsAfterLoad = [];
let loaded = false;
page.on("request", (request) => {
  if (loaded) requestsAfterLoad.push(request.url());
});

// Downloads land in work/downloads under their ids.
const downloads = path.join(work, "downloads");
const cdp = await browser.target().createCDPSession();
await cdp.send("Browser.setDownloadBehavior", { behavior: "allowAndName", downloadPath: downloads, eventsEnabled: true });
const names = new Map();
const done = new Set();
cdp.on("Browser.downloadWillBegin", (event) => names.set(event.guid, event.suggestedFilename));
cdp.on("Browser.downloadProgress", (event) => {
  if (event.state === "completed") done.add(event.guid);
});
// Download by its button, or by its key when byKey.
async function download(byKey = false) {
  const known = new Set(names.keys());
  await page.evaluate(() => document.getElementById("status").textContent = "");
  if (byKey) await press("Control", "KeyS");
  else await page.click("#download");
  const deadline = Date.now() + 10000;
  let guid;
  while (!(guid = [...names.keys()].find((g) => !known.has(g)))) {
    if (Date.now() > deadline)
      throw new Error(`no download began; the page says ${await page.evaluate(() => document.getElementById("status").textContent)}`);
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
  for (;;) {
    const file = path.join(downloads, guid);
    if (done.has(guid)) {
      const bytes = readFileSync(file);
      rmSync(file);
      return { bytes, name: names.get(guid) };
    }
    if (Date.now() > deadline) throw new Error("a download did not finish");
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
}
async function open() {
  loaded = false;
  await page.goto(origin + "/", { waitUntil: "load" });
  await page.waitForSelector("body[data-ready]");
  loaded = true;
}

const focusEditor = () => page.evaluate(() => window.veltrano.view.focus());
const editorText = () => page.evaluate(() => window.veltrano.view.state.doc.toString());
const setNumbering = (on) =>
  page.evaluate((on) => {
    const box = document.getElementById("numbering");
    if (box.checked !== on) box.click();
  }, on);
// Page Style and Number Lines From 1, as a user sets them.
const setPageOptions = (style, fromOne) =>
  page.evaluate((style, fromOne) => {
    const select = document.getElementById("style");
    if (select.value !== style) {
      select.value = style;
      select.dispatchEvent(new Event("change"));
    }
    const box = document.getElementById("numberFromOne");
    if (box.checked !== fromOne) box.click();
  }, style, fromOne);
const firstGutterNumber = () =>
  page.evaluate(() => [...document.querySelectorAll(".cm-lineNumbers .cm-gutterElement")]
    .filter((e) => e.style.visibility !== "hidden")
    .map((e) => e.textContent)
    .find((t) => /^\d+$/.test(t)));
async function press(...keys) {
  for (const key of keys.slice(0, -1)) await page.keyboard.down(key);
  await page.keyboard.press(keys[keys.length - 1]);
  for (const key of keys.slice(0, -1).reverse()) await page.keyboard.up(key);
}
// Marks [from, to) of the editor's text as a user does: select, Ctrl+M.
async function mark(from, to) {
  await page.evaluate((anchor, head) => {
    const { view } = window.veltrano;
    view.dispatch({ selection: { anchor, head } });
    view.focus();
  }, from, to);
  await press("Control", "KeyM");
}
async function paste(text) {
  await page.evaluate((text) => {
    const { view } = window.veltrano;
    view.focus();
    view.dispatch({ selection: { anchor: 0, head: view.state.doc.length } });
    const data = new DataTransfer();
    data.setData("text/plain", text);
    view.contentDOM.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}
async function drop(name, bytes) {
  await page.evaluate(
    (name, base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const data = new DataTransfer();
      data.items.add(new File([bytes], name));
      const target = window.veltrano.view.contentDOM;
      target.dispatchEvent(new DragEvent("dragover", { dataTransfer: data, bubbles: true, cancelable: true }));
      target.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
    },
    name,
    Buffer.from(bytes).toString("base64"),
  );
  await page.waitForFunction((name) => document.title.startsWith(name), {}, name);
}

// Bold, italic and colour of every character, line by line: "b" bold,
// "i" italic, then the colour.
const LOOK = (lines) =>
  lines.map((chars) => chars.map(({ bold, italic, colour }) => `${bold ? "b" : ""}${italic ? "i" : ""}${colour}`));
// The lines the editor has drawn (it draws those in view), by line index;
// the mark characters « », which the page turns into tags, left out.
async function editorLook() {
  return page.evaluate(() => {
    const { view } = window.veltrano;
    const lines = new Map();
    for (const line of document.querySelectorAll(".cm-content .cm-line")) {
      const chars = [];
      const walk = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
      for (let node = walk.nextNode(); node; node = walk.nextNode()) {
        const style = getComputedStyle(node.parentElement);
        for (const c of node.data)
          if (c !== "\u00ab" && c !== "\u00bb")
            chars.push({ c, bold: Number(style.fontWeight) >= 600, italic: style.fontStyle === "italic", colour: style.color });
      }
      lines.set(view.state.doc.lineAt(view.posAtDOM(line)).number - 1, chars);
    }
    return [...lines];
  }).then((entries) => new Map(entries));
}
// The pages are looked at in a tab of their own; the editor's tab is then
// brought back to the front, where it draws frames again (a click waits for one).
const viewer = await browser.newPage();
await page.bringToFront();
async function pageLook(bytes) {
  await viewer.setJavaScriptEnabled(true);
  await viewer.goto(`${origin}${BLANK}`).catch(() => {});
  await viewer.setContent(Buffer.from(bytes).toString("utf8"));
  const lines = await viewer.evaluate(() => {
    const chars = [];
    const pre = document.querySelector("pre");
    const walk = document.createTreeWalker(pre, NodeFilter.SHOW_TEXT);
    for (let node = walk.nextNode(); node; node = walk.nextNode()) {
      const style = getComputedStyle(node.parentElement);
      for (const c of node.data)
        chars.push({ c, bold: Number(style.fontWeight) >= 600, italic: style.fontStyle === "italic", colour: style.color });
    }
    // Lines as the page shows them: each ends with a line break, and one
    // more stands before </pre>.
    const lines = [[]];
    for (const char of chars) {
      if (char.c === "\n") lines.push([]);
      else lines[lines.length - 1].push(char);
    }
    return lines.slice(0, -2);
  });
  await page.bringToFront();
  return lines;
}
async function compareLooks(label, bytes) {
  const editor = await editorLook();
  const shown = await pageLook(bytes);
  check(editor.size >= Math.min(shown.length, 30), `${label}: the editor drew ${editor.size} of ${shown.length} lines`);
  for (const [i, chars] of editor) {
    if (i >= shown.length) continue;
    const want = LOOK([shown[i]])[0].join(" ");
    const got = LOOK([chars])[0].join(" ");
    if (want !== got) {
      fail(`${label}: line ${i} "${chars.map((c) => c.c).join("")}" looks otherwise in the editor\n` +
        `  editor ${got}\n  page   ${want}`);
      return;
    }
  }
}

await open();
served.length = 0;
check(JSON.stringify(await page.evaluate(() => localStorage.length)) !== undefined, "local storage");

// A name for every control, as a screen reader reads it.
{
  const tree = await page.accessibility.snapshot({ interestingOnly: true });
  const unnamed = [];
  const visit = (node) => {
    if (["button", "checkbox", "textbox", "Iframe", "iframe"].includes(node.role) && !node.name) unnamed.push(node.role);
    (node.children || []).forEach(visit);
  };
  visit(tree);
  check(!unnamed.length, `controls without a name: ${unnamed.join(", ")}`);
}

// Pages to compare with the core's pages for the same text, marked places
// and options (range_page): documents named in docs, their pages.
const docs = path.join(work, "docs");
execFileSync("mkdir", ["-p", docs]);
const downloaded = new Map();

// The golden fixtures, dropped as files.
const converted = path.join(work, "converted");
execFileSync("mkdir", ["-p", converted]);
const fixtures = readdirSync(args.fixtures).filter((name) => name.endsWith(".pas")).sort();
for (const name of fixtures) {
  const source = path.join(args.fixtures, name);
  const numbered = name.includes(".numbered");
  const marksFile = source.replace(/\.pas$/, ".marks");
  const marks = existsSync(marksFile) ? readFileSync(marksFile, "utf8").split(/\r\n|\r|\n/).filter(Boolean) : [];
  await drop(name, readFileSync(source));
  await setNumbering(numbered);
  // Every third fixture on a modern page numbered from 1, against the converter's options.
  const styled = fixtures.indexOf(name) % 3 === 2;
  await setPageOptions(styled ? "modern" : "classic", styled);
  const text = await editorText();
  // Each text's first occurrence, as the converter marks it; the fixtures'
  // marks neither overlap nor touch, where the two ways would differ.
  const marked = [];
  for (const markText of marks) {
    const at = text.indexOf(markText);
    if (at < 0) continue;
    const to = at + markText.length;
    check(!marked.some(([f, t]) => at <= t && to >= f), `${name}: the mark ${markText} overlaps another`);
    marked.push([at, to]);
    await mark(at, to);
  }
  const { bytes, name: saved } = await download();
  const page2 = path.join(converted, name.replace(/\.pas$/, ".htm"));
  const options = ["-o", page2, ...(numbered ? ["-n"] : []), ...(marks.length ? ["--marks-file", marksFile] : []),
    ...(styled ? ["--style", "modern", "--first-number", "1"] : [])];
  execFileSync(args.converter, [...options, source], { stdio: "ignore" });
  check(saved === name.replace(/\.pas$/, ".htm"), `${name}: downloaded as ${saved}`);
  // Convert shows the same page in a frame that may run nothing.
  await focusEditor();
  await press("Control", "KeyH");
  const frame = await page.evaluate(() => {
    const preview = document.getElementById("preview");
    return { page: preview.srcdoc, sandbox: preview.getAttribute("sandbox") };
  });
  check(frame.page === bytes.toString("utf8"), `${name}: Convert shows another page than Download saves`);
  check(frame.sandbox === "", `${name}: the frame's sandbox allows ${frame.sandbox}`);
  // Marks are places in the page: in a text that holds « or » of its own
  // they apply, where the converter's marks by text are left out; such a
  // page is the core's for the places marked.
  if (marked.length && /[\u00ab\u00bb]/.test(text)) {
    const doc = path.join(docs, name);
    writeFileSync(doc, text);
    writeFileSync(`${doc}.ranges`, coreRanges(text, marked).map((r) => r.join(" ") + "\n").join(""));
    writeFileSync(`${doc}.options`, `numbering=${numbered ? 1 : 0}\ntitle=${name}\nstyle=${styled ? "modern" : "classic"}\nfirst-number=${styled ? 1 : 0}\n`);
    downloaded.set(name, bytes);
  } else {
    check(Buffer.compare(bytes, readFileSync(page2)) === 0, `${name}: the downloaded page differs from veltrano-convert's`);
  }
  if (!marks.length && !numbered && !styled) await compareLooks(name, bytes);
  check(await firstGutterNumber() === (styled ? "1" : "0"), `${name}: the editor's first line number is not the page's`);
}
await setPageOptions("classic", false);

// Random documents, pasted, from a fresh page titled Untitled: the storage
// cleared from a page of the same origin once the editor has saved on leaving.
loaded = false;
// Through a page of no origin: the tab's count of downloads starts again, as
// it does when a reader comes back to the page.
await page.goto("about:blank");
await page.goto(`${origin}${BLANK}`);
await page.evaluate(() => localStorage.clear());
await open();
const PIECES = ["begin", "end", "End;", "for", "if", "then", "x", "Writeln", " ", " ", "\t", "'", "'", "{", "}", "{$", "(*",
  "*)", "//", "<", ">", "&", "&lt", "\u00ab", "\u00bb", "\u00e9", "\u20ac", "\u{1F600}", "\u{1D11E}", "caf\u00e9", ";", ".",
  "procedure", "Unit", "(", ")"];
const BREAKS = ["\n", "\n", "\n", "\r\n", "\r"];
// mulberry32: the same documents on every run.
function random(seed) {
  let state = seed >>> 0;
  return (n) => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return (((t ^ (t >>> 14)) >>> 0) / 4294967296 * n) | 0;
  };
}
// Every code point boundary of text as a UTF-16 offset.
function boundaries(text) {
  const at = [];
  let i = 0;
  for (const c of text) {
    at.push(i);
    i += c.length;
  }
  at.push(i);
  return at;
}
// The ranges the page is to send for marks [from, to) of text: touching
// marks are one, a mark of line breaks only marks nothing, one that ends
// with a break ends before it; lines and code point columns.
function coreRanges(text, marks) {
  const merged = [];
  for (const [from, to] of [...marks].sort((a, b) => a[0] - b[0])) {
    const last = merged[merged.length - 1];
    if (last && from <= last[1]) last[1] = Math.max(last[1], to);
    else merged.push([from, to]);
  }
  const place = (pos) => {
    const before = text.slice(0, pos);
    const line = before.split("\n").length - 1;
    return [line, [...before.slice(before.lastIndexOf("\n") + 1)].length];
  };
  return merged
    .filter(([from, to]) => /[^\n]/.test(text.slice(from, to)))
    .map(([from, to]) => [...place(from), ...place(text[to - 1] === "\n" ? to - 1 : to)]);
}

const documents = Number(args.documents);
for (let seed = Number(args.first); seed < documents; seed++) {
  const rnd = random(seed);
  const lines = Array.from({ length: rnd(25) }, () => Array.from({ length: rnd(9) }, () => PIECES[rnd(PIECES.length)]).join(""));
  let pasted = "";
  lines.forEach((line, i) => {
    pasted += line;
    if (i < lines.length - 1 || rnd(2)) pasted += BREAKS[rnd(BREAKS.length)];
  });
  const text = pasted.replace(/\r\n|\r/g, "\n");
  await paste(pasted);
  const got = await editorText();
  if (got !== text) {
    fail(`document ${seed}: the editor holds ${JSON.stringify(got)} after pasting ${JSON.stringify(pasted)}`);
    continue;
  }
  const numbering = rnd(2) === 1;
  await setNumbering(numbering);
  // Now and then another page style, numbers from 1 or tabs of a width.
  const style = ["classic", "classic", "modern", "inline"][rnd(4)];
  const fromOne = rnd(3) === 0;
  await setPageOptions(style, fromOne);
  const at = boundaries(text);
  const marks = [];
  const markCount = text.length ? rnd(4) : 0;
  for (let k = 0; k < markCount; k++) {
    const a = at[rnd(at.length)];
    const b = at[rnd(at.length)];
    if (a === b) continue;
    const [from, to] = [Math.min(a, b), Math.max(a, b)];
    // Marking inside a red passage unmarks: keep to fresh text.
    if (marks.some(([f, t]) => from < t && to > f) || marks.some(([f, t]) => from >= f && from < t)) continue;
    await mark(from, to);
    marks.push([from, to]);
  }
  // The page as Convert shows it, which the fixtures showed to be the page
  // Download saves: Chromium stops a tab's downloads after a burst of them,
  // which would make this test depend on the machine's speed.
  await focusEditor();
  await press("Control", "KeyH");
  const shown = await page.evaluate(() => document.getElementById("preview").srcdoc);
  const bytes = Buffer.from(shown, "utf8");
  const doc = path.join(docs, `d${seed}`);
  writeFileSync(doc, text);
  writeFileSync(`${doc}.ranges`, coreRanges(text, marks).map((r) => r.join(" ") + "\n").join(""));
  writeFileSync(`${doc}.options`, `numbering=${numbering ? 1 : 0}\ntitle=Untitled\nstyle=${style}\nfirst-number=${fromOne ? 1 : 0}\n`);
  downloaded.set(`d${seed}`, bytes);
  if (!marks.length && !numbering && style === "classic" && seed % 5 === 0) await compareLooks(`document ${seed}`, bytes);
}
// A document longer than the frame shows: the frame holds the page of its
// first 1,000 lines, a mark going on past them cut at their end.
{
  const long = Array.from({ length: 1200 }, (_, i) => `  x${i} := {${i}} 'begin';`).join("\n") + "\n";
  await paste(long);
  await setNumbering(true);
  await setPageOptions("classic", false);
  const at = (line) => long.split("\n").slice(0, line).join("\n").length + 1;
  await mark(at(995) + 2, at(1100) + 4);
  await press("Control", "KeyH");
  const shown = await page.evaluate(() => document.getElementById("preview").srcdoc);
  const doc = path.join(docs, "preview");
  writeFileSync(doc, long.split("\n").slice(0, 1000).join("\n"));
  writeFileSync(`${doc}.ranges`, `995 2 999 ${2 ** 32 - 1}\n`);
  writeFileSync(`${doc}.options`, "numbering=1\ntitle=Untitled\n");
  downloaded.set("preview", Buffer.from(shown));
  check((await page.evaluate(() => document.getElementById("status").textContent)).includes("first 1000 lines"),
    "the status does not say that the frame shows the first 1000 lines");
}

const expected = path.join(work, "expected");
execFileSync("mkdir", ["-p", expected]);
execFileSync(args["range-page"], [expected, ...[...downloaded.keys()].map((d) => path.join(docs, d))]);
for (const [doc, bytes] of downloaded) {
  if (Buffer.compare(bytes, readFileSync(path.join(expected, `${doc}.htm`))) !== 0) {
    fail(`${doc}: the downloaded page differs from the core's page of ${path.join(docs, doc)} (kept)`);
    writeFileSync(path.join(docs, `${doc}.downloaded.htm`), bytes);
  }
}

// A mark, then Ctrl+Z: the editor shows it red, then plain; the page follows.
{
  await setNumbering(false);
  await paste("begin x end\n");
  await mark(6, 7);
  const red = await page.evaluate(() => [...document.querySelectorAll(".vt-mark")].map((e) => [e.textContent, getComputedStyle(e).color]));
  check(JSON.stringify(red) === JSON.stringify([["x", "rgb(255, 0, 0)"]]), `a marked x shows as ${JSON.stringify(red)}`);
  check(await page.evaluate(() => document.getElementById("mark").textContent) === "Unmark Selection",
    "with the selection in red, the command is Unmark Selection");
  const marked = (await download()).bytes.toString();
  check(marked.includes('<font color="red">x</font>'), "the marked x is red on the page");
  await focusEditor();
  await press("Control", "KeyZ");
  check(await page.evaluate(() => document.querySelectorAll(".vt-mark").length) === 0, "Ctrl+Z leaves a mark");
  check(await editorText() === "begin x end\n", "Ctrl+Z after a mark changed the text");
  check(!(await download(true)).bytes.toString().includes('color="red"'), "the page keeps a mark that Ctrl+Z undid");
}

// Copy as HTML: the page for programs that take HTML, the text for the
// others; with Modern chosen the page has inline styles, as mail keeps them.
{
  const copied = async () => {
    await focusEditor();
    await page.evaluate(() => (document.getElementById("status").textContent = ""));
    await press("Control", "Shift", "KeyC");
    await page.waitForFunction(() => document.getElementById("status").textContent.includes("clipboard"));
    return page.evaluate(async () => {
      const found = {};
      for (const item of await navigator.clipboard.read())
        for (const type of item.types) found[type] = await (await item.getType(type)).text();
      return found;
    });
  };
  const clipboard = await copied();
  check(clipboard["text/plain"] === "begin x end\n", `Copy as HTML put ${JSON.stringify(clipboard["text/plain"])} as text`);
  check((clipboard["text/html"] || "").includes("<b>begin</b> x <b>end</b>"), `Copy as HTML put ${JSON.stringify(clipboard["text/html"])} as HTML`);
  await setPageOptions("modern", false);
  const modern = (await copied())["text/html"] || "";
  check(modern.includes("style=") && !modern.includes("<style"), `Copy as HTML of a modern page put ${JSON.stringify(modern)}`);
  await setPageOptions("classic", false);
}

// A reload straight after typing keeps the text, the marks, the numbering.
{
  await page.evaluate(() => window.veltrano.view.dispatch({ selection: { anchor: 0 } }));
  await page.keyboard.type("program P;\n");
  await mark(0, 7);
  await setNumbering(true);
  await setPageOptions("inline", true);
  const before = await editorText();
  await open();
  check(await editorText() === before, `a reload lost the text: ${JSON.stringify(await editorText())}`);
  const red = await page.evaluate(() => [...document.querySelectorAll(".vt-mark")].map((e) => e.textContent).join("|"));
  check(red === "program", `after a reload the marks are ${JSON.stringify(red)}`);
  check(await page.evaluate(() => document.getElementById("numbering").checked), "a reload lost Line Numbering");
  check(await page.evaluate(() => document.getElementById("style").value) === "inline", "a reload lost the Page Style");
  check(await firstGutterNumber() === "1", "a reload lost Number Lines From 1");
}

// Nothing asked of the server but the page's own files (the service worker
// keeps them all), and no request after loading.
const files = [...new Set(served)].sort();
const own = ["/", BLANK, ...readdirSync(dist).map((name) => `/${name}`)];
check(files.every((url) => own.includes(url)), `the server was asked for ${files.join(", ")}`);
check(!requestsAfterLoad.length, `requests after loading: ${requestsAfterLoad.join(", ")}`);

await browser.close();
server.close();
console.log(`${fixtures.length} fixtures and ${documents} documents: ${faults} faults`);
if (!faults) rmSync(work, { recursive: true, force: true });
else console.log(`kept ${work}`);
process.exit(faults ? 1 : 0);
