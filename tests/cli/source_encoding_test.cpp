// SPDX-License-Identifier: GPL-3.0-or-later
// The encodings a user may name: those the issue's users asked for known on
// every system, each byte where the encoding puts it, and bytes the encoding
// does not allow shown as U+FFFD with the lines they stand on.
#include "encoding/source_encoding.h"

#include <gtest/gtest.h>

namespace veltrano {
namespace {

std::string Decoded(const std::string& name, std::string_view bytes, std::vector<std::size_t>* lines = nullptr) {
    const auto encoding = SourceEncoding::Named(name);
    if (!encoding) {
        ADD_FAILURE() << name << " is not known";
        return {};
    }
    std::vector<std::size_t> invalid;
    std::string text = encoding->Decode(bytes, invalid);
    if (lines)
        *lines = invalid;
    else
        EXPECT_EQ(invalid, std::vector<std::size_t>{}) << name;
    return text;
}

TEST(SourceEncoding, EveryEncodingAskedForIsKnown) {
    std::vector<std::string> names = {"UTF-8",  "utf8",  "UTF-16", "UTF-16LE", "UTF-16BE", "KOI8-R",
                                      "KOI8-U", "CP437", "CP850",  "CP866",    "cp1252",   "windows-1251"};
    for (int page = 1250; page <= 1258; ++page)
        names.push_back("Windows-" + std::to_string(page));
    for (int part : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16})
        names.push_back("ISO-8859-" + std::to_string(part));
    for (const auto& name : names)
        EXPECT_TRUE(SourceEncoding::Named(name)) << name;
    for (const char* unknown : {"", "NO-SUCH-CODE", "ISO-8859-12", "UTF-9"})
        EXPECT_FALSE(SourceEncoding::Named(unknown)) << unknown;
}

TEST(SourceEncoding, LettersWhereEachEncodingPutsThem) {
    const std::string privet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // Привет
    EXPECT_EQ(Decoded("windows-1251", "// \xCF\xF0\xE8\xE2\xE5\xF2"), "// " + privet);
    EXPECT_EQ(Decoded("KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4"), privet);
    EXPECT_EQ(Decoded("CP866", "\x8F\xE0\xA8\xA2\xA5\xE2"), privet);
    EXPECT_EQ(Decoded("ISO-8859-5", "\xBF\xE0\xD8\xD2\xD5\xE2"), privet);
    EXPECT_EQ(Decoded("ISO-8859-2",
                      "\xA3\xF3"
                      "d\xBC"),
              "\xC5\x81\xC3\xB3"
              "d\xC5\xBA");                                                               // Łódź
    EXPECT_EQ(Decoded("ISO-8859-16", "\xAA\xBA\xDE"), "\xC8\x98\xC8\x99\xC8\x9A");        // Ș ș Ț
    EXPECT_EQ(Decoded("ISO-8859-10", "\xA1\xB1"), "\xC4\x84\xC4\x85");                    // Ą ą
    EXPECT_EQ(Decoded("ISO-8859-14", "\xA1"), "\xE1\xB8\x82");                            // Ḃ
    EXPECT_EQ(Decoded("CP437", "\xC9\xCD\xBB"), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");  // ╔═╗
    EXPECT_EQ(Decoded("UTF-16LE", std::string("b\0\xE9\0=\xD8\0\xDE", 8)), "b\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(Decoded("UTF-16BE", std::string("\0b\0\xE9", 4)), "b\xC3\xA9");
    // UTF-16 by its byte-order mark, little-endian without one; the mark is no text.
    EXPECT_EQ(Decoded("UTF-16", std::string("\xFE\xFF\0b", 4)), "b");
    EXPECT_EQ(Decoded("UTF-16", std::string("b\0", 2)), "b");
    EXPECT_EQ(Decoded("UTF-8",
                      "\xEF\xBB\xBF"
                      "begin"),
              "begin");
}

TEST(SourceEncoding, InvalidBytesAreReplacementsOnTheirLines) {
    std::vector<std::size_t> lines;
    EXPECT_EQ(Decoded("UTF-8", "a\xFF\r\n\r\nb\xE2\x82\rc\xED\xA0\x80", &lines),
              "a\xEF\xBF\xBD\r\n\r\nb\xEF\xBF\xBD\xEF\xBF\xBD\rc\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 3, 4}));
    // A low surrogate alone, and half a unit at the end.
    EXPECT_EQ(Decoded("UTF-16LE", std::string("a\0\0\xDC\n\0b", 7), &lines), "a\xEF\xBF\xBD\n\xEF\xBF\xBD");
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 2}));
#ifndef _WIN32
    // A system encoding: 0x98 is no character of Windows-1251 for iconv
    // (Windows' own code page gives it U+0098).
    EXPECT_EQ(Decoded("windows-1251", "x\n\x98", &lines), "x\n\xEF\xBF\xBD");
    EXPECT_EQ(lines, (std::vector<std::size_t>{2}));
#endif
}

std::string Encoded(const std::string& name, std::string_view utf8, char32_t* refused = nullptr) {
    SourceEncoder encoder(SourceEncoding::Named(name).value());
    std::string out;
    char32_t unencodable = 0;
    const bool written = encoder.Append(utf8, out, unencodable);
    if (refused)
        *refused = written ? 0 : unencodable;
    else
        EXPECT_TRUE(written) << name;
    return out;
}

// Text read in an encoding is written back in it byte for byte, without a
// byte-order mark; a character the encoding has no byte for is refused.
TEST(SourceEncoding, TextIsWrittenBackInTheEncodingItWasReadIn) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"windows-1251", "// \xCF\xF0\xE8\xE2\xE5\xF2\r\n"},
        {"KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4"},
        {"CP866", "\x8F\xE0\xA8\xA2\xA5\xE2"},
        {"ISO-8859-16", "\xAA\xBA\xDE"},
        {"CP437", "\xC9\xCD\xBB"},
        {"UTF-16LE", std::string("b\0\xE9\0=\xD8\0\xDE", 8)},
        {"UTF-16BE", std::string("\0b\0\xE9", 4)},
        {"UTF-8", "b\xC3\xA9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encoded(c.name, Decoded(c.name, c.bytes)), c.bytes) << c.name;

    char32_t refused = 0;
    EXPECT_EQ(Encoded("windows-1251", "\xD0\x9F \xE2\x86\x92", &refused).substr(0, 1), "\xCF");
    EXPECT_EQ(refused, U'\u2192');
    Encoded("KOI8-R", "\xC3\xA9", &refused);
    EXPECT_EQ(refused, U'\u00E9');
}

}  // namespace
}  // namespace veltrano
