// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/line_ranges.h"

#include <algorithm>
#include <charconv>

namespace veltrano {
namespace {

// Far beyond any file's lines, and far from overflowing when added to a first number.
constexpr std::int64_t kMaxLineNumber = 1'000'000'000'000;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Accepts only plain decimal digits that make up the whole text, from 0 to kMaxLineNumber: "12a",
// "+3" and "" all give nullopt, and "-4" parses as negative and is then rejected.
std::optional<std::int64_t> NumberOf(std::string_view text) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || number < 0 ||
        number > kMaxLineNumber)
        return std::nullopt;
    return number;
}

}  // namespace

// Spaces are trimmed only at the ends, so "5 - 7" fails on "5 ". Cases: "5" gives 5–5, "5-" gives
// 5 to kLastLine, "5-3" and "-3" give nullopt.
std::optional<LineNumberRange> ParseLineRange(std::string_view text) {
    text = Trimmed(text);
    const std::size_t dash = text.find('-');
    const auto first = NumberOf(text.substr(0, dash));
    if (!first)
        return std::nullopt;
    if (dash == std::string_view::npos)
        return LineNumberRange{*first, *first};
    const std::string_view rest = text.substr(dash + 1);
    if (rest.empty())
        return LineNumberRange{*first, kLastLine};
    const auto last = NumberOf(rest);
    if (!last || *last < *first)
        return std::nullopt;
    return LineNumberRange{*first, *last};
}

// Pieces between commas are parsed one by one, and any bad piece rejects the whole list, so an
// empty text or a trailing comma gives nullopt.
std::optional<std::vector<LineNumberRange>> ParseLineRanges(std::string_view text) {
    std::vector<LineNumberRange> ranges;
    for (;;) {
        const std::size_t comma = text.find(',');
        const auto range = ParseLineRange(text.substr(0, comma));
        if (!range)
            return std::nullopt;
        ranges.push_back(*range);
        if (comma == std::string_view::npos)
            return ranges;
        text.remove_prefix(comma + 1);
    }
}

// Adds to markers without clearing it, so callers can gather the markers of several calls.
void AddLineMarkers(std::span<const std::string_view> lines, std::span<const LineNumberRange> ranges,
                    std::int64_t firstNumber, std::vector<MarkerRun>& markers) {
    if (lines.empty())
        return;
    // As indexes of lines, clipped to them, in order.
    const auto lastIndex = static_cast<std::int64_t>(lines.size()) - 1;
    std::vector<LineNumberRange> indexes;
    for (const LineNumberRange& range : ranges) {
        // Line numbers become indexes by subtracting firstNumber. With firstNumber 10, range 8–15
        // over six lines becomes 0–5. A range ending before the lines gets a negative last and is
        // dropped.
        const std::int64_t first = std::max<std::int64_t>(range.first - firstNumber, 0);
        const std::int64_t last =
            range.last == kLastLine ? lastIndex : std::min<std::int64_t>(range.last - firstNumber, lastIndex);
        if (first <= last)
            indexes.push_back({first, last});
    }
    // After sorting by first index, overlapping or adjacent runs merge: 2–5 and 6–8 become 2–8, so
    // each marked run yields exactly one pair of markers.
    std::sort(indexes.begin(), indexes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < indexes.size();) {
        const std::int64_t first = indexes[i].first;
        std::int64_t last = indexes[i].last;
        for (++i; i < indexes.size() && indexes[i].first <= last + 1; ++i)
            last = std::max(last, indexes[i].last);
        const auto end = static_cast<std::size_t>(last);
        // An empty line alone has nothing to show red.
        if (first == last && lines[end].empty())
            continue;
        // The pair starts at offset 0 of the run's first line and ends at the byte length of its
        // last line.
        markers.push_back({static_cast<std::size_t>(first), 0, 0, 1});
        markers.push_back({end, lines[end].size(), 1, 0});
    }
}

}  // namespace veltrano
