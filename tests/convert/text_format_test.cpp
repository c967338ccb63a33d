// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/text_format.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

namespace veltrano {
namespace {

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

// One text as each encoding writes it: a byte-order mark, the lines and the
// line breaks, each written out by hand.
struct EncodedSample {
    TextEncoding encoding;
    std::string bom;
    std::vector<std::string> lines;  // "unit Café;", "{ € ½ }", "", "end."
    std::string lf, crlf, cr;
};

const std::vector<EncodedSample>& Samples() {
    static const std::vector<EncodedSample> samples = {
        {TextEncoding::Utf8, "", {"unit Caf\xC3\xA9;", "{ \xE2\x82\xAC \xC2\xBD }", "", "end."}, "\n", "\r\n", "\r"},
        {TextEncoding::Utf8WithBom,
         "\xEF\xBB\xBF",
         {"unit Caf\xC3\xA9;", "{ \xE2\x82\xAC \xC2\xBD }", "", "end."},
         "\n",
         "\r\n",
         "\r"},
        {TextEncoding::Windows1252, "", {"unit Caf\xE9;", "{ \x80 \xBD }", "", "end."}, "\n", "\r\n", "\r"},
        {TextEncoding::Utf16Le,
         "\xFF\xFE",
         {Bytes({'u', 0, 'n', 0, 'i', 0, 't', 0, ' ', 0, 'C', 0, 'a', 0, 'f', 0, 0xE9, 0, ';', 0}),
          Bytes({'{', 0, ' ', 0, 0xAC, 0x20, ' ', 0, 0xBD, 0, ' ', 0, '}', 0}), "",
          Bytes({'e', 0, 'n', 0, 'd', 0, '.', 0})},
         Bytes({'\n', 0}),
         Bytes({'\r', 0, '\n', 0}),
         Bytes({'\r', 0})},
        {TextEncoding::Utf16Be,
         "\xFE\xFF",
         {Bytes({0, 'u', 0, 'n', 0, 'i', 0, 't', 0, ' ', 0, 'C', 0, 'a', 0, 'f', 0, 0xE9, 0, ';'}),
          Bytes({0, '{', 0, ' ', 0x20, 0xAC, 0, ' ', 0, 0xBD, 0, ' ', 0, '}'}), "",
          Bytes({0, 'e', 0, 'n', 0, 'd', 0, '.'})},
         Bytes({0, '\n'}),
         Bytes({0, '\r', 0, '\n'}),
         Bytes({0, '\r'})},
    };
    return samples;
}

// Every encoding with every line break, with and without a break after the
// last line: read, then written back in the format read, the file is the
// same byte for byte.
TEST(TextFormat, AFileIsWrittenBackByteForByteAsItWasRead) {
    const std::string text = "unit Caf\xC3\xA9;\n{ \xE2\x82\xAC \xC2\xBD }\n\nend.";
    for (const EncodedSample& sample : Samples()) {
        for (LineBreak lineBreak : {LineBreak::Lf, LineBreak::CrLf, LineBreak::Cr}) {
            for (bool finalLineBreak : {false, true}) {
                const std::string& brk = lineBreak == LineBreak::Lf     ? sample.lf
                                         : lineBreak == LineBreak::CrLf ? sample.crlf
                                                                        : sample.cr;
                std::string bytes = sample.bom;
                for (std::size_t i = 0; i < sample.lines.size(); ++i) {
                    bytes += sample.lines[i];
                    if (i + 1 < sample.lines.size() || finalLineBreak)
                        bytes += brk;
                }
                SCOPED_TRACE(EncodingName(TextFormat{sample.encoding}) + ", break " +
                             testing::PrintToString(int(lineBreak)) + (finalLineBreak ? ", final break" : ""));

                const DecodedText decoded = DecodeTextAndFormat(bytes);

                EXPECT_EQ(decoded.text, DecodeText(bytes));
                EXPECT_EQ(SplitLines(decoded.text), SplitLines(text));
                EXPECT_EQ(decoded.format, (TextFormat{sample.encoding, lineBreak, finalLineBreak}));
                const EncodedText written = EncodeText(decoded.text, decoded.format);
                EXPECT_FALSE(written.unencodable);
                EXPECT_EQ(written.bytes, bytes);
                // The window's editor gives its lines with LF, the last one too.
                EXPECT_EQ(EncodeText(text + "\n", decoded.format).bytes, bytes);
            }
        }
    }
}

// The first line break found decides; a file without one, or an empty one,
// is written as a new document is.
TEST(TextFormat, TheFirstLineBreakAndTheLastLineDecide) {
    struct Case {
        std::string bytes;
        TextFormat format;
        std::string writtenBack;
    };
    const Case cases[] = {
        {"a\nb\r\nc\rd", {TextEncoding::Utf8, LineBreak::Lf, false}, "a\nb\nc\nd"},
        {"a\r\r\nb\n", {TextEncoding::Utf8, LineBreak::Cr, true}, "a\r\rb\r"},
        {"a\r", {TextEncoding::Utf8, LineBreak::Cr, true}, "a\r"},
        {"unit A;", {TextEncoding::Utf8, LineBreak::CrLf, false}, "unit A;"},
        {"", {TextEncoding::Utf8, LineBreak::CrLf, true}, ""},
        {"\xEF\xBB\xBF", {TextEncoding::Utf8WithBom, LineBreak::CrLf, true}, "\xEF\xBB\xBF"},
        {"\xFF\xFE", {TextEncoding::Utf16Le, LineBreak::CrLf, true}, "\xFF\xFE"},
        // A byte-order mark before bytes that are no UTF-8 is no text either:
        // the rest is Windows-1252, written back without the mark.
        {"\xEF\xBB\xBF"
         "caf\xE9\n",
         {TextEncoding::Windows1252, LineBreak::Lf, true},
         "caf\xE9\n"},
        // The text ends at a NUL: what stands before it decides.
        {std::string("a\rb\0\n", 5), {TextEncoding::Utf8, LineBreak::Cr, false}, "a\rb"},
        {std::string("a\0\r\n\xE9", 5), {TextEncoding::Utf8, LineBreak::CrLf, false}, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const DecodedText decoded = DecodeTextAndFormat(c.bytes);
        EXPECT_EQ(decoded.format, c.format);
        EXPECT_EQ(EncodeText(TextBeforeNul(decoded.text), decoded.format).bytes, c.writtenBack);
    }
}

TEST(TextFormat, ANewDocumentIsUtf8WithCrLfAfterEveryLine) {
    EXPECT_EQ(EncodeText("unit A;\nend.", TextFormat{}).bytes, "unit A;\r\nend.\r\n");
}

// Windows-1252 holds the € and the characters of its own; an arrow or a
// character past U+FFFF is reported with its line, and nothing is written.
// The UTF encodings hold every character.
TEST(TextFormat, ACharacterTheEncodingCannotHoldIsReported) {
    struct Case {
        std::string text;
        TextEncoding encoding;
        std::string bytes;
        char32_t unencodable;
        std::size_t line;
    };
    const Case cases[] = {
        {"\xE2\x82\xAC \xC5\x93 \xC2\xA0\xC3\xBF\xC2\x81", TextEncoding::Windows1252, "\x80 \x9C \xA0\xFF\x81\r\n", 0,
         0},
        {"a\nb\n\xE2\x86\x92 c", TextEncoding::Windows1252, "", 0x2192, 3},
        {"a\r\n\xF0\x9F\x98\x80", TextEncoding::Windows1252, "", 0x1F600, 2},
        {"\xC4\x80", TextEncoding::Windows1252, "", 0x100, 1},
        {"\xE2\x86\x92", TextEncoding::Utf8, "\xE2\x86\x92\r\n", 0, 0},
        {"\xF0\x9F\x98\x80", TextEncoding::Utf16Le, Bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE, '\r', 0, '\n', 0}), 0,
         0},
        {"\xF0\x9F\x98\x80", TextEncoding::Utf16Be, Bytes({0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00, 0, '\r', 0, '\n'}), 0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " in " + EncodingName(TextFormat{c.encoding}));
        const EncodedText encoded = EncodeText(c.text, TextFormat{c.encoding, LineBreak::CrLf, true});
        EXPECT_EQ(encoded.bytes, c.bytes);
        if (c.unencodable == 0) {
            EXPECT_FALSE(encoded.unencodable);
        } else {
            ASSERT_TRUE(encoded.unencodable);
            EXPECT_EQ(encoded.unencodable->character, c.unencodable);
            EXPECT_EQ(encoded.unencodable->line, c.line);
        }
    }
}

// An encoding the core does not know is written by the encoder given, a line
// or a line break at a time, so that a character it refuses has its line.
TEST(TextFormat, ANamedEncodingIsWrittenByTheEncoderGiven) {
    std::vector<std::string> pieces;
    const NamedEncoder upper = [&pieces](std::string_view utf8, std::string& out, char32_t& unencodable) {
        pieces.emplace_back(utf8);
        for (const char c : utf8) {
            if (c == 'x') {
                unencodable = U'x';
                return false;
            }
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return true;
    };
    const TextFormat format{TextEncoding::Named, LineBreak::Cr, false, "UPPER"};
    EXPECT_EQ(EncodingName(format), "UPPER");

    EXPECT_EQ(EncodeText("ab\ncd\n", format, upper).bytes, "AB\rCD");
    EXPECT_EQ(pieces, (std::vector<std::string>{"ab", "\r", "cd"}));

    const EncodedText refused = EncodeText("ab\r\ncd\nexit", format, upper);
    EXPECT_EQ(refused.bytes, "");
    ASSERT_TRUE(refused.unencodable);
    EXPECT_EQ(refused.unencodable->character, U'x');
    EXPECT_EQ(refused.unencodable->line, 3u);
}

}  // namespace
}  // namespace veltrano
