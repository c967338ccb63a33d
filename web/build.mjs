// SPDX-License-Identifier: GPL-3.0-or-later
// Bundles the page into dist/: index.html, veltrano.css and veltrano.js, one
// script that carries CodeMirror, the page's code and the core's WebAssembly
// (and runs as the page's worker too); the help page, the web app manifest
// with its icon, and the service worker that keeps them all for offline use,
// named after a hash of them.
// node build.mjs CORE_DIR [OUT_DIR]: CORE_DIR holds veltrano_core.js and
// veltrano_core.wasm as the emscripten build makes them.
import { build } from "esbuild";
import { copyFile, mkdir, rm } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { writeServiceWorker } from "./service_worker.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const [coreDir, outDir = path.join(here, "dist")] = process.argv.slice(2);
if (!coreDir) {
  console.error("usage: node build.mjs CORE_DIR [OUT_DIR]");
  process.exit(2);
}

await rm(outDir, { recursive: true, force: true });
await mkdir(outDir, { recursive: true });
await build({
  entryPoints: [path.join(here, "src/entry.js")],
  outfile: path.join(outDir, "veltrano.js"),
  bundle: true,
  minify: true,
  // A classic script: module scripts are refused on file:// pages.
  format: "iife",
  target: "es2020",
  legalComments: "none",
  alias: {
    "veltrano-core": path.resolve(coreDir, "veltrano_core.js"),
    "veltrano-core-wasm": path.resolve(coreDir, "veltrano_core.wasm"),
  },
  loader: { ".wasm": "binary" },
  logLevel: "warning",
});
const copied = {
  "index.html": "index.html",
  "veltrano.css": "veltrano.css",
  "help.html": "help.html",
  "manifest.webmanifest": "manifest.webmanifest",
  "icon.svg": "../resources/icons/mainicon.svg",
};
for (const [name, source] of Object.entries(copied)) await copyFile(path.join(here, source), path.join(outDir, name));

await writeServiceWorker(outDir);
console.log(`built ${outDir}`);
