// SPDX-License-Identifier: GPL-3.0-or-later
// The worker that converts large documents away from the page's thread: the
// text comes in pieces (so that no single message holds the page for long),
// then the request; the page (and for Copy as HTML the text) goes back as
// blobs, with progress on the way.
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
    // Blobs are made here and handed over as they are: a page of many
    // megabytes copied into one on the page's thread would hold it.
    const page = new Blob([core.convert(text, data.marks, data.options)], { type: "text/html" });
    postMessage({ type: "done", page, text: data.withText ? new Blob([text], { type: "text/plain" }) : null });
  } catch (error) {
    postMessage({ type: "failed", message: error.message });
  }
};
