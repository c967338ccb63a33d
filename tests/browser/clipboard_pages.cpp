// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the pages Copy as HTML puts on the clipboard for one Pascal file:
// whole.htm for the whole document and part.htm for lines first to last,
// numbered, with the marks given as places, so that a browser can show both.
//   clipboard_pages SOURCE FIRST LAST FOLDER [LINE COLUMN END_LINE END_COLUMN]...
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/html_clipboard.h"
#include "convert/document_text.h"

namespace {

bool Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || (argc - 5) % 4 != 0) {
        std::fprintf(stderr, "usage: %s SOURCE FIRST LAST FOLDER [LINE COLUMN END_LINE END_COLUMN]...\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    veltrano::HtmlCopySource source;
    source.lines = veltrano::SplitLines(veltrano::DecodeText(bytes));
    source.title = "clipboard.pas";
    source.numbering = true;
    for (int i = 5; i < argc; i += 4)
        source.marks.push_back({std::strtoul(argv[i], nullptr, 10), std::strtoul(argv[i + 1], nullptr, 10),
                                std::strtoul(argv[i + 2], nullptr, 10), std::strtoul(argv[i + 3], nullptr, 10)});
    const veltrano::LineSpan span{std::strtoul(argv[2], nullptr, 10), std::strtoul(argv[3], nullptr, 10)};
    const std::string folder = argv[4];
    const bool written = Write(folder + "/whole.htm", veltrano::CopiedPage(source, std::nullopt)) &&
                         Write(folder + "/part.htm", veltrano::CopiedPage(source, span));
    return written ? 0 : 1;
}
