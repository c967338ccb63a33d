// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/page_part.h"

#include "convert/line_styles.h"

namespace veltrano {

void AppendPartOfPage(std::span<const std::string_view> lines, std::size_t first, const PageOptions& options,
                      const Marks& marks, std::string& page) {
    if (options.rules == ColouringRules::Pascal) {
        // By the Pascal rules a line depends on the state the lines before
        // leave: the page of all the lines, from first on.
        std::string body;
        StyleState state;
        AppendPageLines(lines, options, marks, state, body);
        const std::string_view lineBreak = PageLineBreak(options);
        std::size_t from = 0;
        for (std::size_t i = 0; i < first && from < body.size(); ++i)
            from = body.find(lineBreak, from) + lineBreak.size();
        page.append(body, from);
        return;
    }
    // The other styles are made from the classic page's lines without numbers.
    const PageOptions markupOptions = options.style == PageStyle::Classic ? options : PageOptions{};
    std::string markup;
    CommentState comment;
    AppendPageLines(lines, markupOptions, marks, comment, markup);

    std::size_t from = 0;
    for (std::size_t i = 0; i < first && from < markup.size(); ++i)
        from = markup.find("\r\n", from) + 2;
    StyleState open;
    ReadPageLines(std::string_view(markup).substr(0, from), open);
    if (options.style == PageStyle::Classic) {
        page += OpenTags(open);
        page.append(markup, from);
    } else {
        AppendStyledLines(std::string_view(markup).substr(from), options,
                          std::int64_t(options.firstNumber) + options.firstLineIndex + std::int64_t(first), open, page);
    }
}

}  // namespace veltrano
