// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the page asks of a conversion, as "name=value" lines: the names are
// the converter's long options (numbering, fragment, title, style, rules,
// first-number, tab-width), so that an
// option the converter gains reaches the page through one more name here.
#include <string>
#include <string_view>

#include "convert/page_builder.h"

namespace veltrano {

struct PageRequest {
    PageOptions options;
    std::string title = "Untitled";
};

// False, with error saying which line is wrong, for an unknown name or a
// value the name does not take.
bool ParsePageRequest(std::string_view text, PageRequest& request, std::string& error);

}  // namespace veltrano
