// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the editor with its colouring and marks, the commands of the
// tool bar and their keys, files opened or dropped, and the converted page
// shown beside the editor (or in a tab of its own on a narrow screen).
import { Compartment, EditorState, Text, Transaction } from "@codemirror/state";
import { EditorView, drawSelection, highlightSpecialChars, keymap, lineNumbers } from "@codemirror/view";
import { defaultKeymap, history, historyKeymap, indentLess, insertTab } from "@codemirror/commands";
import { loadCore } from "./core.js";
import { colouring } from "./colouring.js";
import { coreMarks, marksField, marksHistory, markRanges, normalise, selectionIsMarked, setMarks, toggleMark } from "./marks.js";
import { keepDocument, restoreDocument } from "./storage.js";
import { backgroundWorker, Cancelled } from "./jobs.js";
import { hideNotice, showNotice } from "./notice.js";
import { installApp } from "./install.js";
import { paneTabs } from "./panes.js";
import { welcome } from "./welcome.js";

const UNTITLED = "Untitled";
// The frame beside the editor shows at most this many lines: a browser takes
// seconds to lay out the classic page of a long document (twelve for 100,000
// lines), and the frame shares the editor's thread.
const PREVIEW_LINES = 1000;
// From this length on, the whole page is made in the worker.
const LARGE_TEXT = 1 << 20;
// The browser checks HTML put on the clipboard on the page's thread, about a
// tenth of a second a megabyte: a larger page is for Download.
const CLIPBOARD_LIMIT = 4 << 20;

// A command that cannot be done, with what to tell the user.
class Refused extends Error {}
const $ = (id) => document.getElementById(id);
const status = (text) => {
  $("status").textContent = text;
};

// The page's file name: the source's name with its extension replaced.
function pageName(fileName) {
  const dot = fileName.lastIndexOf(".");
  return `${dot > 0 ? fileName.slice(0, dot) : fileName}.htm`;
}

