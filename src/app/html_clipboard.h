// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What "Copy as HTML" puts on the clipboard: the page Convert to HTML would
// make, of the whole document or of the selected lines, for pasting coloured
// code into a mail, a document or a web form. Nothing here touches the
// document, the editor or the window.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/page_builder.h"

class QMimeData;

namespace veltrano {

// The unconverted document as a conversion takes it.
struct HtmlCopySource {
    std::vector<std::string> lines;  // the document's lines (UTF-8)
    MarkRanges marks;                // its red passages, as places in lines
    std::string title;               // the page's title: the document's file name
    bool numbering = false;          // the line-numbering option
    std::int32_t firstNumber = 0;    // the first line's number
    PageStyle style = PageStyle::Classic;
    ColouringRules rules = ColouringRules::Classic;
};

// Lines first to last of a document, both included, 0-based.
struct LineSpan {
    std::size_t first = 0;
    std::size_t last = 0;
    friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

// The page of the whole document, byte for byte the one Convert to HTML
// makes; with span, the page of those lines only, each looking as it does in
// the whole page: the comment state and the elements still open where the
// first of them starts are those of the whole page there (an open comment's
// font is opened again in front of the first line), the numbers are the
// lines' own, and the marks in the span are kept, cut at its ends. A span
// past the document's end is cut at it.
std::string CopiedPage(const HtmlCopySource& source, std::optional<LineSpan> span);

// The lines of text that the selection from start to end (bytes, in any
// order) touches, counted as a conversion counts the text's lines; a
// selection that ends at the very start of a line leaves that line out.
LineSpan SelectedLines(std::string_view text, std::size_t start, std::size_t end);

// The clipboard's data: text/html page (UTF-8), text/plain the text exactly
// as the editor holds it. For a converted document page is the editor's text.
std::unique_ptr<QMimeData> HtmlMimeData(const std::string& page, const QString& plainText);

}  // namespace veltrano
