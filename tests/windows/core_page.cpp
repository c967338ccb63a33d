// SPDX-License-Identifier: GPL-3.0-or-later
// core_page OUTDIR FILE...: writes the core's page of every FILE into OUTDIR
// under the FILE's name with .htm added, by the golden tests' conventions: a
// ".numbered" in the name turns numbering on, a .marks file beside it holds
// the marks. scripts/windows.sh runs it in the Linux build and, under wine,
// in the Windows build, and compares the pages byte for byte.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "convert/converter.h"
#include "convert/document_text.h"

namespace {

namespace fs = std::filesystem;

bool ReadBytes(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: core_page OUTDIR FILE...\n", stderr);
        return 2;
    }
    const fs::path outDir = argv[1];
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const fs::path input = argv[i];
        veltrano::ConversionOptions options;
        options.fileName = input.filename().string();
        options.numbering = options.fileName.find(".numbered") != std::string::npos;
        std::string bytes;
        if (const fs::path marks = fs::path(input).replace_extension(".marks"); fs::exists(marks)) {
            if (!ReadBytes(marks, bytes))
                return 1;
            options.marks = veltrano::SplitLines(veltrano::DecodeText(bytes));
        }
        if (!ReadBytes(input, bytes)) {
            std::fprintf(stderr, "core_page: cannot read %s\n", argv[i]);
            ++failures;
            continue;
        }
        veltrano::CommentState state;
        const std::string page = veltrano::ConvertDocument(veltrano::DecodeText(bytes), options, state);
        std::ofstream out(outDir / (options.fileName + ".htm"), std::ios::binary);
        if (!(out << page) || !out.flush()) {
            std::fprintf(stderr, "core_page: cannot write the page of %s\n", argv[i]);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
