// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion core (WebAssembly) behind plain JavaScript calls: text goes
// in as UTF-8 written straight into the module's memory, pages come out as
// the core's own bytes. The module's bytes are part of the bundle, so that
// nothing is fetched.
import createVeltranoCore from "veltrano-core";
import wasmBinary from "veltrano-core-wasm";

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Style bits of a span, as veltrano_styles_line gives them.
export const BOLD = 1;
export const ITALIC = 2;
export const NAVY = 4;
export const RED = 8;

// hooks: the module's own settings, as onProgress(done, total) for long
// conversions.
export async function loadCore(hooks = {}) {
  const module = await createVeltranoCore({ wasmBinary, ...hooks });
  // One input buffer, grown as needed; the module's memory may move when it
  // grows, so views of it are taken afresh for every call.
  let buffer = 0;
  let capacity = 0;
  const reserve = (size) => {
    if (size <= capacity) return buffer;
    if (buffer) module._free(buffer);
    capacity = Math.max(size, 2 * capacity, 4096);
    buffer = module._malloc(capacity);
    return buffer;
  };
  const heap = () => module.HEAPU8;
  const result = () => heap().subarray(module._veltrano_result(), module._veltrano_result() + module._veltrano_result_size());
  // Writes text as UTF-8 at offset in the input buffer; answers its length.
  const writeText = (text, offset, room) => {
    reserve(offset + room);
    return encoder.encodeInto(text, heap().subarray(buffer + offset, buffer + offset + room)).written;
  };

  return {
    // The page (bytes) of text with marks ([line, column, endLine, endColumn]
    // in code points) and options ({numbering, fragment, title}: the names
    // of page_request.h, so a new option of the core needs nothing here).
    convert(text, marks, options) {
      const request = Object.entries(options)
        .map(([name, value]) => `${name}=${typeof value === "boolean" ? (value ? 1 : 0) : String(value).replace(/[\r\n]/g, " ")}\n`)
        .join("");
      const requestRoom = 3 * request.length;
      const markBytes = 16 * marks.length;
      const textRoom = 3 * text.length;
      const textSize = writeText(text, 0, textRoom + 4 + markBytes + requestRoom);
      const marksAt = (buffer + textRoom + 3) & ~3;
      const words = new Uint32Array(heap().buffer, marksAt, 4 * marks.length);
      marks.forEach((mark, i) => words.set(mark, 4 * i));
      const requestOffset = marksAt + markBytes - buffer;
      const requestSize = encoder.encodeInto(request, heap().subarray(buffer + requestOffset, buffer + requestOffset + requestRoom)).written;
      const failed = module._veltrano_convert(buffer, textSize, marksAt, marks.length, buffer + requestOffset, requestSize);
      if (failed) throw new Error(decoder.decode(result()));
      return result().slice();
    },

    // A file's bytes as the converter reads them: UTF-8, UTF-16 with its
    // byte-order mark, or Windows-1252. The text stops at a NUL; nulLine is
    // the 1-based line it stood on, 0 when there was none.
    decode(bytes) {
      reserve(bytes.length);
      heap().set(bytes, buffer);
      const nulLine = module._veltrano_decode(buffer, bytes.length);
      return { text: decoder.decode(result()), nulLine };
    },

    // The editor's colouring (see style_cache.h).
    stylesReset: (lineCount) => module._veltrano_styles_reset(lineCount),
    stylesEdit: (from, removed, inserted) => module._veltrano_styles_edit(from, removed, inserted),
    stylesKnown: () => module._veltrano_styles_known(),
    // Styles the lines of text (joined by line feeds) from line
    // stylesKnown() - 1 on; answers stylesKnown().
    styleLines(text) {
      const size = writeText(text, 0, 3 * text.length + 1);
      return module._veltrano_styles_advance(buffer, size);
    },
    // The spans of line index (0-based): [begin, end, style bits, ...] in
    // code points of the line.
    styleLine(index, text) {
      const size = writeText(text, 0, 3 * text.length + 1);
      const count = module._veltrano_styles_line(index, buffer, size);
      return new Uint32Array(heap().buffer, module._veltrano_spans(), 3 * count);
    },
  };
}
