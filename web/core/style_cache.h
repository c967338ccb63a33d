// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's colouring of a whole document, a line at a time: the state
// each line starts in, kept for every line so that an edit restyles only
// from its own line until the state at a line's end is what it was before
// (a key seldom changes more than its own line; an opened comment changes
// the lines up to where it closes).
#include <cstddef>
#include <string_view>
#include <vector>

#include "convert/line_styles.h"

namespace veltrano {

class StyleCache {
public:
    StyleCache() { Reset(0); }

    // A document of lineCount lines, none styled.
    void Reset(std::size_t lineCount);
    // Lines [from, from + removed) became inserted lines (both at least 1,
    // as an edit inside one line replaces that line by one).
    void Edit(std::size_t from, std::size_t removed, std::size_t inserted);
    // The lines before this one start in a known state: any of them, and
    // this one, may be styled.
    std::size_t Known() const { return known_; }
    // The look of line index (UTF-8), which must be below Known(); styling
    // line Known() - 1 makes the next line's state known.
    const LineStyles& Style(std::size_t index, std::string_view text);

private:
    LineStyler styler_;
    LineStyles styles_;
    std::vector<StyleState> before_;  // the state each line starts in, and the one after the last line
    std::size_t known_ = 1;           // before_[i] is right for i < known_
    // before_[i] for changedEnd_ <= i < trusted_ was right before the edits
    // and follows unchanged lines: once a restyled line ends in the state
    // stored there, all of them are right again.
    std::size_t trusted_ = 1;
    std::size_t changedEnd_ = 0;
};

}  // namespace veltrano
