// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/page_builder.h"

#include <algorithm>

#include "convert/document_text.h"
#include "convert/html_document.h"
#include "convert/markers.h"
#include "convert/pascal_page.h"

namespace veltrano {
namespace {

constexpr std::string_view kFontOpen = "<font size=3pt color=\"black\" face=\"courier new, courier\">\r\n<pre>\r\n";
constexpr std::string_view kFragmentFoot = "\r\n</pre>\r\n</font>";

bool AnyMarks(const Marks& marks) {
    if (const auto* texts = std::get_if<MarkTexts>(&marks))
        return std::any_of(texts->begin(), texts->end(), [](const std::string& mark) { return !mark.empty(); });
    return !std::get<MarkRanges>(marks).empty();
}

// Byte offsets of the columns (code points) of one UTF-8 line; asked in
// rising order, as ranges in document order ask, it walks the line once.
class ColumnWalker {
public:
    explicit ColumnWalker(std::string_view line) : line_(line) {}

    // The line's length for a column past its end.
    std::size_t OffsetOf(std::size_t column) {
        if (column < column_)
            column_ = offset_ = 0;
        for (; column_ < column && offset_ < line_.size(); ++column_) {
            ++offset_;
            while (offset_ < line_.size() && (static_cast<unsigned char>(line_[offset_]) & 0xC0) == 0x80)
                ++offset_;
        }
        return offset_;
    }

private:
    std::string_view line_;
    std::size_t column_ = 0;
    std::size_t offset_ = 0;
};

std::vector<MarkerRun> RangeRuns(std::span<const std::string_view> lines, const MarkRanges& ranges) {
    std::vector<MarkerRun> markers;
    ColumnWalker walker({});
    std::size_t walkerLine = lines.size();
    auto offset = [&](std::size_t line, std::size_t column) {
        if (line != walkerLine) {
            walker = ColumnWalker(lines[line]);
            walkerLine = line;
        }
        return walker.OffsetOf(column);
    };
    for (const MarkRange& range : ranges) {
        if (range.line >= lines.size() || range.endLine >= lines.size())
            continue;
        const std::size_t begin = offset(range.line, range.column);
        const std::size_t end = offset(range.endLine, range.endColumn);
        // An empty range, or one that ends before it begins, marks nothing.
        if (std::pair(range.endLine, end) <= std::pair(range.line, begin))
            continue;
        markers.push_back({range.line, begin, 0, 1});
        markers.push_back({range.endLine, end, 1, 0});
    }
    return CollectMarkerRuns(std::move(markers));
}

// The lines joined, with « » around the first occurrence of each mark, split
// again: views of text. For marks that hold a byte of « or ».
std::vector<std::string_view> MarkedText(std::span<const std::string_view> lines, const MarkTexts& marks,
                                         std::string& text) {
    std::size_t size = 0;
    for (std::string_view line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (std::string_view line : lines)
        text.append(line).append("\r\n");
    text = InsertMarkers(std::move(text), marks);
    std::vector<std::string_view> marked;
    ForEachLine(text, [&](std::string_view line) { marked.push_back(line); });
    return marked;
}

// The lines as the highlighter gets them: each with the markers of its runs
// put in. A run between the CR and the LF that end a line, or behind the
// last line, stands on a line of its own, as it does when the text with its
// markers is split into lines again.
class MarkedLines {
public:
    MarkedLines(std::span<const std::string_view> lines, std::span<const MarkerRun> runs) : lines_(lines), runs_(runs) {
        count_ = lines.size();
        for (const MarkerRun& run : runs)
            if (run.line == lines.size() || run.offset > lines[run.line].size())
                ++count_;
    }

    std::size_t size() const { return count_; }

    // Calls onLine with each line in turn, and whether it got markers, until
    // it answers false; the view of a line with markers is good for that
    // call only. False when onLine stopped it.
    template <class OnLine>
    bool ForEach(OnLine&& onLine) {
        std::size_t next = 0;
        for (std::size_t i = 0; i <= lines_.size(); ++i) {
            const std::string_view line = i < lines_.size() ? lines_[i] : std::string_view();
            std::size_t end = next;
            while (end < runs_.size() && runs_[end].line == i && runs_[end].offset <= line.size())
                ++end;
            if (i < lines_.size() && end == next) {
                if (!onLine(line, false))
                    return false;
            } else if (i < lines_.size() || end > next) {
                if (!onLine(WithMarkers(line, runs_.subspan(next, end - next)), true))
                    return false;
            }
            next = end;
            if (next < runs_.size() && runs_[next].line == i) {
                if (!onLine(WithMarkers({}, runs_.subspan(next, 1)), true))
                    return false;
                ++next;
            }
        }
        return true;
    }

private:
    std::string_view WithMarkers(std::string_view line, std::span<const MarkerRun> runs) {
        scratch_.clear();
        std::size_t from = 0;
        for (const MarkerRun& run : runs) {
            const std::size_t at = std::min(run.offset, line.size());
            scratch_.append(line.substr(from, at - from));
            for (std::size_t k = 0; k < run.closes; ++k)
                scratch_.append(MarkClose);
            for (std::size_t k = 0; k < run.opens; ++k)
                scratch_.append(MarkOpen);
            from = at;
        }
        scratch_.append(line.substr(from));
        return scratch_;
    }

    std::span<const std::string_view> lines_;
    std::span<const MarkerRun> runs_;
    std::size_t count_ = 0;
    std::string scratch_;
};

// Where the marks go in lines: as runs of markers, or (for marks that
// hold a byte of « or ») in lines of a marked text.
struct MarkPlaces {
    std::span<const std::string_view> lines;
    std::vector<MarkerRun> runs;
    std::string markedText;
    std::vector<std::string_view> markedLines;
};

void PlaceMarks(std::span<const std::string_view> lines, const Marks& marks, MarkPlaces& places) {
    places.lines = lines;
    if (!AnyMarks(marks) || HoldsMarkers(lines))
        return;
    if (const auto* texts = std::get_if<MarkTexts>(&marks)) {
        if (!FindMarkerRuns(lines, *texts, places.runs)) {
            places.markedLines = MarkedText(lines, *texts, places.markedText);
            places.lines = places.markedLines;
        }
    } else {
        places.runs = RangeRuns(lines, std::get<MarkRanges>(marks));
    }
}

bool AppendPascalLines(std::span<const std::string_view> lines, const PageOptions& options, const Marks& marks,
                       PascalLook& look, std::string& page, const PageProgress& progress) {
    MarkPlaces places;
    PlaceMarks(lines, marks, places);
    MarkedLines marked(places.lines, places.runs);
    PascalLineWriter writer;
    const std::size_t total = marked.size();
    std::size_t done = 0;
    return marked.ForEach([&](std::string_view line, bool) {
        if (progress && !progress(done, total))
            return false;
        const auto number = options.firstNumber + options.firstLineIndex + static_cast<std::int64_t>(done);
        writer.Append(line, options, number, look, page);
        ++done;
        return true;
    });
}

}  // namespace

std::vector<std::string_view> LinesWithMarkers(std::span<const std::string_view> lines, std::span<const MarkerRun> runs,
                                               std::string& storage) {
    struct Stored {
        std::size_t line, offset, size;
    };
    std::vector<std::string_view> marked;
    std::vector<Stored> stored;
    storage.clear();
    MarkedLines(lines, runs).ForEach([&](std::string_view line, bool withMarkers) {
        if (withMarkers) {
            stored.push_back({marked.size(), storage.size(), line.size()});
            storage.append(line);
        }
        marked.push_back(line);
        return true;
    });
    // The storage has all its lines now: it moves no more.
    for (const Stored& line : stored)
        marked[line.line] = std::string_view(storage).substr(line.offset, line.size);
    return marked;
}

void AppendPageHead(std::string_view title, const PageOptions& options, std::string& page) {
    if (options.style != PageStyle::Classic)
        AppendStyledHead(title, options, page);
    else if (options.fragment)
        page += kFontOpen;
    else
        page += DocumentHead(title);
}

void AppendPageFoot(const PageOptions& options, std::string& page) {
    if (options.style != PageStyle::Classic)
        AppendStyledFoot(options, page);
    else
        page += options.fragment ? kFragmentFoot : DocumentFoot();
}

bool AppendPageLines(std::span<const std::string_view> lines, const PageOptions& options, const Marks& marks,
                     CommentState& state, std::string& page, const PageProgress& progress) {
    MarkPlaces places;
    PlaceMarks(lines, marks, places);
    MarkedLines marked(places.lines, places.runs);
    LineHighlighter highlighter;
    const std::size_t total = marked.size();
    std::size_t done = 0;
    return marked.ForEach([&](std::string_view line, bool) {
        if (progress && !progress(done, total))
            return false;
        const std::size_t start = page.size();
        const auto number = options.firstNumber + options.firstLineIndex + static_cast<std::int64_t>(done);
        highlighter.AppendMarkup(line, number, options.numbering, state, page);
        if (options.tabWidth > 0 && line.find('\t') != std::string_view::npos)
            ExpandTabs(page, start + (options.numbering ? std::max<std::size_t>(6, std::to_string(number).size()) : 0),
                       options.tabWidth);
        page += "\r\n";
        ++done;
        return true;
    });
}

bool AppendPageLines(std::span<const std::string_view> lines, const PageOptions& options, const Marks& marks,
                     StyleState& state, std::string& page, const PageProgress& progress) {
    if (options.rules == ColouringRules::Pascal)
        return AppendPascalLines(lines, options, marks, state.pascal, page, progress);
    if (options.style == PageStyle::Classic)
        return AppendPageLines(lines, options, marks, state.comment, page, progress);
    PageOptions classic;
    std::string markup;
    const bool finished = AppendPageLines(lines, classic, marks, state.comment, markup, progress);
    AppendStyledLines(markup, options, std::int64_t(options.firstNumber) + options.firstLineIndex, state, page);
    return finished;
}

bool BuildPage(std::span<const std::string_view> lines, std::string_view title, const PageOptions& options,
               const Marks& marks, CommentState& state, std::string& page, const PageProgress& progress) {
    AppendPageHead(title, options, page);
    StyleState look;
    look.comment = state;
    const bool finished = AppendPageLines(lines, options, marks, look, page, progress);
    state = look.comment;
    if (!finished)
        return false;
    AppendPageFoot(options, page);
    return true;
}

}  // namespace veltrano
