// SPDX-License-Identifier: GPL-3.0-or-later
// File names as UTF-8 on every system: the UTF-16 conversion Windows names go
// through, lone surrogates included, and how paths are compared.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "cli/process_io.h"
#include "program_runner.h"
#include "files/utf8_path.h"

namespace veltrano::test {
namespace {

TEST(Utf8Path, Utf16RoundTripKeepsEveryName) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"a.pas", u"a.pas"},
        {"Caf\xC3\xA9", u"Caf\u00E9"},
        {"\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},
        {"\xF0\x9D\x84\x9E", u"\U0001D11E"},                                 // a surrogate pair
        {"a\xED\xA0\xBDz", std::u16string(u"a") + char16_t(0xD83D) + u"z"},  // lone high surrogate
        {"\xED\xBF\xBF", std::u16string(1, char16_t(0xDFFF))},               // lone low surrogate
        {"\xEF\xBF\xBF", u"\uFFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16);
        EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8);
    }
}

TEST(Utf8Path, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"caf\xE9.pas", u"caf\uFFFD.pas"},  // Windows-1252
        {"\xC0\xAF", u"\uFFFD\uFFFD"},      // overlong "/"
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xE4\xB8", u"\uFFFD\uFFFD"},                      // cut short
        {"\x80x", u"\uFFFDx"},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(Utf16FromUtf8(bytes), expected) << testing::PrintToString(bytes);
}

TEST(Utf8Path, PathsCompareAsTheFileSystemDoes) {
    const std::string name = "Caf\xC3\xA9/\xE4\xB8\xAD.htm";
    EXPECT_EQ(Utf8FromPath(PathFromUtf8(name)), name);
#ifdef _WIN32
    EXPECT_EQ(PathFromUtf8(name).native(), L"Caf\u00E9/\u4E2D.htm");
    EXPECT_EQ(ComparablePath(PathFromUtf8("caf\xC3\xA9\\A.htm")), ComparablePath(PathFromUtf8("CAF\xC3\x89\\a.HTM")));
#else
    EXPECT_NE(ComparablePath("a.htm"), ComparablePath("A.htm"));
#endif
}

// A file or the null device is no console (on Windows _isatty holds NUL for
// one); a message reaches a file as its UTF-8 bytes.
TEST(ProcessIo, FilesAndTheNullDeviceAreNoConsole) {
#ifdef _WIN32
    const char* const nullDevice = "NUL";
#else
    const char* const nullDevice = "/dev/null";
#endif
    std::FILE* null = std::fopen(nullDevice, "w");
    ASSERT_NE(null, nullptr);
    EXPECT_FALSE(cli::IsConsole(null));
    std::fclose(null);

    const auto path = std::filesystem::temp_directory_path() / "veltrano-process-io.txt";
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(cli::IsConsole(file));
    cli::WriteMessage(file, "Cannot open file \xE4\xB8\xAD.pas: No such file or directory\n");
    std::fclose(file);
    EXPECT_EQ(ReadFileBytes(path), "Cannot open file \xE4\xB8\xAD.pas: No such file or directory\n");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace veltrano::test
