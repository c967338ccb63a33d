#include "convert/page_builder.h"

#include <algorithm>

#include "convert/document_text.h"
#include "convert/html_document.h"
#include "convert/markers.h"

namespace veltrano {
namespace {

constexpr std::string_view kFontOpen = "<font size=3pt color=\"black\" face=\"courier new, courier\">\r\n<pre>\r\n";
constexpr std::string_view kFragmentFoot = "\r\n</pre>\r\n</font>";

bool HoldsMarkers(std::span<const std::string_view> lines) {
    return std::any_of(lines.begin(), lines.end(), [](std::string_view line) {
        return line.find(MarkOpen) != std::string_view::npos || line.find(MarkClose) != std::string_view::npos;
    });
}

bool AnyTextGiven(const MarkTexts& marks) {
    return std::any_of(marks.begin(), marks.end(), [](const std::string& mark) { return !mark.empty(); });
}

// The byte offset of the column-th character of a UTF-8 line (its end when
// the line is shorter).
std::size_t ByteOffset(std::string_view line, std::size_t column) {
    std::size_t i = 0;
    for (; i < line.size() && column > 0; --column) {
        ++i;
        while (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

// The lines with « » put in at the places of ranges; lines no range touches
// are left where they are.
void PlaceRangeMarkers(std::span<const std::string_view> lines, const MarkRanges& ranges,
                       std::vector<std::string>& storage, std::vector<std::string_view>& views) {
    views.assign(lines.begin(), lines.end());
    struct Insert {
        std::size_t line, column;
        std::string_view marker;
    };
    std::vector<Insert> inserts;
    for (const MarkRange& range : ranges) {
        if (range.line >= lines.size() || range.endLine >= lines.size()) continue;
        inserts.push_back({range.line, range.column, MarkOpen});
        inserts.push_back({range.endLine, range.endColumn, MarkClose});
    }
    // From the back, so that a marker put in does not move the places before it.
    std::stable_sort(inserts.begin(), inserts.end(), [](const Insert& a, const Insert& b) {
        return a.line != b.line ? a.line > b.line : a.column > b.column;
    });
    storage.reserve(inserts.size());
    std::size_t current = lines.size();
    for (const Insert& insert : inserts) {
        if (insert.line != current) {
            current = insert.line;
            storage.emplace_back(lines[current]);
        }
        std::string& text = storage.back();
        text.insert(ByteOffset(lines[current], insert.column), insert.marker);
        views[current] = text;
    }
}

}  // namespace

void AppendPageHead(std::string_view title, const PageOptions& options, std::string& page) {
    if (options.fragment)
        page += kFontOpen;
    else
        page += DocumentHead(title);
}

void AppendPageFoot(const PageOptions& options, std::string& page) {
    page += options.fragment ? kFragmentFoot : DocumentFoot();
}

bool AppendPageLines(std::span<const std::string_view> lines, const PageOptions& options,
                     const Marks& marks, CommentState& state, std::string& page,
                     const PageProgress& progress) {
    std::vector<std::string> storage;
    std::vector<std::string_view> marked;
    if (const auto* texts = std::get_if<MarkTexts>(&marks); texts && AnyTextGiven(*texts)) {
        std::vector<std::string> copy(lines.begin(), lines.end());
        storage = SplitLines(InsertMarkers(JoinLines(copy), *texts));
        marked.assign(storage.begin(), storage.end());
        lines = marked;
    } else if (const auto* ranges = std::get_if<MarkRanges>(&marks);
               ranges && !ranges->empty() && !HoldsMarkers(lines)) {
        PlaceRangeMarkers(lines, *ranges, storage, marked);
        lines = marked;
    }

    LineHighlighter highlighter;
    const std::size_t n = lines.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (progress && !progress(i, n)) return false;
        highlighter.AppendMarkup(lines[i], options.firstLineIndex + static_cast<std::int32_t>(i),
                                 options.numbering, state, page);
        page += "\r\n";
    }
    return true;
}

bool BuildPage(std::span<const std::string_view> lines, std::string_view title, const PageOptions& options,
               const Marks& marks, CommentState& state, std::string& page, const PageProgress& progress) {
    AppendPageHead(title, options, page);
    if (!AppendPageLines(lines, options, marks, state, page, progress)) return false;
    AppendPageFoot(options, page);
    return true;
}

}  // namespace veltrano
