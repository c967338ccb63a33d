// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/html_clipboard.h"

#include <QMimeData>
#include <algorithm>
#include <string_view>

#include "convert/line_styles.h"
#include "convert/markers.h"
#include "convert/page_part.h"

namespace veltrano {
namespace {

std::size_t CodePoints(std::string_view text) {
    return std::size_t(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The marks as the page of the lines up to last has them: those that start
// later left out, those that end later cut at its end.
MarkRanges MarksUpTo(const HtmlCopySource& source, std::size_t last) {
    MarkRanges marks;
    for (MarkRange mark : source.marks) {
        if (mark.line > last)
            break;
        if (mark.endLine > last) {
            mark.endLine = last;
            mark.endColumn = CodePoints(source.lines[last]);
        }
        marks.push_back(mark);
    }
    return marks;
}

bool IsBreak(char c) { return c == '\n' || c == '\r'; }

// The line position stands on, as a conversion splits the text: CR LF, a
// lone CR and a lone LF each end a line.
std::size_t LineOf(std::string_view text, std::size_t position) {
    std::size_t line = 0;
    for (std::size_t i = 0; i < position && i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

}  // namespace

std::string CopiedPage(const HtmlCopySource& source, std::optional<LineSpan> span) {
    const std::vector<std::string_view> lines(source.lines.begin(), source.lines.end());
    PageOptions options;
    options.numbering = source.numbering;
    options.firstNumber = source.firstNumber;
    options.style = source.style;
    options.rules = source.rules;
    const bool ownMarkers = HoldsMarkers(lines);
    const Marks allMarks = ownMarkers ? MarkRanges{} : source.marks;
    std::string page;
    CommentState comment;
    if (!span || lines.empty()) {
        BuildPage(lines, source.title, options, allMarks, comment, page);
        return page;
    }
    const std::size_t last = std::min(span->last, lines.size() - 1);
    const std::size_t first = std::min(span->first, last);
    AppendPageHead(source.title, options, page);
    AppendPartOfPage(std::span(lines).first(last + 1), first, options,
                     ownMarkers ? MarkRanges{} : MarksUpTo(source, last), page);
    AppendPageFoot(options, page);
    return page;
}

LineSpan SelectedLines(std::string_view text, std::size_t start, std::size_t end) {
    if (start > end)
        std::swap(start, end);
    const bool endsAfterBreak = end > start && end <= text.size() && IsBreak(text[end - 1]);
    return {LineOf(text, start), LineOf(text, endsAfterBreak ? end - 1 : end)};
}

std::unique_ptr<QMimeData> HtmlMimeData(const std::string& page, const QString& plainText) {
    auto data = std::make_unique<QMimeData>();
    data->setHtml(QString::fromUtf8(page.data(), qsizetype(page.size())));
    data->setText(plainText);
    return data;
}

}  // namespace veltrano
