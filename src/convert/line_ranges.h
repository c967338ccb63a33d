// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lines named by number ("3-5,12"), as the page numbers them: for marking
// whole lines and for converting a part of a file.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "convert/markers.h"

namespace veltrano {

// From first to last, both included; "7-" goes on to the last line there is.
struct LineNumberRange {
    std::int64_t first = 0;
    std::int64_t last = 0;
    friend bool operator==(const LineNumberRange&, const LineNumberRange&) = default;
};

inline constexpr std::int64_t kLastLine = INT64_MAX;

// "N", "N-M" or "N-", separated by commas (blanks around them allowed); none
// for anything else, an empty text or a range that ends before it begins.
std::optional<std::vector<LineNumberRange>> ParseLineRanges(std::string_view text);
// A single "N", "N-M" or "N-".
std::optional<LineNumberRange> ParseLineRange(std::string_view text);

// The markers that mark the lines in ranges whole, from the start of the
// first to the end of the last; firstNumber is the number of lines[0].
// Ranges that overlap or touch are marked as one; lines that are not there
// are left out.
void AddLineMarkers(std::span<const std::string_view> lines, std::span<const LineNumberRange> ranges,
                    std::int64_t firstNumber, std::vector<MarkerRun>& markers);

}  // namespace veltrano
