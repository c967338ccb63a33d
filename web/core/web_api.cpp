// SPDX-License-Identifier: GPL-3.0-or-later
// The core as the page calls it from JavaScript: plain C functions on bytes
// in the module's memory (the page writes UTF-8 into buffers it allocates
// with malloc and reads each answer from the result buffer, which holds it
// until the next call).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/document_text.h"
#include "convert/page_builder.h"
#include "mark_places.h"
#include "page_request.h"
#include "style_cache.h"

namespace {

std::string result;
veltrano::StyleCache styles;
std::vector<std::uint32_t> spans;

// A long conversion tells the page how far it has come (the worker that
// runs it posts it on); the module's onProgress, when given, hears it.
EM_JS(void, ReportProgress, (double done, double total), {
    if (Module["onProgress"])
        Module["onProgress"](done, total);
});

bool EveryFewLines(std::size_t done, std::size_t total) {
    if (done % 65536 == 0)
        ReportProgress(double(done), double(total));
    return true;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* veltrano_result() { return result.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t veltrano_result_size() { return result.size(); }

// The page of text (UTF-8, any line breaks, ending at a NUL if it holds
// one) as the window's Convert makes it: marks are markCount ranges of four
// numbers each (line, column, end line, end column, columns in code points;
// they apply also where the text holds « or » of its own),
// request the "name=value" lines of page_request.h. The page is the result,
// with the line break the window's page ends with; 1, with the reason as
// the result, when the request is wrong.
EMSCRIPTEN_KEEPALIVE int veltrano_convert(const char* text, std::size_t size, const std::uint32_t* marks,
                                          std::size_t markCount, const char* request, std::size_t requestSize) {
    veltrano::PageRequest page;
    if (!veltrano::ParsePageRequest(std::string_view(request, requestSize), page, result))
        return 1;
    std::vector<std::string_view> lines;
    veltrano::ForEachLine(std::string_view(text, size), [&lines](std::string_view line) { lines.push_back(line); });
    veltrano::MarkRanges ranges(markCount);
    for (std::size_t i = 0; i < markCount; ++i)
        ranges[i] = {marks[4 * i], marks[4 * i + 1], marks[4 * i + 2], marks[4 * i + 3]};
    std::string storage;
    const std::vector<std::string_view> marked = veltrano::LinesWithMarks(lines, ranges, storage);
    veltrano::CommentState comment;
    result.clear();
    result.reserve(2 * size + 16 * lines.size() + 4096);
    veltrano::BuildPage(marked, page.title, page.options, veltrano::MarkRanges{}, comment, result, EveryFewLines);
    result += veltrano::PageLineBreak(page.options);
    return 0;
}

// A file's bytes as the converter reads them; the result is the text up to
// its first NUL. Answers the 1-based line that NUL stands on, 0 for none.
EMSCRIPTEN_KEEPALIVE std::size_t veltrano_decode(const char* bytes, std::size_t size) {
    result = veltrano::DecodeText(std::string_view(bytes, size));
    const std::size_t nulLine = veltrano::LineOfFirstNul(result);
    result.resize(veltrano::TextBeforeNul(result).size());
    return nulLine;
}

// The editor's colouring: see StyleCache.
EMSCRIPTEN_KEEPALIVE void veltrano_styles_reset(std::size_t lineCount) { styles.Reset(lineCount); }
EMSCRIPTEN_KEEPALIVE void veltrano_styles_edit(std::size_t from, std::size_t removed, std::size_t inserted) {
    styles.Edit(from, removed, inserted);
}
EMSCRIPTEN_KEEPALIVE std::size_t veltrano_styles_known() { return styles.Known(); }
// Styles line index; answers the number of spans, each three numbers in
// veltrano_spans(): begin, end (code points) and the style (1 bold, 2
// italic, 4 navy, 8 red).
EMSCRIPTEN_KEEPALIVE std::size_t veltrano_styles_line(std::size_t index, const char* text, std::size_t size) {
    spans.clear();
    for (const veltrano::StyleSpan& span : styles.Style(index, std::string_view(text, size))) {
        const std::uint32_t colour = span.style.colour == veltrano::StyleColour::Navy  ? 4
                                     : span.style.colour == veltrano::StyleColour::Red ? 8
                                                                                       : 0;
        spans.insert(spans.end(), {std::uint32_t(span.begin), std::uint32_t(span.end),
                                   (span.style.bold ? 1u : 0u) | (span.style.italic ? 2u : 0u) | colour});
    }
    return spans.size() / 3;
}
EMSCRIPTEN_KEEPALIVE const std::uint32_t* veltrano_spans() { return spans.data(); }
// Styles lines in order from line Known() - 1 on: text holds them (UTF-8,
// each ending at a line feed but the last), so that the lines before those
// in view are gone through with one call for many. Stops early where the
// cache finds the lines after it unchanged; answers Known().
EMSCRIPTEN_KEEPALIVE std::size_t veltrano_styles_advance(const char* text, std::size_t size) {
    std::string_view rest(text, size);
    for (std::size_t index = styles.Known() - 1;; ++index) {
        const std::size_t end = rest.find('\n');
        styles.Style(index, rest.substr(0, end));
        if (end == std::string_view::npos || styles.Known() != index + 2)
            break;
        rest.remove_prefix(end + 1);
    }
    return styles.Known();
}

}  // extern "C"
