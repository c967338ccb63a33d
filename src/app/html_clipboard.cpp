#include "app/html_clipboard.h"

#include <QMimeData>
#include <QTextDocument>
#include <algorithm>
#include <string_view>

#include "convert/line_styles.h"
#include "convert/markers.h"

namespace veltrano {
namespace {

std::size_t CodePoints(std::string_view text) {
    return std::size_t(std::count_if(text.begin(), text.end(),
                                     [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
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

bool IsBreak(QChar c) {
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n' || c == u'\r';
}

// The line position stands on, as the window's conversion splits the
// editor's text: paragraph and line separators are line breaks, and CR LF,
// a lone CR and a lone LF each end a line.
std::size_t LineOf(const QString& text, int position) {
    std::size_t line = 0;
    for (int i = 0; i < position && i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r')
            line += i + 1 < text.size() && IsBreak(text[i + 1]) && text[i + 1] != u'\r' ? 0 : 1;
        else if (IsBreak(c))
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
    // The other styles are made from the classic page's lines without numbers.
    const PageOptions markupOptions = options.style == PageStyle::Classic ? options : PageOptions{};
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

    // The lines after the span change nothing in it: the page's lines up to
    // its end are those of the whole page, the marks going on past it closed
    // at its end.
    std::string markup;
    AppendPageLines(std::span(lines).first(last + 1), markupOptions,
                    ownMarkers ? MarkRanges{} : MarksUpTo(source, last), comment, markup);

    // The page's own lines from the first in the span on; those before it
    // only for what they leave open.
    std::size_t from = 0;
    for (std::size_t i = 0; i < first; ++i)
        from = markup.find("\r\n", from) + 2;
    StyleState open;
    ReadPageLines(std::string_view(markup).substr(0, from), open);
    AppendPageHead(source.title, options, page);
    if (options.style == PageStyle::Classic) {
        page += OpenTags(open);
        page.append(markup, from);
    } else {
        AppendStyledLines(std::string_view(markup).substr(from), options,
                          std::int64_t(options.firstNumber) + std::int64_t(first), open, page);
    }
    AppendPageFoot(options, page);
    return page;
}

LineSpan SelectedLines(const QTextDocument& document, int start, int end) {
    if (start > end)
        std::swap(start, end);
    const QString text = document.toRawText();
    const bool endsAfterBreak = end > start && end <= text.size() && IsBreak(text[end - 1]);
    return {LineOf(text, start), LineOf(text, endsAfterBreak ? end - 1 : end)};
}

std::unique_ptr<QMimeData> HtmlMimeData(const std::string& page, const QString& plainText) {
    auto data = std::make_unique<QMimeData>();
    data->setHtml(QString::fromUtf8(page.data(), qsizetype(page.size())));
    // The editor's paragraph separators as the line breaks other programs read.
    QString text = plainText;
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    data->setText(text);
    return data;
}

}  // namespace veltrano
