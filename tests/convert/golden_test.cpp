// SPDX-License-Identifier: GPL-3.0-or-later
// Every fixture in fixtures/golden is a Pascal file with the page it must give
// beside it (same name, .htm). A ".numbered" in the name turns numbering on; a
// .marks file beside it holds the marks, one per line. Run with
// VELTRANO_UPDATE_GOLDEN=1 to rewrite the pages, then review them as a diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "convert/converter.h"
#include "convert/document_text.h"

namespace veltrano {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The page names the version that made it; a reference page made by an
// earlier version still holds the same page.
std::string WithThisVersion(std::string page) {
    const std::string_view generator = "<meta name=\"generator\" content=\"";
    if (const auto at = page.find(generator); at != std::string::npos) {
        const auto from = at + generator.size();
        page.replace(from, page.find('"', from) - from, "Veltrano " VELTRANO_VERSION);
    }
    return page;
}

std::vector<fs::path> Fixtures() {
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(fs::path(VELTRANO_FIXTURES) / "golden"))
        if (entry.path().extension() == ".pas")
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

class Golden : public testing::TestWithParam<fs::path> {};

TEST_P(Golden, PageMatchesReference) {
    const fs::path input = GetParam();
    ConversionOptions options;
    options.fileName = input.filename().string();
    options.numbering = options.fileName.find(".numbered") != std::string::npos;
    if (fs::path marks = fs::path(input).replace_extension(".marks"); fs::exists(marks))
        options.marks = SplitLines(DecodeText(ReadBytes(marks)));

    CommentState state;
    const std::string page = ConvertDocument(DecodeText(ReadBytes(input)), options, state);

    const fs::path expected = fs::path(input).replace_extension(".htm");
    if (std::getenv("VELTRANO_UPDATE_GOLDEN")) {
        std::ofstream(expected, std::ios::binary) << page;
        GTEST_SKIP() << "rewrote " << expected;
    }
    ASSERT_TRUE(fs::exists(expected)) << expected;
    EXPECT_EQ(page, WithThisVersion(ReadBytes(expected)));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Golden, testing::ValuesIn(Fixtures()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
}  // namespace veltrano
