// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the page of a Pascal file (no numbers, no marks but the file's own
// « ») and, beside it, how the editor's colouring says the page shows each
// character: one letter per shown character, one line per source line.
//   line_styles_page SOURCE PAGE STYLES
// Letters: '.' plain, 'b' bold, 'x' italic, 'X' bold italic, and for navy
// and red the same four as 'n' 'N' 'c' 'C' and 'r' 'R' 'i' 'I'.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "convert/document_text.h"
#include "convert/line_styles.h"
#include "convert/markers.h"
#include "convert/page_builder.h"

namespace {

char Letter(const veltrano::CharStyle& style) {
    static const char* const kLetters[] = {".bxX", "nNcC", "rRiI"};
    return kLetters[int(style.colour)][(style.bold ? 1 : 0) + (style.italic ? 2 : 0)];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<std::string> lines = veltrano::SplitLines(veltrano::DecodeText(bytes));
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    veltrano::CommentState comment;
    std::string page;
    veltrano::BuildPage(views, "styles.pas", {}, veltrano::MarkTexts{}, comment, page);
    std::ofstream(argv[2], std::ios::binary) << page;

    std::ofstream styles(argv[3], std::ios::binary);
    veltrano::StyleState state;
    veltrano::LineStyler styler;
    for (const std::string& line : lines) {
        std::vector<char> letters;
        std::vector<bool> marker;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80)
                continue;
            const std::string_view rest = std::string_view(line).substr(i);
            marker.push_back(rest.starts_with(veltrano::MarkOpen) || rest.starts_with(veltrano::MarkClose));
            letters.push_back('.');
        }
        for (const veltrano::StyleSpan& span : styler.Styles(line, state))
            for (std::size_t i = span.begin; i < span.end; ++i)
                letters[i] = Letter(span.style);
        // The markers themselves are not shown.
        for (std::size_t i = 0; i < letters.size(); ++i)
            if (!marker[i])
                styles << letters[i];
        styles << '\n';
    }
    return styles.flush() ? 0 : 1;
}
