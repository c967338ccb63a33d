// SPDX-License-Identifier: GPL-3.0-or-later
// The worker that does the large jobs away from the page's thread (see
// jobs.js): a file read into lines, sent a piece at a time; a
// document's text, come in pieces, converted, its page (and for Copy as
// HTML the text) sent back as blobs, with progress on the way.
import { loadCore } from "./core.js";

const LINES_A_MESSAGE = 2000;
const pieces = [];
const ready = loadCore({
  onProgress: (done, total) => postMessage({ type: "progress", done, total }),
});

async function decode(file) {
  const core = await ready;
  const { text, nulLine } = core.decode(new Uint8Array(await file.arrayBuffer()));
  // The editor's lines, split where it splits them.
  const lines = text.split(/\r\n?|\n/);
  for (let i = 0; i < lines.length; i += LINES_A_MESSAGE) {
    postMessage({ type: "lines", lines: lines.slice(i, i + LINES_A_MESSAGE) });
    postMessage({ type: "progress", done: Math.min(lines.length, i + LINES_A_MESSAGE), total: lines.length });
  }
  postMessage({ type: "decoded", nulLine });
}

async function convert({ marks, options, withText }) {
  const core = await ready;
  const text = pieces.join("");
  pieces.length = 0;
  // Blobs are made here and handed over as they are: a page of many
  // megabytes copied into one on the page's thread would hold it.
  const page = new Blob([core.convert(text, marks, options)], { type: "text/html" });
  postMessage({ type: "done", page, text: withText ? new Blob([text], { type: "text/plain" }) : null });
}

onmessage = ({ data }) => {
  if (data.type === "text") {
    pieces.push(data.text);
    return;
  }
  (data.type === "decode" ? decode(data.file) : convert(data)).catch((error) =>
    postMessage({ type: "failed", message: error.message }),
  );
};
