// SPDX-License-Identifier: GPL-3.0-or-later
// The document as the user left it, kept in the browser's local storage:
// text, marks, line numbering and the file's name come back after a reload
// or a crash. Saved once the user pauses (storing a long text holds the page
// for a while) and when the page is hidden. What is read back is checked
// before the page uses it: storage can be changed by other pages' code, other
// versions or a crash.
const KEY = "veltrano.document";
const DELAY_MS = 400;
// Browsers keep a few megabytes a site; a longer text is not even tried,
// which would cost its copy on every pause.
export const KEEP_LIMIT = 2_000_000;

const isFlag = (value) => value === undefined || typeof value === "boolean";
const isOffset = (value, length) => Number.isInteger(value) && value >= 0 && value <= length;

// The saved document if it is one the page can show; null when nothing is
// stored; unusable true when something is, but not a document.
function checked(saved) {
  if (saved === null) return { saved: null };
  const fine =
    typeof saved === "object" &&
    typeof saved.text === "string" &&
    (saved.fileName === undefined || (typeof saved.fileName === "string" && saved.fileName.length > 0)) &&
    (saved.style === undefined || typeof saved.style === "string") &&
    isFlag(saved.numbering) &&
    isFlag(saved.numberFromOne) &&
    (saved.marks === undefined ||
      (Array.isArray(saved.marks) &&
        saved.marks.every(
          (mark) =>
            Array.isArray(mark) &&
            mark.length === 2 &&
            isOffset(mark[0], saved.text.length) &&
            isOffset(mark[1], saved.text.length) &&
            mark[0] < mark[1],
        )));
  return fine ? { saved } : { saved: null, unusable: true };
}

// {saved, unusable}: saved the document or null, unusable when what was
// stored could not be used (the page then starts empty and says so).
export function restoreDocument() {
  let stored;
  try {
    stored = localStorage.getItem(KEY);
  } catch {
    return { saved: null }; // storage refused (privacy settings): start empty
  }
  try {
    return checked(JSON.parse(stored ?? "null"));
  } catch {
    return { saved: null, unusable: true };
  }
}

// Calls snapshot() for what to save and size() for the text's length
// (checked first, as making a snapshot of a long text takes time); answers
// schedule(), which saves a little later, and flush(), which saves now if
// anything waits. onFailure hears of a document not kept, onKept of the
// next one kept.
export function keepDocument({ snapshot, size, onFailure, onKept }) {
  let timer = 0;
  const flush = () => {
    if (!timer) return;
    clearTimeout(timer);
    timer = 0;
    try {
      if (size() > KEEP_LIMIT) {
        // An older document must not come back in its place.
        localStorage.removeItem(KEY);
        onFailure();
        return;
      }
      localStorage.setItem(KEY, JSON.stringify(snapshot()));
      onKept();
    } catch {
      onFailure();
    }
  };
  addEventListener("pagehide", flush);
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") flush();
  });
  return {
    schedule() {
      clearTimeout(timer);
      timer = setTimeout(flush, DELAY_MS);
    },
    flush,
  };
}
