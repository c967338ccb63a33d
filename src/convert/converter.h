// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole document converted in one call: the path the command-line tool takes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "highlighter.h"
#include "page_style.h"

namespace veltrano {

struct ConversionOptions {
    bool numbering = false;
    std::vector<std::string> marks{};   // texts to show red, first occurrence each
    std::string fileName = "Untitled";  // the page's title is its file name
    std::int32_t firstNumber = 0;       // the first line's number
    PageStyle style = PageStyle::Classic;
    int tabWidth = 0;  // 0: tabs as they are
    ColouringRules rules = ColouringRules::Classic;
};

// The preview-file text of document text (UTF-8, any line breaks).
std::string ConvertDocument(std::string_view text, const ConversionOptions& options, CommentState& state);

}  // namespace veltrano
