// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser tests of the page share: a static server of a folder as
// any host would serve it (it logs what it is asked for), headless Chromium
// with a fresh profile, and a tally of faults.
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import path from "node:path";

const TYPES = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json",
};

export async function serve(dir) {
  const served = [];
  const server = createServer((request, response) => {
    served.push(request.url);
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/\/$/, "/index.html");
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const type = TYPES[path.extname(file)] ?? "application/octet-stream";
    response.writeHead(200, { "Content-Type": `${type}; charset=utf-8`, "Cache-Control": "no-cache" }).end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const close = () => {
    server.closeAllConnections();
    server.close();
  };
  return { origin: `http://127.0.0.1:${server.address().port}`, served, close };
}

export async function launch(web, chromium) {
  const puppeteer = createRequire(path.resolve(web, "package.json"))("puppeteer-core");
  const profile = mkdtempSync(path.join(tmpdir(), "veltrano-profile-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    protocolTimeout: 120000,
    userDataDir: profile,
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--font-render-hinting=none",
    ],
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

export function tally() {
  let faults = 0;
  const fail = (message) => {
    faults++;
    console.log(`FAIL: ${message}`);
  };
  return { fail, check: (ok, message) => ok || fail(message), faults: () => faults };
}

// A fresh tab on the page, ready to use; errors on it are faults.
export async function openPage(browser, url, { fail, width = 1400, height = 900 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  page.on("pageerror", (error) => fail(`page error: ${error.message}`));
  page.on("console", (message) => console.log(`console: ${message.text()}`));
  await page.goto(url, { waitUntil: "load" });
  await page.waitForSelector("body[data-ready]");
  return page;
}

export const readText = (file) => readFileSync(file, "utf8");

// Keys as a user presses them together: modifiers first.
export async function press(page, ...keys) {
  for (const key of keys.slice(0, -1)) await page.keyboard.down(key);
  await page.keyboard.press(keys[keys.length - 1]);
  for (const key of keys.slice(0, -1).reverse()) await page.keyboard.up(key);
}

// Text pasted over the editor's whole text.
export async function paste(page, text) {
  await page.evaluate((text) => {
    const { view } = window.veltrano;
    view.focus();
    view.dispatch({ selection: { anchor: 0, head: view.state.doc.length } });
    const data = new DataTransfer();
    data.setData("text/plain", text);
    view.contentDOM.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

// Marks [from, to) of the editor's text as a user does: select, Ctrl+M.
export async function mark(page, from, to) {
  await page.evaluate((anchor, head) => {
    const { view } = window.veltrano;
    view.dispatch({ selection: { anchor, head } });
    view.focus();
  }, from, to);
  await press(page, "Control", "KeyM");
}

export const statusText = (page) => page.evaluate(() => document.getElementById("status").textContent);
