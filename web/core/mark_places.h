// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's marks are places, not texts: they go into the lines as « »
// markers wherever they stand, also in a document that holds « or » of its
// own. Such a document's markers stay what they are on the page; a mark is
// cut around each of them, so that its red never holds one of them and the
// page is red wherever the editor shows the mark red.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/page_builder.h"

namespace veltrano {

// The lines with the markers of ranges put in (views of lines, or of
// storage for the lines that got markers); converted without marks, they
// give the page of the marked document.
std::vector<std::string_view> LinesWithMarks(std::span<const std::string_view> lines, const MarkRanges& ranges,
                                             std::string& storage);

}  // namespace veltrano
