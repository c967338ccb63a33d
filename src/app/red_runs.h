// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The passages the editor shows red, as places in the document's lines: what
// the page is to mark is what the user sees marked, wherever it stands.
#include <cstddef>
#include <string_view>
#include <vector>

#include "convert/page_builder.h"
#include "support/text_runs.h"

namespace veltrano {

// The marked runs of text as places in its lines, split as a conversion
// splits them (CR LF, CR, LF; the text ends at its first NUL). A column
// counts characters (code points).
//
// A run whose last character is a line break ends at that break, on the
// line before it, so that its closing marker stays there; one that begins
// on a break begins there; one that holds nothing but line breaks marks
// nothing.
MarkRanges RedRuns(std::string_view text, const TextRuns& runs);

}  // namespace veltrano
