// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions of large documents run in a worker, so that the page answers
// while they run: the text goes over in pieces between frames, progress
// shows in the status line, and Cancel (or Escape) ends the worker. Small
// documents are converted at once on the page's thread, as is everything
// when no worker can start (a page opened from disk).
const PIECE = 1 << 19;
const SLICE_MS = 8;

export class Cancelled extends Error {}

const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

// script: the page's own script, which converts when run as a worker.
export function backgroundConverter(script, { progress, cancel }) {
  let worker = null;
  let running = null; // the job's reject
  const stop = () => {
    worker?.terminate();
    worker = null;
    progress.hidden = cancel.hidden = true;
    const reject = running;
    running = null;
    reject?.(new Cancelled("cancelled"));
  };
  cancel.addEventListener("click", stop);
  addEventListener("keydown", (event) => {
    if (event.key === "Escape" && running) stop();
  });

  // The page (and with withText the text) as blobs, of doc (a CodeMirror
  // Text) with marks and options; rejects with Cancelled.
  async function run(doc, marks, options, withText = false) {
    if (running) stop();
    worker ??= new Worker(script);
    const job = new Promise((resolve, reject) => {
      running = reject;
      worker.onmessage = ({ data }) => {
        if (data.type === "progress") {
          progress.value = data.total ? data.done / data.total : 0;
          return;
        }
        running = null;
        progress.hidden = cancel.hidden = true;
        if (data.type === "done") resolve({ page: data.page, text: data.text });
        else reject(new Error(data.message));
      };
      worker.onerror = (event) => {
        running = null;
        progress.hidden = cancel.hidden = true;
        reject(new Error(event.message || "the worker stopped"));
      };
    });
    progress.value = 0;
    progress.hidden = cancel.hidden = false;
    const target = worker;
    let slice = performance.now();
    for (let from = 0; from < doc.length; from += PIECE) {
      if (performance.now() - slice > SLICE_MS) {
        await nextTask();
        if (worker !== target) return job; // cancelled meanwhile
        slice = performance.now();
      }
      target.postMessage({ type: "text", text: doc.sliceString(from, Math.min(doc.length, from + PIECE)) });
    }
    target.postMessage({ type: "convert", marks, options, withText });
    return job;
  }

  return { run };
}
