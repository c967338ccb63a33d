// SPDX-License-Identifier: GPL-3.0-or-later
// Work on large documents runs in a worker, so that the page answers while
// it runs: a file's text is read there and comes back in pieces of lines; a
// document's text goes there in pieces between frames and its page comes
// back. Progress shows in the status line, and Cancel (or Escape) ends the
// worker. Small documents are handled at once on the page's thread, as is
// everything when no worker can start (a page opened from disk).
const PIECE = 1 << 19;
const SLICE_MS = 8;

export class Cancelled extends Error {}

const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

// script: the page's own script, which works as the worker when run as one.
export function backgroundWorker(script, { progress, cancel }) {
  let worker = null;
  let running = null; // the job's reject
  const finish = () => {
    running = null;
    progress.hidden = cancel.hidden = true;
  };
  const stop = () => {
    worker?.terminate();
    worker = null;
    const reject = running;
    finish();
    reject?.(new Cancelled("cancelled"));
  };
  cancel.addEventListener("click", stop);
  addEventListener("keydown", (event) => {
    if (event.key === "Escape" && running) stop();
  });

  // A job: onMessage(data) hears the worker's messages other than progress
  // and failure, and answers true once the job is done.
  function start(resolve, reject, onMessage) {
    if (running) stop();
    worker ??= new Worker(script);
    running = reject;
    progress.value = 0;
    progress.hidden = cancel.hidden = false;
    worker.onmessage = ({ data }) => {
      if (data.type === "progress") {
        progress.value = data.total ? data.done / data.total : 0;
      } else if (data.type === "failed") {
        finish();
        reject(new Error(data.message));
      } else {
        try {
          if (onMessage(data)) {
            finish();
            resolve(data);
          }
        } catch (error) {
          stop();
          reject(error);
        }
      }
    };
    worker.onerror = (event) => {
      finish();
      reject(new Error(event.message || "the worker stopped"));
    };
    return worker;
  }

  // The page (and with withText the text) as blobs, of doc (a CodeMirror
  // Text) with marks and options; rejects with Cancelled.
  async function convert(doc, marks, options, withText = false) {
    let target;
    const job = new Promise((resolve, reject) => {
      target = start(resolve, reject, (data) => data.type === "done");
    });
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
    const { page, text } = await job;
    return { page, text };
  }

  // A file read as the converter reads it (in the worker, bytes and all):
  // onLines(lines) hears
  // its lines a piece at a time, in order; answers the line of the NUL the
  // text ends at (1-based), 0 for none. Rejects with Cancelled.
  async function decode(file, onLines) {
    const job = new Promise((resolve, reject) => {
      start(resolve, reject, (data) => {
        if (data.type === "lines") onLines(data.lines);
        return data.type === "decoded";
      }).postMessage({ type: "decode", file });
    });
    return (await job).nulLine;
  }

  return { convert, decode };
}
