// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/document_text.h"

#include <gtest/gtest.h>

namespace veltrano {
namespace {

using Lines = std::vector<std::string>;

TEST(SplitLines, LineBreaksAndNul) {
    struct Case {
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\n", {"a"}},          // a final break adds no empty line
        {"a\r\n\r\n", {"a", ""}},  // but an empty line before it stays
        {"\n", {""}},
        {"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks
        {"a\r\r\nb", {"a", "", "b"}},
        {std::string("ab\0cd\r\nef", 9), {"ab"}},  // the text ends at the first NUL
        {std::string("\0abc", 4), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(JoinLines, EveryLineEndsWithCrLf) {
    EXPECT_EQ(JoinLines({}), "");
    EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(JoinLines(SplitLines("x\ny\rz")), "x\r\ny\r\nz\r\n");
}

TEST(DecodeText, Utf8WhenValidElseWindows1252) {
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},          // valid UTF-8 kept
        {"\xEF\xBB\xBFunit", "unit"},            // byte-order mark dropped
        {"\xEF\xBB\xBF// \xE9", "// \xC3\xA9"},  // also before Windows-1252
        {"caf\xE9", "caf\xC3\xA9"},              // é in Windows-1252
        {"\x80 \x93q\x94 \xAB"
         "x\xBB",
         "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xC2\xAB"
         "x\xC2\xBB"},
        {"\x81", "\xC2\x81"},                              // unassigned: the C1 control
        {"\xC0\x80", "\xC3\x80\xE2\x82\xAC"},              // overlong NUL is not UTF-8
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // a surrogate is not UTF-8
        {"ok\xC3", "ok\xC3\x83"},                          // truncated sequence
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeText(c.bytes), c.text) << testing::PrintToString(c.bytes);
}

// A file saved as "Unicode" by Windows editors, and text cut at a NUL.
TEST(DecodeText, Utf16AndTheTextBeforeNul) {
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {
        {std::string("\xFF\xFE"
                     "b\0\xE9\0\r\0\n\0",
                     10),
         "b\xC3\xA9\r\n"},                                                 // little-endian
        {std::string("\xFE\xFF\0b\0\xE9", 6), "b\xC3\xA9"},                // big-endian
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},  // surrogate pair
        {std::string("\xFF\xFE\x3D\xD8"
                     "a\0",
                     6),
         "\xEF\xBF\xBD"
         "a"},  // lone surrogate
        {std::string("\xFF\xFE"
                     "a\0b",
                     5),
         "a\xEF\xBF\xBD"},  // odd last byte
        {std::string("\xFF\xFE"
                     "a\0\0\0b\0",
                     8),
         std::string("a\0", 2)},                          // ends at U+0000
        {std::string("a\0b", 3), std::string("a\0", 2)},  // ends at NUL
        // What follows the NUL is never shown and does not decide the encoding.
        {std::string("caf\xC3\xA9\0\xFF", 7), std::string("caf\xC3\xA9\0", 6)},
        {std::string("caf\xE9\0\xC3\xA9", 7), std::string("caf\xC3\xA9\0", 6)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeText(c.bytes), c.text) << testing::PrintToString(c.bytes);
}

TEST(LineOfFirstNul, TheLineTheNulStandsOn) {
    struct Case {
        std::string text;
        std::size_t line;
    };
    const Case cases[] = {
        {"a\nb", 0},
        {std::string("\0", 1), 1},
        {std::string("a\nb\0c", 5), 2},
        {std::string("a\nb\n\0c", 6), 3},
        {std::string("a\r\n\r\0", 5), 3},
        {std::string("a\r\0\n", 4), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineOfFirstNul(c.text), c.line) << testing::PrintToString(c.text);
}

// Fed in pieces cut anywhere, the validator decides as for the whole.
TEST(Utf8Validator, PiecesDecideAsTheWhole) {
    const std::string samples[] = {"plain ascii text",
                                   "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                                   "\xE0\x9F\x80",
                                   "\xED\xA0\x80",
                                   "\xF4\x90\x80\x80",
                                   "ok\xC3",
                                   "\xC2\xAB 12345678 \xC2\xBB",
                                   "\xC1\x81",
                                   "\x80"};
    const bool valid[] = {true, true, false, false, false, false, true, false, false};
    for (std::size_t i = 0; i < std::size(samples); ++i) {
        const std::string& bytes = samples[i];
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            Utf8Validator validator;
            validator.Feed(std::string_view(bytes).substr(0, cut));
            validator.Feed(std::string_view(bytes).substr(cut));
            EXPECT_EQ(validator.Complete(), valid[i]) << testing::PrintToString(bytes) << " cut at " << cut;
        }
    }
}

}  // namespace
}  // namespace veltrano
