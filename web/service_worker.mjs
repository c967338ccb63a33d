// SPDX-License-Identifier: GPL-3.0-or-later
// Writes dir/sw.js from the service worker's source: the files it keeps are
// every other file of dir, and its version a hash of them, so that any
// change to the page or its core makes a new service worker with a cache of
// its own.
import { createHash } from "node:crypto";
import { readFile, readdir, writeFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";

const source = path.join(path.dirname(fileURLToPath(import.meta.url)), "sw.js");

export async function writeServiceWorker(dir) {
  const files = (await readdir(dir)).filter((name) => name !== "sw.js").sort();
  const hash = createHash("sha256");
  for (const file of files) hash.update(file).update("\0").update(await readFile(path.join(dir, file)));
  const worker = (await readFile(source, "utf8"))
    .replace("@VERSION@", hash.digest("hex").slice(0, 16))
    .replace('"@FILES@"', JSON.stringify(["./", ...files]));
  await writeFile(path.join(dir, "sw.js"), worker);
}