async function main() {
  const core = await loadCore();
  let fileName = UNTITLED;
  const numbering = $("numbering");
  const numberFromOne = $("numberFromOne");
  const style = $("style");
  const rules = $("rules");
  // The editor numbers its lines as the page does.
  const firstNumber = () => (numberFromOne.checked ? 1 : 0);
  const gutter = new Compartment();
  const lineNumbering = () => lineNumbers({ formatNumber: (n) => String(n - 1 + firstNumber()) });

  const { saved, unusable } = restoreDocument();
  const kept = keepDocument({
    snapshot: () => ({
      text: view.state.doc.toString(),
      marks: markRanges(view.state),
      numbering: numbering.checked,
      numberFromOne: numberFromOne.checked,
      style: style.value,
      rules: rules.value,
      fileName,
    }),
    size: () => view.state.doc.length,
    onFailure: () =>
      showNotice("unkept", "The browser did not keep this document (too large, or storage is off): a reload would lose it."),
    onKept: () => hideNotice("unkept"),
  });

  const markButton = $("mark");
  const showMarkMode = (state) => {
    markButton.textContent = selectionIsMarked(state) ? "Unmark Selection" : "Mark Selection";
  };

  const extensions = () => [
    gutter.of(lineNumbering()),
    highlightSpecialChars(),
    drawSelection(),
    history(),
    marksField,
    marksHistory,
    colouring(core),
    EditorView.contentAttributes.of({ "aria-label": "Pascal source", "aria-multiline": "true" }),
    // Tab indents; Escape then Tab leaves the editor, as CodeMirror has it.
    keymap.of([
      { key: "Ctrl-m", run: toggleMark, preventDefault: true },
      { key: "Tab", run: insertTab, shift: indentLess },
      ...defaultKeymap,
      ...historyKeymap,
    ]),
    EditorView.domEventHandlers({
      // A dropped file is opened, not pasted in as text.
      drop: (event) => dropFile(event),
    }),
    EditorView.updateListener.of((update) => {
      if (update.selectionSet || update.docChanged || update.transactions.some((tr) => tr.effects.length))
        showMarkMode(update.state);
      if (update.docChanged || update.transactions.some((tr) => tr.effects.some((e) => e.is(setMarks))))
        kept.schedule();
    }),
  ];

  const newState = (text) => EditorState.create({ doc: text, extensions: extensions() });

  const view = new EditorView({ parent: $("editor"), state: newState("") });
  const panes = paneTabs();
  // The browser test and the console reach the editor here.
  window.veltrano = { view };

  // A new document (text a string or a CodeMirror Text): no history, so
  // Undo does not take its marks away.
  const setDocument = (text, marks, name) => {
    view.setState(newState(text));
    const length = view.state.doc.length;
    const valid = normalise(marks.filter(([from, to]) => 0 <= from && from < to && to <= length));
    if (valid.length) view.dispatch({ effects: setMarks.of(valid), annotations: Transaction.addToHistory.of(false) });
    fileName = name;
    document.title = `${name} - Veltrano`;
    showMarkMode(view.state);
  };

  // A first visit opens with an example; a document that cannot be
  // restored leaves the editor empty, with a word on why.
  const first = saved ?? (unusable ? null : welcome);
  if (first) {
    numbering.checked = Boolean(first.numbering);
    numberFromOne.checked = Boolean(first.numberFromOne);
    if ([...style.options].some((option) => option.value === first.style)) style.value = first.style;
    if ([...rules.options].some((option) => option.value === first.rules)) rules.value = first.rules;
    setDocument(first.text, first.marks ?? [], first.fileName ?? UNTITLED);
  }
  if (unusable)
    showNotice("unusable", "The document kept in this browser could not be read back (it was damaged): Veltrano starts empty.");

  // No rules chosen: the core takes the style's own, as the converter does.
  const options = () => ({
    numbering: numbering.checked,
    title: fileName,
    style: style.value,
    "first-number": firstNumber(),
    ...(rules.value ? { rules: rules.value } : {}),
  });
  // The page of the first lines only: the lines after them change nothing
  // in them, so it is the whole page cut short.
  const previewPage = () => {
    const doc = view.state.doc;
    const last = PREVIEW_LINES - 1;
    const marks = coreMarks(view.state)
      .filter(([line]) => line <= last)
      .map(([line, column, endLine, endColumn]) => (endLine > last ? [line, column, last, 0xffffffff] : [line, column, endLine, endColumn]));
    return core.convert(doc.sliceString(0, doc.line(PREVIEW_LINES).to), marks, options());
  };

  // A large document's page is made in the worker (where one can start);
  // answers {page, text} as blobs, text only when withText.
  const worker = /^https?:$/.test(location.protocol)
    ? backgroundWorker(document.querySelector('script[src$="veltrano.js"]').src, { progress: $("progress"), cancel: $("cancel") })
    : null;
  const isLarge = () => worker && view.state.doc.length >= LARGE_TEXT;
  // A small document's page is made at once, here; the promise of a large
  // one's from the worker. Either way {page, text}, text only when withText.
  const wholePage = (chosen = options(), withText = false) => {
    const doc = view.state.doc;
    if (!isLarge()) {
      const text = doc.toString();
      const page = new Blob([core.convert(text, coreMarks(view.state), chosen)], { type: "text/html" });
      return { page, text: withText ? new Blob([text], { type: "text/plain" }) : null };
    }
    status(`Converting ${fileName} (${doc.lines} lines)… Escape cancels.`);
    return worker.convert(doc, coreMarks(view.state), chosen, withText);
  };
  // Runs a command on the whole page; a cancelled one says so, a failed one why.
  const onWholePage = (command) => () =>
    command().catch((error) =>
      status(error instanceof Cancelled ? "Cancelled." : error instanceof Refused ? error.message : `Failed: ${error.message}`),
    );

  const commands = {
    open: () => $("file").click(),
    mark: () => {
      toggleMark(view);
      view.focus();
    },
    convert: onWholePage(async () => {
      const started = performance.now();
      const cut = view.state.doc.lines > PREVIEW_LINES;
      // A small document's page is shown before anything else can run.
      const here = isLarge() ? null : core.convert(view.state.doc.toString(), coreMarks(view.state), options());
      if (cut || here) $("preview").srcdoc = new TextDecoder().decode(cut ? previewPage() : here);
      panes.showPage();
      let size = here?.length;
      if (!here) {
        const { page: whole } = await wholePage();
        if (!cut) $("preview").srcdoc = await whole.text();
        size = whole.size;
      }
      const took = Math.round(performance.now() - started);
      status(
        cut
          ? `Done: ${pageName(fileName)}, ${(size / 1024).toFixed(0)} KB, in ${took} ms; the frame shows its first ${PREVIEW_LINES} lines, Download and Copy as HTML give it whole.`
          : `Done: ${pageName(fileName)}, ${(size / 1024).toFixed(0)} KB, in ${took} ms.`,
      );
    }),
    download: onWholePage(async () => {
      const { page: whole } = await wholePage();
      const url = URL.createObjectURL(whole);
      const link = document.createElement("a");
      link.href = url;
      link.download = pageName(fileName);
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 1000);
      status(`Downloaded ${link.download}.`);
    }),
    // Mail programs drop style sheets: a modern page goes with inline styles.
    // A text longer than the limit makes a longer page: refused at once.
    copy: onWholePage(async () => {
      if (view.state.doc.length > CLIPBOARD_LIMIT) throw tooLarge();
      await copyAsHtml(wholePage({ ...options(), style: style.value === "modern" ? "inline" : style.value }, true));
    }),
  };
  for (const [id, run] of Object.entries(commands)) $(id).addEventListener("click", run);
  numbering.addEventListener("change", kept.schedule);
  style.addEventListener("change", kept.schedule);
  rules.addEventListener("change", kept.schedule);
  numberFromOne.addEventListener("change", () => {
    view.dispatch({ effects: gutter.reconfigure(lineNumbering()) });
    kept.schedule();
  });

  const keys = { o: "open", h: "convert", s: "download" };
  document.addEventListener("keydown", (event) => {
    if (!event.ctrlKey || event.altKey || event.metaKey) return;
    const key = event.key.toLowerCase();
    const command = event.shiftKey ? (key === "c" ? "copy" : null) : keys[key];
    if (!command) return;
    event.preventDefault();
    commands[command]();
  });

  async function openFile(file) {
    panes.showSource();
    if (worker && file.size >= LARGE_TEXT) return openLargeFile(file);
    const { text, nulLine } = core.decode(new Uint8Array(await file.arrayBuffer()));
    setDocument(text, [], file.name);
    kept.schedule();
    status(
      nulLine
        ? `${file.name}: the text ends at a NUL character on line ${nulLine}; the rest is not shown.`
        : `Opened ${file.name} (${view.state.doc.lines} lines).`,
    );
    view.focus();
  }

  // A large file is read in the worker and shown as its lines come, each
  // piece added in a task of its own: the page answers meanwhile.
  async function openLargeFile(file) {
    status(`Opening ${file.name}… Escape cancels.`);
    let first = true;
    const add = (lines) => {
      if (first) setDocument(Text.of(lines), [], file.name);
      else
        view.dispatch({
          changes: { from: view.state.doc.length, insert: Text.of(["", ...lines]) },
          annotations: Transaction.addToHistory.of(false),
        });
      first = false;
    };
    try {
      const nulLine = await worker.decode(file, add);
      status(
        nulLine
          ? `${file.name}: the text ends at a NUL character on line ${nulLine}; the rest is not shown.`
          : `Opened ${file.name} (${view.state.doc.lines} lines).`,
      );
    } catch (error) {
      if (!(error instanceof Cancelled)) throw error;
      status(first ? "Cancelled." : `Cancelled: only the first ${view.state.doc.lines} lines of ${file.name} were opened.`);
    }
    kept.schedule();
    view.focus();
  }

  $("file").addEventListener("change", async (event) => {
    const [file] = event.target.files;
    event.target.value = "";
    if (file) await openFile(file);
  });

  function dropFile(event) {
    const file = event.dataTransfer?.files?.[0];
    if (!file) return false;
    event.preventDefault();
    document.body.classList.remove("dragging");
    openFile(file).catch((error) => status(`Cannot open ${file.name}: ${error.message}`));
    return true;
  }
  addEventListener("dragover", (event) => {
    if (!event.dataTransfer?.types.includes("Files")) return;
    event.preventDefault();
    document.body.classList.add("dragging");
  });
  addEventListener("dragleave", () => document.body.classList.remove("dragging"));
  addEventListener("drop", (event) => {
    if (!event.defaultPrevented) dropFile(event);
  });

  installApp(openFile);
  showMarkMode(view.state);
  if (first === welcome) {
    await commands.convert();
    panes.showSource();
    status(welcome.hint);
  }
  view.focus();
  document.body.dataset.ready = "true";
}

