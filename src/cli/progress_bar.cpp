// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress_bar.h"

#include <string>

namespace veltrano::cli {
namespace {

constexpr std::size_t kWidth = 30;

}  // namespace

ProgressBar::ProgressBar(std::FILE* terminal, std::size_t total) : terminal_(terminal), total_(total) {}

void ProgressBar::Show(std::size_t done) {
    const std::size_t percent = done * 100 / total_;
    if (shownLength_ && percent == shownPercent_)
        return;
    const std::size_t filled = done * kWidth / total_;
    const std::string line = "Converting [" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "] " +
                             std::to_string(percent) + "% " + std::to_string(done) + "/" + std::to_string(total_) +
                             " files";
    std::fprintf(terminal_, "\r%s", line.c_str());
    std::fflush(terminal_);
    shownLength_ = line.size();
    shownPercent_ = percent;
}

void ProgressBar::Hide() {
    if (!shownLength_)
        return;
    std::fprintf(terminal_, "\r%s\r", std::string(shownLength_, ' ').c_str());
    std::fflush(terminal_);
    shownLength_ = 0;
}

}  // namespace veltrano::cli
