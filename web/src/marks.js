// SPDX-License-Identifier: GPL-3.0-or-later
// Marked passages: red in the editor, red on the page where the editor shows
// them. Mark and Unmark change them as one undoable step; they move with the
// text around them, and passages that come to touch are one passage, as the
// red the user sees is one.
import { StateEffect, StateField } from "@codemirror/state";
import { Decoration, EditorView } from "@codemirror/view";
import { invertedEffects } from "@codemirror/commands";

const markDecoration = Decoration.mark({ class: "vt-mark" });

// The marks as sorted, disjoint, non-touching [from, to) pairs.
export function normalise(ranges) {
  const sorted = ranges.filter(([from, to]) => to > from).sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  const merged = [];
  for (const [from, to] of sorted) {
    const last = merged[merged.length - 1];
    if (last && from <= last[1]) last[1] = Math.max(last[1], to);
    else merged.push([from, to]);
  }
  return merged;
}

export const setMarks = StateEffect.define({
  map: (ranges, mapping) => normalise(ranges.map(([from, to]) => [mapping.mapPos(from, 1), mapping.mapPos(to, -1)])),
});

export const marksField = StateField.define({
  create: () => Decoration.none,
  update(marks, tr) {
    // Text that replaces the whole document is a new document, unmarked,
    // as deleting all the text leaves no marks.
    let replacesAll = false;
    tr.changes.iterChangedRanges((fromA, toA) => {
      replacesAll ||= fromA === 0 && toA === tr.startState.doc.length && toA > 0;
    });
    marks = replacesAll ? Decoration.none : marks.map(tr.changes);
    for (const effect of tr.effects) {
      if (effect.is(setMarks))
        marks = Decoration.set(effect.value.map(([from, to]) => markDecoration.range(from, to)));
    }
    return marks;
  },
  provide: (field) => EditorView.decorations.from(field),
});

export function markRanges(state) {
  const ranges = [];
  state.field(marksField).between(0, state.doc.length, (from, to) => {
    ranges.push([from, to]);
  });
  return normalise(ranges);
}

// Undo and redo bring the marks back as they were.
export const marksHistory = invertedEffects.of((tr) =>
  tr.effects.some((effect) => effect.is(setMarks)) ? [setMarks.of(markRanges(tr.startState))] : [],
);

// Whether the selection starts in a marked passage: Mark then unmarks.
export function selectionIsMarked(state) {
  const at = state.selection.main.from;
  let marked = false;
  state.field(marksField).between(at, at + 1, (from, to) => {
    if (from <= at && at < to) marked = true;
  });
  return marked;
}

// Mark, or Unmark when the selection starts in red: every selected passage
// turns red (or plain) in one step. An empty selection does nothing.
export function toggleMark(view) {
  const chosen = view.state.selection.ranges.filter((range) => !range.empty);
  if (!chosen.length) return true;
  let ranges = markRanges(view.state);
  if (selectionIsMarked(view.state)) {
    for (const { from, to } of chosen)
      ranges = ranges.flatMap(([a, b]) => (b <= from || a >= to ? [[a, b]] : [[a, from], [to, b]]));
  } else {
    ranges = ranges.concat(chosen.map(({ from, to }) => [from, to]));
  }
  view.dispatch({ effects: setMarks.of(normalise(ranges)), userEvent: "select.mark" });
  return true;
}

// The marks as the core takes them: lines and columns (code points) of the
// lines the page is made of. A passage of nothing but line breaks marks
// nothing; one that ends with a line break ends on the line before it, at
// its end.
export function coreMarks(state) {
  const doc = state.doc;
  const place = (pos) => {
    const line = doc.lineAt(pos);
    const head = doc.sliceString(line.from, pos);
    return [line.number - 1, codePoints(head)];
  };
  const marks = [];
  for (const [from, to] of markRanges(state)) {
    if (!holdsText(doc, from, to)) continue;
    const end = to === doc.lineAt(to).from ? to - 1 : to;
    marks.push([...place(from), ...place(end)]);
  }
  return marks;
}

function holdsText(doc, from, to) {
  for (let pos = from; pos < to; ) {
    const line = doc.lineAt(pos);
    if (pos < line.to) return true;
    pos = line.to + 1; // past the line's break
  }
  return false;
}

function codePoints(text) {
  let count = text.length;
  for (let i = 0; i < text.length - 1; i++) {
    const unit = text.charCodeAt(i);
    if (unit >= 0xd800 && unit < 0xdc00) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next < 0xe000) {
        count--;
        i++;
      }
    }
  }
  return count;
}
