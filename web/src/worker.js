// SPDX-License-Identifier: GPL-3.0-or-later
// The worker that converts large documents away from the page's thread: the
// text comes in pieces (so that no single message holds the page for long),
// then the request; the page (and for Copy as HTML the text, both as UTF-8)
// goes back as transferred bytes, with progress on the way.
import { loadCore } from "./core.js";

const pieces = [];
const ready = loadCore({
  onProgress: (done, total) => postMessage({ type: "progress", done, total }),
});

onmessage = async ({ data }) => {
  if (data.type === "text") {
    pieces.push(data.text);
    return;
  }
  const core = await ready;
  const text = pieces.join("");
  pieces.length = 0;
  try {
    const page = core.convert(text, data.marks, data.options);
    const result = { type: "done", page: page.buffer };
    const transfer = [page.buffer];
    if (data.withText) {
      result.text = new TextEncoder().encode(text).buffer;
      transfer.push(result.text);
    }
    postMessage(result, transfer);
  } catch (error) {
    postMessage({ type: "failed", message: error.message });
  }
};
