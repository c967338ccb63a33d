// SPDX-License-Identifier: GPL-3.0-or-later
// Colours the editor's lines as the page will show them: the core's own
// line styles (reserved words bold, comments navy italic, « » red), kept per
// line in the core so that a key restyles only its own lines unless it
// opens or closes a comment. The lines in view are styled within a frame's
// time: after a jump far ahead of the lines styled so far, they show plain
// until the lines before them have been gone through, a slice a frame; the
// rest of the document follows in idle time.
import { RangeSetBuilder, StateEffect } from "@codemirror/state";
import { Decoration, ViewPlugin } from "@codemirror/view";
import { BOLD, ITALIC, NAVY, RED } from "./core.js";

const styleMarks = new Map();
function styleMark(bits) {
  let mark = styleMarks.get(bits);
  if (!mark) {
    const classes = [];
    if (bits & BOLD) classes.push("vt-b");
    if (bits & ITALIC) classes.push("vt-i");
    if (bits & NAVY) classes.push("vt-navy");
    if (bits & RED) classes.push("vt-red");
    mark = Decoration.mark({ class: classes.join(" ") });
    styleMarks.set(bits, mark);
  }
  return mark;
}

const SURROGATE = /[\uD800-\uDFFF]/;

// UTF-16 offsets of a line's code points (and of its end), for lines that
// hold characters outside the Basic Multilingual Plane.
function codePointOffsets(text) {
  const offsets = [];
  for (let i = 0; i < text.length; i++) {
    offsets.push(i);
    const unit = text.charCodeAt(i);
    if (unit >= 0xd800 && unit < 0xdc00 && i + 1 < text.length) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next < 0xe000) i++;
    }
  }
  offsets.push(text.length);
  return offsets;
}

const IDLE_BUDGET_MS = 8;
// What a frame may spend on lines before those in view, and a slice of the
// catching up after it: well below the tenth of a second a user notices.
const FRAME_BUDGET_MS = 25;
const restyle = StateEffect.define();
// Lines styled with one call to the core on the way to those in view.
const BATCH_LINES = 200;
// The rest of the document waits while the user types: a slice of it taken
// between two keys would be paid for by the next key's frame.
const TYPING_PAUSE_MS = 1000;

export function colouring(core) {
  return ViewPlugin.fromClass(
    class {
      constructor(view) {
        this.view = view;
        core.stylesReset(view.state.doc.lines);
        this.idle = 0;
        this.lastEdit = -Infinity;
        this.decorations = this.build();
      }

      update(update) {
        if (update.docChanged) {
          const before = update.startState.doc;
          const after = update.state.doc;
          const edits = [];
          update.changes.iterChangedRanges((fromA, toA, fromB, toB) => {
            const from = before.lineAt(fromA).number - 1;
            const removed = before.lineAt(toA).number - from;
            const inserted = after.lineAt(toB).number - after.lineAt(fromB).number + 1;
            edits.push([from, removed, inserted]);
          });
          // Last first: an edit's line numbers then still hold.
          for (let i = edits.length - 1; i >= 0; i--) core.stylesEdit(...edits[i]);
          this.lastEdit = performance.now();
        }
        const caughtUp = update.transactions.some((tr) => tr.effects.some((effect) => effect.is(restyle)));
        if (update.docChanged || update.viewportChanged || caughtUp) this.decorations = this.build();
      }

      destroy() {
        if (this.idle) cancelIdle(this.idle);
        clearTimeout(this.resume);
        clearTimeout(this.catchingUp);
      }

      // Styles lines in order until line last's start state is known; with
      // a deadline, stops at it or when a key or click waits.
      advance(last, deadline) {
        const doc = this.view.state.doc;
        for (let known = core.stylesKnown(); known <= last; ) {
          // Line number known (1-based) is the first to style.
          const to = Math.min(last, known + BATCH_LINES - 1);
          known = core.styleLines(doc.sliceString(doc.line(known).from, doc.line(to).to));
          if (known <= last && deadline && (performance.now() > deadline || inputPending())) return false;
        }
        return true;
      }

      build() {
        const doc = this.view.state.doc;
        const builder = new RangeSetBuilder();
        const deadline = performance.now() + FRAME_BUDGET_MS;
        let behind = false;
        for (const { from, to } of this.view.visibleRanges) {
          const first = doc.lineAt(from).number - 1;
          const wanted = doc.lineAt(to).number - 1;
          behind = !this.advance(wanted, deadline) || behind;
          // Lines whose start state is not known yet stay plain for now.
          const last = Math.min(wanted, core.stylesKnown() - 1);
          for (let index = first; index <= last; index++) {
            const line = doc.line(index + 1);
            const spans = core.styleLine(index, line.text);
            const offsets = spans.length && SURROGATE.test(line.text) ? codePointOffsets(line.text) : null;
            for (let s = 0; s < spans.length; s += 3) {
              const begin = offsets ? offsets[spans[s]] : spans[s];
              const end = offsets ? offsets[spans[s + 1]] : spans[s + 1];
              builder.add(line.from + begin, line.from + end, styleMark(spans[s + 2]));
            }
          }
        }
        if (behind) this.catchUp();
        else this.scheduleIdle();
        return builder.finish();
      }

      // The lines up to those in view, a slice a frame; then they are styled.
      catchUp() {
        clearTimeout(this.catchingUp);
        this.catchingUp = setTimeout(() => {
          const { state, visibleRanges } = this.view;
          const last = visibleRanges.length ? state.doc.lineAt(visibleRanges[visibleRanges.length - 1].to).number - 1 : 0;
          if (this.advance(last, performance.now() + FRAME_BUDGET_MS)) this.view.dispatch({ effects: restyle.of(null) });
          else this.catchUp();
        }, 0);
      }

      // The rest of the document, a slice at a time while the browser is idle.
      scheduleIdle() {
        if (this.idle || core.stylesKnown() >= this.view.state.doc.lines) return;
        this.idle = requestIdle(() => {
          this.idle = 0;
          const typing = this.lastEdit + TYPING_PAUSE_MS - performance.now();
          if (typing > 0) {
            clearTimeout(this.resume);
            this.resume = setTimeout(() => this.scheduleIdle(), typing);
            return;
          }
          this.advance(this.view.state.doc.lines - 1, performance.now() + IDLE_BUDGET_MS);
          this.scheduleIdle();
        });
      }
    },
    { decorations: (plugin) => plugin.decorations },
  );
}

const inputPending = () => navigator.scheduling?.isInputPending?.() ?? false;
const requestIdle = (callback) =>
  typeof requestIdleCallback === "function" ? requestIdleCallback(callback) : setTimeout(callback, 1);
const cancelIdle = (handle) =>
  typeof cancelIdleCallback === "function" ? cancelIdleCallback(handle) : clearTimeout(handle);
