// SPDX-License-Identifier: GPL-3.0-or-later
#include "style_cache.h"

#include <algorithm>

namespace veltrano {

void StyleCache::Reset(std::size_t lineCount) {
    // One entry per line plus one for the state after the last line; only before_[0], the start
    // state, counts as known.
    before_.assign(lineCount + 1, StyleState{});
    known_ = trusted_ = 1;
    changedEnd_ = 0;
}

void StyleCache::Edit(std::size_t from, std::size_t removed, std::size_t inserted) {
    // A zero is raised to 1, so an edit always replaces at least one line.
    removed = std::max<std::size_t>(removed, 1);
    inserted = std::max<std::size_t>(inserted, 1);
    const std::size_t end = from + removed;  // the first unchanged line, counted before the edit
    // An edit that starts at or past the last line changes no stored state.
    if (from + 1 >= before_.size())
        return;
    // The state at the start of the first unchanged line stays: it is what
    // a restyle is compared with.
    before_.erase(before_.begin() + std::ptrdiff_t(from + 1),
                  before_.begin() + std::ptrdiff_t(std::min(end, before_.size() - 1)));
    // For from=2, removed=3, inserted=1, entries 3 and 4 go, and the old entry 5 becomes 3, which
    // is shift(5).
    before_.insert(before_.begin() + std::ptrdiff_t(from + 1), inserted - 1, StyleState{});
    const auto shift = [&](std::size_t index) { return index + inserted - removed; };
    // Trusted entries past the edit move with it; those inside it are no longer trusted.
    trusted_ = trusted_ > end ? shift(trusted_) : std::min(trusted_, from + 1);
    changedEnd_ = changedEnd_ > end ? shift(changedEnd_) : from + inserted;
    known_ = std::min(known_, from + 1);
}

const LineStyles& StyleCache::Style(std::size_t index, std::string_view text) {
    StyleState state = before_[index];
    styles_ = styler_.Styles(text, state);
    const std::size_t next = index + 1;
    // Restyling a line before the known ones, or the last line, stores nothing.
    if (next < known_ || next >= before_.size())
        return styles_;
    // The state after an unchanged line matches the old one, so every entry up to trusted_ is
    // right again.
    if (next >= changedEnd_ && next < trusted_ && before_[next] == state) {
        known_ = trusted_;
    } else {
        before_[next] = std::move(state);
        known_ = next + 1;
        trusted_ = std::max(trusted_, known_);
    }
    return styles_;
}

}  // namespace veltrano
