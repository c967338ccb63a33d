// SPDX-License-Identifier: GPL-3.0-or-later
// range_page OUTDIR DOC...: for every DOC (UTF-8 text as the page's editor
// holds it) writes OUTDIR/<name>.htm, the page the core makes of it with the
// marks of DOC.ranges (one "line column endLine endColumn" a line) and the
// options of DOC.options ("name=value" lines, as the page sends them). The
// browser test compares the page's downloads with these.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/document_text.h"
#include "convert/page_builder.h"
#include "mark_places.h"
#include "page_request.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: range_page OUTDIR DOC...\n", stderr);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const fs::path doc = argv[i];
        const std::string text = ReadAll(doc);
        veltrano::PageRequest request;
        std::string error;
        if (!veltrano::ParsePageRequest(ReadAll(fs::path(doc).concat(".options")), request, error)) {
            std::fprintf(stderr, "range_page: %s: %s\n", argv[i], error.c_str());
            return 1;
        }
        veltrano::MarkRanges ranges;
        std::istringstream in(ReadAll(fs::path(doc).concat(".ranges")));
        veltrano::MarkRange range;
        while (in >> range.line >> range.column >> range.endLine >> range.endColumn)
            ranges.push_back(range);
        std::vector<std::string_view> lines;
        veltrano::ForEachLine(text, [&lines](std::string_view line) { lines.push_back(line); });
        std::string storage;
        const std::vector<std::string_view> marked = veltrano::LinesWithMarks(lines, ranges, storage);
        veltrano::CommentState comment;
        std::string page;
        veltrano::BuildPage(marked, request.title, request.options, veltrano::MarkRanges{}, comment, page);
        page += veltrano::PageLineBreak(request.options);
        std::ofstream out(fs::path(argv[1]) / doc.filename().concat(".htm"), std::ios::binary);
        if (!(out << page) || !out.flush()) {
            std::fprintf(stderr, "range_page: cannot write the page of %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
