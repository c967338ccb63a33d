#include "convert/converter.h"

#include "convert/document_text.h"
#include "convert/html_document.h"
#include "convert/markers.h"

namespace veltrano {
namespace {

bool AnyMarkGiven(const std::vector<std::string>& marks) {
    for (const auto& mark : marks)
        if (!mark.empty()) return true;
    return false;
}

}  // namespace

std::string ConvertDocument(std::string_view text, const ConversionOptions& options,
                            TCommentState& state) {
    text = TextBeforeNul(text);
    // Markers are placed in the document's line-list text (CR LF line ends);
    // only build that copy when there is a mark to place.
    std::string marked;
    if (AnyMarkGiven(options.marks)) {
        marked = InsertMarkers(JoinLines(SplitLines(text)), options.marks);
        text = marked;
    }

    std::string page = DocumentHead(options.fileName);
    page.reserve(page.size() + text.size() * 2 + 64);
    LineHighlighter highlighter;
    std::int32_t index = 0;
    ForEachLine(text, [&](std::string_view line) {
        highlighter.AppendMarkup(line, index++, options.numbering, state, page);
        page += "\r\n";
    });
    page += DocumentFoot();
    page += "\r\n";
    return page;
}

}  // namespace veltrano
