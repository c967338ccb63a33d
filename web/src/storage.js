// SPDX-License-Identifier: GPL-3.0-or-later
// The document as the user left it, kept in the browser's local storage:
// text, marks, line numbering and the file's name come back after a reload
// or a crash. Saved once the user pauses (storing a long text holds the page
// for a while) and when the page is hidden.
const KEY = "veltrano.document";
const DELAY_MS = 400;

export function restoreDocument() {
  try {
    const saved = JSON.parse(localStorage.getItem(KEY) || "null");
    if (saved && typeof saved.text === "string") return saved;
  } catch {
    // Storage refused (privacy settings) or unreadable: start empty.
  }
  return null;
}

// Calls snapshot() for what to save; answers schedule(), which saves a
// little later, and flush(), which saves now if anything waits.
export function keepDocument(snapshot, onFailure) {
  let timer = 0;
  const flush = () => {
    if (!timer) return;
    clearTimeout(timer);
    timer = 0;
    try {
      localStorage.setItem(KEY, JSON.stringify(snapshot()));
    } catch (error) {
      onFailure(error);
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
