#include "convert/converter.h"

#include "convert/document_text.h"
#include "convert/page_builder.h"

namespace veltrano {

std::string ConvertDocument(std::string_view text, const ConversionOptions& options,
                            CommentState& state) {
    std::vector<std::string_view> lines;
    ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    std::string page;
    page.reserve(text.size() * 2 + 1024);
    BuildPage(lines, options.fileName, PageOptions{options.numbering}, MarkTexts(options.marks), state, page);
    page += "\r\n";
    return page;
}

}  // namespace veltrano
