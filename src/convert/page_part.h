// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A part of a page: some lines of a document, looking as they do on the page
// of the whole.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "convert/page_builder.h"

namespace veltrano {

// The page's lines from lines[first] to the last line given, each followed by
// its line break: a comment open where they begin stays open, a mark too,
// and the numbers are those of the whole page. The lines after the part
// change nothing in it, so lines ends with the part's last line; the lines
// before first are converted only for what they leave open. Head and foot
// are the caller's.
void AppendPartOfPage(std::span<const std::string_view> lines, std::size_t first, const PageOptions& options,
                      const Marks& marks, std::string& page);

}  // namespace veltrano
