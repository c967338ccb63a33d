// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns one line of Pascal source into one line of HTML markup: reserved words
// bold, comments navy italic, « » marked passages red, <, > and & written as
// entity references, and optionally the line number in front. Text is UTF-8
// (a byte that can never be UTF-8 comes out as U+FFFD); the rules count
// positions in characters (code points), so results do not depend on the
// encoding's byte lengths.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace veltrano {

// Carried from line to line (and run to run) by whoever converts a document.
struct CommentState {
    bool FInComment = false;    // a reserved word found now is not emboldened
    bool FCommentOpen = false;  // a { or (* comment is open and not yet closed
};

// Reusable highlighter; keeps its scratch buffers between lines so that
// converting a document allocates almost nothing per line.
class LineHighlighter {
public:
    LineHighlighter();
    ~LineHighlighter();
    LineHighlighter(LineHighlighter&&) noexcept;
    LineHighlighter& operator=(LineHighlighter&&) noexcept;

    // Appends the markup of line to out; reads and changes state.
    void AppendMarkup(std::string_view line, std::int64_t index, bool numbering, CommentState& state, std::string& out);

private:
    class Work;  // the steps, and what they keep from line to line
    std::unique_ptr<Work> work_;
};

// One-off form of LineHighlighter::AppendMarkup.
std::string HighlightLine(std::string_view line, std::int64_t index, bool numbering, CommentState& state);

}  // namespace veltrano
