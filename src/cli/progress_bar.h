// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line progress bar for a terminal.
#include <cstddef>
#include <cstdio>

namespace veltrano::cli {

class ProgressBar {
public:
    ProgressBar(std::FILE* terminal, std::size_t total);
    // Draws the bar for done of total files. It is redrawn only when its
    // percentage changes, so a batch of thousands of small files does not
    // spend its time writing to the terminal.
    void Show(std::size_t done);
    // Erases the bar, so that a message or the prompt takes its line.
    void Hide();

private:
    std::FILE* terminal_;
    std::size_t total_;
    std::size_t shownLength_ = 0;  // 0: not shown
    std::size_t shownPercent_ = 0;
};

}  // namespace veltrano::cli
