// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Passages of a UTF-8 text by place: what the editor's marks are.
#include <cstddef>
#include <vector>

namespace veltrano {

// A passage of a UTF-8 text, in bytes: [start, end).
struct TextRun {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};
// In text order, not overlapping.
using TextRuns = std::vector<TextRun>;

}  // namespace veltrano
