// SPDX-License-Identifier: GPL-3.0-or-later
// The browser page's pictures for the README, taken as a user sees it:
// docs/web.png (1400×900: examples/MainForm.pas opened, a passage marked,
// converted) and, at 390×844, docs/web-phone-source.png and
// docs/web-phone-page.png (the Source and Page tabs). Needs web/dist (scripts/web.sh --build); run by
// scripts/screenshots.sh.
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import path from "node:path";

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "..");
const puppeteer = createRequire(path.join(root, "web/package.json"))("puppeteer-core");
const port = 8000 + (process.pid % 1000);
const server = spawn("python3", ["-m", "http.server", "--bind", "127.0.0.1", "--directory", path.join(root, "web/dist"), String(port)], {
  stdio: "ignore",
});
await new Promise((resolve) => setTimeout(resolve, 1000));
const profile = mkdtempSync(path.join(tmpdir(), "veltrano-shots-"));
const browser = await puppeteer.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  userDataDir: profile,
  args: ["--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--font-render-hinting=none"],
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 900 });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForSelector("body[data-ready]");
  const source = readFileSync(path.join(root, "examples/MainForm.pas"));
  await page.evaluate((base64) => {
    const data = new DataTransfer();
    data.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], "MainForm.pas"));
    window.veltrano.view.contentDOM.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
  }, source.toString("base64"));
  await page.waitForFunction(() => document.title.startsWith("MainForm.pas"));
  await page.evaluate(() => {
    const { view } = window.veltrano;
    const text = view.state.doc.toString();
    const at = text.indexOf("FKind: TLabelKind;");
    view.dispatch({ selection: { anchor: at, head: at + "FKind: TLabelKind;".length } });
    document.getElementById("mark").click();
    if (!document.getElementById("numbering").checked) document.getElementById("numbering").click();
    document.getElementById("convert").click();
  });
  await new Promise((resolve) => setTimeout(resolve, 800));
  await page.screenshot({ path: path.join(root, "docs/web.png") });

  await page.setViewport({ width: 390, height: 844 });
  await new Promise((resolve) => setTimeout(resolve, 300));
  await page.click("#sourceTab");
  await page.screenshot({ path: path.join(root, "docs/web-phone-source.png") });
  await page.click("#resultTab");
  await new Promise((resolve) => setTimeout(resolve, 300));
  await page.screenshot({ path: path.join(root, "docs/web-phone-page.png") });
} finally {
  await browser.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
