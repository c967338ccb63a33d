// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the files the command-line benchmark runs veltrano-convert on:
//   units/unitNNNN.pas   a generated code base in the examples' style
//   big.pas              one large source file, for throughput and peak memory
//   long_line.pas        a single 1 MB line of "begin x := 'begin'; end "
//   open_braces.pas      20,000 lines, each with an unclosed "{"
//   ordinary.pas         the same 20,000 lines without it
// Usage: make_corpus EXAMPLES_DIR OUT_DIR [UNITS] [BIG_MB]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "corpus.h"

namespace {

namespace fs = std::filesystem;
using namespace veltrano::bench;

void Write(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!file) {
        std::fprintf(stderr, "Cannot create file %s\n", path.string().c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Usage: make_corpus EXAMPLES_DIR OUT_DIR [UNITS] [BIG_MB]\n");
        return 2;
    }
    const auto examples = ReadExamples(argv[1]);
    if (examples.empty()) {
        std::fprintf(stderr, "No *.pas or *.dpr file in %s\n", argv[1]);
        return 1;
    }
    const fs::path out = argv[2];
    const int units = argc > 3 ? std::atoi(argv[3]) : 400;
    const std::size_t bigBytes = (argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 32) << 20;

    fs::create_directories(out / "units");
    std::size_t lines = 0;
    for (int unit = 0; unit < units; ++unit) {
        char name[32];
        std::snprintf(name, sizeof name, "unit%04d.pas", unit);
        const std::string text = GeneratedUnit(unit, examples);
        lines += CountLines(text);
        Write(out / "units" / name, text);
    }
    Write(out / "big.pas", SourceCorpus(examples, bigBytes));
    Write(out / "long_line.pas", LongLine(1u << 20));
    const auto realLines = RealLines(examples);
    Write(out / "open_braces.pas", LinesFile(realLines, 20000, true));
    Write(out / "ordinary.pas", LinesFile(realLines, 20000, false));
    std::printf("%d units (%zu lines) and the single files written to %s\n", units, lines, out.string().c_str());
    return 0;
}
