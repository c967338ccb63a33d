// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/rich_text_snapshot.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "qt_print.h"

namespace veltrano {

// GoogleTest finds this printer through argument-dependent lookup because it sits in the run's own
// namespace, so a failing comparison of marks shows each run as a half-open range such as [21, 24)
// rather than raw bytes.
void PrintTo(const TextRun& run, std::ostream* out) { *out << "[" << run.start << ", " << run.end << ")"; }

namespace {

// Writes the text and marks as RTF and reads them back; both the text and every run must come out
// unchanged, so any loss in either direction fails here.
void ExpectSameAfterRoundTrip(const std::string& text, const TextRuns& marks) {
    const MarkedText copy = RichTextToText(TextToRichText(text, marks));
    EXPECT_EQ(copy.text, text);
    EXPECT_EQ(copy.marks, marks);
}

TEST(RichTextSnapshot, TextAndMarksComeBack) {
    const std::string texts[] = {
        "",
        "x",
        "unit Unit1;\n\ninterface\n",
        "braces {like} this and back\\slashes\\ and \\par that is no command",
        "accents: \xC3\xA9 \xC3\xBC \xC3\x9F \xC2\xAB marked \xC2\xBB \xE2\x82\xAC \xE6\xBC\xA2 and \xF0\x9F\x98\x80 outside the BMP",
        // A line separator is a character of its line.
        "tab\there, a soft\xE2\x80\xA8"
        "character, a no-break\xC2\xA0space",
        "  leading blanks\n\ttab first\n   ",
        "controls \x01\x1F kept",
    };
    for (const std::string& text : texts) {
        // Names the text in a failure message, since one loop covers every sample.
        SCOPED_TRACE(text);
        ExpectSameAfterRoundTrip(text, {});
        // Only texts longer than four bytes get the runs [1, 3) and [size-2, size); with 5 bytes
        // the second run is [3, 5), so the runs never overlap.
        if (text.size() > 4)
            ExpectSameAfterRoundTrip(text, {{1, 3}, {text.size() - 2, text.size()}});
    }
}

// The file is what the editor wrote before for the same text and marks: one
// \par per line break, a colour switch only in front of text.
TEST(RichTextSnapshot, WritesPlainRtf) {
    // Each body is everything between the colour table and the closing brace; the header is the
    // same for every case.
    const struct {
        std::string text;
        TextRuns marks;
        QByteArray body;
    } cases[] = {
        {"a{b}\\c \xC3\xA9\nline two", {{0, 1}}, "\\cf1 a\\cf0 \\{b\\}\\\\c \\u233?\\par\r\nline two"},
        {"begin\n  Writeln('Hi');\nend.",
         {{2, 15}, {23, 26}},
         "be\\cf1 gin\\par\r\n  Writeln\\cf0 ('Hi');\\par\r\n\\cf1 end\\cf0 ."},
        {"x\n\ny", {{0, 4}}, "\\cf1 x\\par\r\n\\par\r\ny"},
        {"\xF0\x9F\x98\x80", {}, "\\u-10179?\\u-8704?"},
    };
    for (const auto& c : cases) {
        const QByteArray rtf = TextToRichText(c.text, c.marks);
        // With no marks the colour table holds only the default entry; any mark adds one red
        // entry, which \cf1 selects.
        const QByteArray colours = c.marks.empty() ? "{\\colortbl;}" : "{\\colortbl;\\red255\\green0\\blue0;}";
        EXPECT_EQ(rtf, "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n" + colours +
                           "\r\n" + c.body + "}\r\n");
        ExpectSameAfterRoundTrip(c.text, c.marks);
    }
}

TEST(RichTextSnapshot, OtherWritersRtfIsRead) {
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
        "{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}"
        "{\\*\\generator Some Writer 1.0;}{\\info{\\title skipped}}"
        "\\viewkind4\\uc1\\pard\\f0\\fs20 plain \\cf1 blue\\cf0  caf\\'e9 \\'80 "
        "{\\cf2 red} \\uc2\\u8364\\'80\\'80 euro\\line soft\\par\r\n"
        "{\\pict\\wmetafile8 0102}after picture\\par\r\n}";
    const MarkedText read = RichTextToText(rtf);
    // In bytes: "plain blue caf" is 14, é adds 2, a space, € adds 3, and another space puts "red"
    // at 21 to 24; the blue text is coloured but is no mark.
    EXPECT_EQ(read.text, "plain blue caf\xC3\xA9 \xE2\x82\xAC red \xE2\x82\xAC euro\nsoft\nafter picture\n");
    // Only red is a mark.
    EXPECT_EQ(read.marks, (TextRuns{{21, 24}}));
}

// Bytes that do not start as RTF load as plain text. Any CR LF, lone CR or LF becomes "\n", and
// "{\rtf1" later in the text stays text.
TEST(RichTextSnapshot, TextThatIsNotRtfLoadsAsPlainText) {
    const struct {
        QByteArray bytes;
        std::string text;
    } cases[] = {
        {"", ""},
        {"one\r\ntwo\rthree\nfour\r\n", "one\ntwo\nthree\nfour\n"},
        {"caf\xC3\xA9 {\\rtf1 later}", "caf\xC3\xA9 {\\rtf1 later}"},
        {"caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},  // not UTF-8: Windows-1252
    };
    for (const auto& c : cases) {
        const MarkedText read = RichTextToText(c.bytes);
        EXPECT_EQ(read.text, c.text);
        EXPECT_TRUE(read.marks.empty());
    }
}

// A missing file loads as no value, and saving into a folder that does not exist reports false
// rather than creating it.
TEST(RichTextSnapshot, FilesRoundTripAndReportFailures) {
    QTemporaryDir folder;
    const QString path = folder.filePath("lines.tmp");
    ASSERT_TRUE(SaveRichTextFile("program P;\nbegin end.", {{8, 9}}, path));
    const std::optional<MarkedText> copy = LoadRichTextFile(path);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text, "program P;\nbegin end.");
    EXPECT_EQ(copy->marks, (TextRuns{{8, 9}}));

    EXPECT_FALSE(LoadRichTextFile(folder.filePath("missing.tmp")));
    EXPECT_FALSE(SaveRichTextFile("x", {}, folder.filePath("no/such/folder/lines.tmp")));
}

// 100000 lines with a mark on every 97th line, starting after its two leading blanks, cover the
// size of real documents.
TEST(RichTextSnapshot, LargeDocumentRoundTrip) {
    std::string text;
    TextRuns marks;
    for (int i = 0; i < 100000; ++i) {
        if (i % 97 == 0)
            marks.push_back({text.size() + 2, text.size() + 8});
        text += "  Line" + std::to_string(i) + " := 'value'; { comment }\n";
    }
    ExpectSameAfterRoundTrip(text, marks);
}

}  // namespace
}  // namespace veltrano
