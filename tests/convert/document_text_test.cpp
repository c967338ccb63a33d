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
        {"a\n\rb", {"a", "", "b"}}, // LF CR is two breaks
        {"a\r\r\nb", {"a", "", "b"}},
        {std::string("ab\0cd\r\nef", 9), {"ab"}}, // the text ends at the first NUL
        {std::string("\0abc", 4), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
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
        {"caf\xC3\xA9", "caf\xC3\xA9"},                       // valid UTF-8 kept
        {"\xEF\xBB\xBFunit", "unit"},                          // byte-order mark dropped
        {"caf\xE9", "caf\xC3\xA9"},                            // é in Windows-1252
        {"\x80 \x93q\x94 \xAB" "x\xBB", "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xC2\xAB" "x\xC2\xBB"},
        {"\x81", "\xC2\x81"},                                  // unassigned: the C1 control
        {"\xC0\x80", "\xC3\x80\xE2\x82\xAC"},                  // overlong NUL is not UTF-8
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},      // a surrogate is not UTF-8
        {"ok\xC3", "ok\xC3\x83"},                              // truncated sequence
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeText(c.bytes), c.text) << testing::PrintToString(c.bytes);
}

}  // namespace
}  // namespace veltrano
