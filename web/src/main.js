// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the editor with its colouring and marks, the commands of the
// tool bar and their keys, files opened or dropped, and the converted page
// shown beside the editor.
import { Compartment, EditorState, Transaction } from "@codemirror/state";
import { EditorView, drawSelection, highlightSpecialChars, keymap, lineNumbers } from "@codemirror/view";
import { defaultKeymap, history, historyKeymap } from "@codemirror/commands";
import { loadCore } from "./core.js";
import { colouring } from "./colouring.js";
import { coreMarks, marksField, marksHistory, markRanges, selectionIsMarked, setMarks, toggleMark } from "./marks.js";
import { keepDocument, restoreDocument } from "./storage.js";

const UNTITLED = "Untitled";
// The frame beside the editor shows at most this many lines: a browser takes
// seconds to lay out the classic page of a long document (twelve for 100,000
// lines), and the frame shares the editor's thread.
const PREVIEW_LINES = 1000;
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

  const saved = restoreDocument();
  const kept = keepDocument(
    () => ({
      text: view.state.doc.toString(),
      marks: markRanges(view.state),
      numbering: numbering.checked,
      numberFromOne: numberFromOne.checked,
      style: style.value,
      rules: rules.value,
      fileName,
    }),
    () => status("The browser did not keep this document (too large, or storage is off): a reload would lose it."),
  );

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
    keymap.of([{ key: "Ctrl-m", run: toggleMark, preventDefault: true }, ...defaultKeymap, ...historyKeymap]),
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
  // The browser test and the console reach the editor here.
  window.veltrano = { view };

  // A new document: no history, so Undo does not take its marks away.
  const setDocument = (text, marks, name) => {
    view.setState(newState(text));
    const length = view.state.doc.length;
    const valid = marks.filter(([from, to]) => 0 <= from && from < to && to <= length);
    if (valid.length) view.dispatch({ effects: setMarks.of(valid), annotations: Transaction.addToHistory.of(false) });
    fileName = name;
    document.title = `${name} - Veltrano`;
    showMarkMode(view.state);
  };

  if (saved) {
    numbering.checked = Boolean(saved.numbering);
    numberFromOne.checked = Boolean(saved.numberFromOne);
    if ([...style.options].some((option) => option.value === saved.style)) style.value = saved.style;
    if ([...rules.options].some((option) => option.value === saved.rules)) rules.value = saved.rules;
    setDocument(saved.text, Array.isArray(saved.marks) ? saved.marks : [], String(saved.fileName || UNTITLED));
  }

  // No rules chosen: the core takes the style's own, as the converter does.
  const options = () => ({
    numbering: numbering.checked,
    title: fileName,
    style: style.value,
    "first-number": firstNumber(),
    ...(rules.value ? { rules: rules.value } : {}),
  });
  const page = (chosen = options()) => core.convert(view.state.doc.toString(), coreMarks(view.state), chosen);
  // The page of the first lines only: the lines after them change nothing
  // in them, so it is the whole page cut short.
  const previewPage = () => {
    const doc = view.state.doc;
    if (doc.lines <= PREVIEW_LINES) return page();
    const last = PREVIEW_LINES - 1;
    const marks = coreMarks(view.state)
      .filter(([line]) => line <= last)
      .map(([line, column, endLine, endColumn]) => (endLine > last ? [line, column, last, 0xffffffff] : [line, column, endLine, endColumn]));
    return core.convert(doc.sliceString(0, doc.line(PREVIEW_LINES).to), marks, options());
  };

  const commands = {
    open: () => $("file").click(),
    mark: () => {
      toggleMark(view);
      view.focus();
    },
    convert: () => {
      const started = performance.now();
      const whole = page();
      const shown = view.state.doc.lines > PREVIEW_LINES ? previewPage() : whole;
      $("preview").srcdoc = new TextDecoder().decode(shown);
      const took = Math.round(performance.now() - started);
      status(
        shown === whole
          ? `Done: ${pageName(fileName)}, ${(whole.length / 1024).toFixed(0)} KB, in ${took} ms.`
          : `Done: ${pageName(fileName)}, ${(whole.length / 1024).toFixed(0)} KB, in ${took} ms; the frame shows its first ${PREVIEW_LINES} lines, Download and Copy as HTML give it whole.`,
      );
    },
    download: () => {
      const url = URL.createObjectURL(new Blob([page()], { type: "text/html" }));
      const link = document.createElement("a");
      link.href = url;
      link.download = pageName(fileName);
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 1000);
      status(`Downloaded ${link.download}.`);
    },
    // Mail programs drop style sheets: a modern page goes with inline styles.
    copy: () =>
      copyAsHtml(page({ ...options(), style: style.value === "modern" ? "inline" : style.value }), view.state.doc.toString()),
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

  showMarkMode(view.state);
  view.focus();
  document.body.dataset.ready = "true";
}

// The page as HTML for programs that take it, the text as it stands for the others.
async function copyAsHtml(bytes, text) {
  try {
    await navigator.clipboard.write([
      new ClipboardItem({
        "text/html": new Blob([bytes], { type: "text/html" }),
        "text/plain": new Blob([text], { type: "text/plain" }),
      }),
    ]);
    status("The page is on the clipboard.");
  } catch {
    // Browsers without the asynchronous clipboard take it from a copy event.
    const html = new TextDecoder().decode(bytes);
    const onCopy = (event) => {
      event.clipboardData.setData("text/html", html);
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
