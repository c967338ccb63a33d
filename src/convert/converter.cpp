// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/converter.h"

#include <algorithm>

#include "convert/document_text.h"
#include "convert/page_builder.h"

namespace veltrano {
namespace {

// Without marks the lines go to the page a block at a time, so that a
// document of many short lines needs no view of every line at once.
constexpr std::size_t kBlockLines = 4096;

}  // namespace

std::string ConvertDocument(std::string_view text, const ConversionOptions& options, CommentState& state) {
    std::string page;
    page.reserve(text.size() * 2 + 1024);
    std::vector<std::string_view> lines;
    const bool marked =
        std::any_of(options.marks.begin(), options.marks.end(), [](const std::string& mark) { return !mark.empty(); });
    PageOptions block{.numbering = options.numbering,
                      .firstNumber = options.firstNumber,
                      .style = options.style,
                      .tabWidth = options.tabWidth,
                      .rules = options.rules};
    if (marked) {
        ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
        BuildPage(lines, options.fileName, block, MarkTexts(options.marks), state, page);
    } else {
        StyleState look;
        look.comment = state;
        AppendPageHead(options.fileName, block, page);
        auto flush = [&] {
            AppendPageLines(lines, block, MarkTexts{}, look, page);
            block.firstLineIndex += static_cast<std::int64_t>(lines.size());
            lines.clear();
        };
        ForEachLine(text, [&](std::string_view line) {
            lines.push_back(line);
            if (lines.size() == kBlockLines)
                flush();
        });
        flush();
        AppendPageFoot(block, page);
        state = look.comment;
    }
    page += PageLineBreak(block);
    return page;
}

}  // namespace veltrano
