// SPDX-License-Identifier: GPL-3.0-or-later
#include "mark_places.h"

#include <utility>

#include "convert/markers.h"

namespace veltrano {
namespace {

// A place in the lines: line index and byte offset.
using Place = std::pair<std::size_t, std::size_t>;

// The byte offset of column (code points) in a UTF-8 line; the line's
// length for a column past its end.
std::size_t OffsetOf(std::string_view line, std::size_t column) {
    std::size_t offset = 0;
    for (std::size_t at = 0; at < column && offset < line.size(); ++at) {
        ++offset;
        while (offset < line.size() && (static_cast<unsigned char>(line[offset]) & 0xC0) == 0x80)
            ++offset;
    }
    return offset;
}

// Where the next « or » of the line stands from offset on; npos for none.
std::size_t FindOwnMarker(std::string_view line, std::size_t offset) {
    for (std::size_t at = line.find('\xC2', offset); at != std::string_view::npos; at = line.find('\xC2', at + 1)) {
        const std::string_view two = line.substr(at, 2);
        if (two == MarkOpen || two == MarkClose)
            return at;
    }
    return std::string_view::npos;
}

// Markers for the red of [from, to), cut around the document's own markers.
void AddMarkers(std::span<const std::string_view> lines, Place from, Place to, std::vector<MarkerRun>& markers) {
    const auto add = [&markers](Place begin, Place end) {
        if (begin >= end)
            return;
        markers.push_back({begin.first, begin.second, 0, 1});
        markers.push_back({end.first, end.second, 1, 0});
    };
    for (std::size_t line = from.first; line <= to.first; ++line) {
        const std::string_view text = lines[line];
        const std::size_t stop = line == to.first ? to.second : text.size();
        std::size_t at = FindOwnMarker(text, line == from.first ? from.second : 0);
        for (; at < stop; at = FindOwnMarker(text, at + MarkOpen.size())) {
            add(from, {line, at});
            from = {line, at + MarkOpen.size()};
        }
    }
    add(from, to);
}

}  // namespace

std::vector<std::string_view> LinesWithMarks(std::span<const std::string_view> lines, const MarkRanges& ranges,
                                             std::string& storage) {
    std::vector<MarkerRun> markers;
    for (const MarkRange& range : ranges) {
        if (range.line >= lines.size() || range.endLine >= lines.size())
            continue;
        const Place from{range.line, OffsetOf(lines[range.line], range.column)};
        const Place to{range.endLine, OffsetOf(lines[range.endLine], range.endColumn)};
        if (from < to)
            AddMarkers(lines, from, to, markers);
    }
    return LinesWithMarkers(lines, CollectMarkerRuns(std::move(markers)), storage);
}

}  // namespace veltrano