// The page as HTML for programs that take it, the text as it stands for the
// others. made is both ({page, text} as blobs) or, for a large document, the
// promise of both: the clipboard is asked at once, while the command's key
// or click still counts, and takes them when they are made.
const tooLarge = () =>
  new Refused(`The page is too large for the clipboard (over ${CLIPBOARD_LIMIT / 1048576} MB): Download saves it.`);
function clipboardSized(both) {
  if (both.page.size > CLIPBOARD_LIMIT) throw tooLarge();
  return both;
}

async function copyAsHtml(made) {
  const checked = made instanceof Promise ? made.then(clipboardSized) : clipboardSized(made);
  const part = (name) => {
    if (!(checked instanceof Promise)) return checked[name];
    const promise = checked.then((both) => both[name]);
    promise.catch(() => {}); // a refusal is told below, not left to the clipboard
    return promise;
  };
  try {
    await navigator.clipboard.write([new ClipboardItem({ "text/html": part("page"), "text/plain": part("text") })]);
    status("The page is on the clipboard.");
  } catch {
    // A page refused or cancelled says so; browsers without the
    // asynchronous clipboard take it from a copy event.
    const { page, text: plainText } = await checked;
    const [htmlText, text] = await Promise.all([page.text(), plainText.text()]);
    const onCopy = (event) => {
      event.clipboardData.setData("text/html", htmlText);
      event.clipboardData.setData("text/plain", text);
      event.preventDefault();
    };
    document.addEventListener("copy", onCopy, { once: true });
    const copied = document.execCommand("copy");
    document.removeEventListener("copy", onCopy);
    status(copied ? "The page is on the clipboard." : "The browser did not allow the clipboard.");
  }
}

main().catch((error) => status(`Veltrano could not start: ${error.message}`));
