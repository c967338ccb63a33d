// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/red_runs.h"

#include <algorithm>

namespace veltrano {
namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Walks a text forwards only, keeping the line and the start of the line the
// last position asked for stands on: runs in text order walk it once.
class LineWalker {
public:
    explicit LineWalker(std::string_view text) : text_(text) {}

    // The place of the character at position; a position inside a line
    // break stands at the break, at the line's end.
    std::pair<std::size_t, std::size_t> PlaceOf(std::size_t position) {
        for (; at_ < position; ++at_) {
            const char c = text_[at_];
            if (c == '\n' || (c == '\r' && (at_ + 1 == text_.size() || text_[at_ + 1] != '\n'))) {
                ++line_;
                lineStart_ = at_ + 1;
            }
        }
        std::size_t column = 0;
        for (std::size_t i = lineStart_; i < position && !IsBreak(text_[i]); ++i)
            column += IsContinuation(text_[i]) ? 0 : 1;
        return {line_, column};
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 0;
    std::size_t lineStart_ = 0;
};

}  // namespace

MarkRanges RedRuns(std::string_view text, const TextRuns& runs) {
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    MarkRanges ranges;
    LineWalker walker(text);
    for (const TextRun& run : runs) {
        const std::size_t end = std::min(run.end, text.size());
        if (run.start >= end)
            continue;
        const std::string_view passage = text.substr(run.start, end - run.start);
        if (std::all_of(passage.begin(), passage.end(), IsBreak))
            continue;
        // A run that ends with line breaks ends where the first of them stands.
        std::size_t last = end;
        while (last > run.start && IsBreak(text[last - 1]))
            --last;
        const auto [line, column] = walker.PlaceOf(run.start);
        const auto [endLine, endColumn] = walker.PlaceOf(last);
        ranges.push_back({line, column, endLine, endColumn});
    }
    return ranges;
}

}  // namespace veltrano
