// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/page_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <tuple>

#include "convert/converter.h"
#include "convert/document_text.h"
#include "convert/markers.h"

namespace veltrano {
namespace {

using Lines = std::vector<std::string_view>;

const std::string kRed = "<font color=\"red\">";
const std::string kEnd = "</font>";

std::string Body(const Lines& lines, const Marks& marks, PageOptions options = {}) {
    CommentState state;
    std::string page;
    EXPECT_TRUE(AppendPageLines(lines, options, marks, state, page));
    return page;
}

// The page body the way the rules build it: the lines' text, markers put in
// one mark after the other, split into lines again, each line highlighted.
std::string BodyStepByStep(const Lines& lines, const MarkTexts& marks, bool numbering) {
    std::vector<std::string> copy(lines.begin(), lines.end());
    CommentState state;
    LineHighlighter highlighter;
    std::string page;
    std::int64_t index = 0;
    for (const std::string& line : SplitLines(InsertMarkers(JoinLines(copy), marks))) {
        highlighter.AppendMarkup(line, index++, numbering, state, page);
        page += "\r\n";
    }
    return page;
}

TEST(PageLines, RangesPutRedAroundTheirPlaces) {
    struct Case {
        const char* what;
        Lines lines;
        MarkRanges ranges;
        std::string body;
    };
    const Case cases[] = {
        {"one line", {"x := Foo;"}, {{0, 5, 0, 8}}, "x := " + kRed + "Foo" + kEnd + ";\r\n"},
        {"over lines: « on the first, » on the last",
         {"a x", "b y", "c"},
         {{0, 2, 2, 0}},
         "a " + kRed + "x\r\nb y\r\n" + kEnd + "c\r\n"},
        {"columns count characters, not bytes",
         {"\xC3\xA9 := '\xE2\x82\xAC' + x"},
         {{0, 5, 0, 8}},
         "\xC3\xA9 := " + kRed + "'\xE2\x82\xAC'" + kEnd + " + x\r\n"},
        {"two on one line, and one at its very end",
         {"if a then b", "c"},
         {{0, 3, 0, 4}, {0, 10, 0, 11}, {1, 0, 1, 1}},
         "<b>if</b> " + kRed + "a" + kEnd + " <b>then</b> " + kRed + "b" + kEnd + "\r\n" + kRed + "c" + kEnd + "\r\n"},
        {"where two meet, the first closes before the second opens",
         {"ab"},
         {{0, 0, 0, 1}, {0, 1, 0, 2}},
         kRed + "a" + kEnd + kRed + "b" + kEnd + "\r\n"},
        {"a column past the line's end is its end",
         {"a x", "b"},
         {{0, 2, 0, 99}},
         "a " + kRed + "x" + kEnd + "\r\nb\r\n"},
        {"a range ending at a line's end", {"a x", "b"}, {{0, 0, 0, 3}}, kRed + "a x" + kEnd + "\r\nb\r\n"},
        {"empty, inverted and missing lines mark nothing",
         {"a x"},
         {{0, 1, 0, 1}, {0, 2, 0, 1}, {1, 0, 1, 1}, {0, 0, 5, 0}},
         "a x\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Body(c.lines, c.ranges), c.body) << c.what;
}

TEST(PageLines, PlaceAndTextOfTheSamePassageGiveTheSamePage) {
    const Lines lines = {
        "unit \xC3\x9C"
        "ber;",
        "{ x } begin Foo := 1;", "  Foo := 2; end."};
    EXPECT_EQ(Body(lines, MarkRanges{{1, 12, 2, 5}}), Body(lines, MarkTexts{"Foo := 1;\r\n  Foo"}));
    EXPECT_EQ(Body(lines, MarkRanges{{0, 5, 0, 9}}), Body(lines, MarkTexts{"\xC3\x9C"
                                                                           "ber"}));
}

TEST(PageLines, DocumentHoldingItsOwnMarkersUsesNoMarks) {
    for (const Lines& lines : {Lines{"\xC2\xAB"
                                     "a\xC2\xBB Foo"},
                               Lines{"Foo", "x\xC2\xBB"}, Lines{"\xC2\xAB", "Foo"}}) {
        const std::string plain = Body(lines, MarkTexts{});
        EXPECT_EQ(Body(lines, MarkTexts{"Foo"}), plain) << lines[0];
        EXPECT_EQ(Body(lines, MarkRanges{{0, 0, 1, 1}}), plain) << lines[0];
    }
    EXPECT_EQ(Body({"\xC2\xAB"
                    "a\xC2\xBB Foo"},
                   MarkTexts{"Foo"}),
              kRed + "a" + kEnd + " Foo\r\n");
}

// A text that ends with CR or begins with LF puts a marker inside a line
// break; split again, the text has a line more there, and the numbers follow.
TEST(PageLines, MarkerInsideALineBreakStandsOnALineOfItsOwn) {
    const Lines lines = {"ab", "cd"};
    EXPECT_EQ(Body(lines, MarkTexts{"b\r", "\nc"}, {.numbering = true}),
              "0     a" + kRed + "b\r\n1     " + kEnd + kRed + "\r\n2     c" + kEnd + "d\r\n");
    EXPECT_EQ(Body(lines, MarkTexts{"cd\r\n"}), "ab\r\n" + kRed + "cd\r\n" + kEnd + "\r\n");
}

TEST(PageLines, TextMarksAgreeWithTheStepsOneByOne) {
    static const char* const kPieces[] = {
        "begin", "end", "Foo", "foo",      " ",        "  ",       ":=",           ";",        "'", "{", "}",
        "(*",    "*)",  "//",  "\xC3\xA9", "\xC3\xAB", "\xC5\xBB", "\xE2\x82\xAC", "\xC2\xBD", "x", "<", "&",
    };
    std::mt19937 rng(1213);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    for (int doc = 0; doc < 300; ++doc) {
        std::vector<std::string> owned(rng() % 6);
        for (auto& line : owned)
            for (int n = rng() % 8; n > 0; --n)
                line += kPieces[piece(rng)];
        const std::string text = JoinLines(owned);
        // Passages of the text cut anywhere, even inside a character or a
        // line break; now and then one that repeats, holds a marker or
        // never occurs.
        MarkTexts marks;
        for (int n = rng() % 5; n > 0; --n) {
            switch (rng() % 6) {
                case 0:
                    marks.push_back(marks.empty() ? "" : marks[rng() % marks.size()]);
                    break;
                case 1:
                    marks.push_back(
                        "\xC2\xAB"
                        "Foo");
                    break;
                case 2:
                    marks.push_back("zzz");
                    break;
                default:
                    if (text.empty())
                        break;
                    const std::size_t from = rng() % text.size();
                    marks.push_back(text.substr(from, 1 + rng() % 12));
            }
        }
        const Lines lines(owned.begin(), owned.end());
        const bool numbering = doc % 2 == 0;
        ASSERT_EQ(Body(lines, marks, {.numbering = numbering}), BodyStepByStep(lines, marks, numbering))
            << testing::PrintToString(text) << " marks " << testing::PrintToString(marks);
    }
}

// Many long passages of a document that repeats itself: marks that share
// their first bytes, run over many lines, and find an earlier marker inside
// their first occurrence, so that a later one counts.
TEST(PageLines, ManyLongTextMarksAgreeWithTheStepsOneByOne) {
    const char* const kLines[] = {
        "unit Many;", "{ begin end }", "begin", "  x := 'abc' + \xC3\xA9;", "  if a < b then x := y; // end",
        "end;",       "(* c *) begin", ""};
    std::mt19937 rng(77);
    for (int doc = 0; doc < 6; ++doc) {
        std::vector<std::string> owned;
        for (int i = 0; i < 60; ++i)
            owned.push_back(kLines[rng() % std::size(kLines)]);
        const std::string text = JoinLines(owned);
        MarkTexts marks;
        for (int n = 0; n < 1000; ++n) {
            const std::size_t from = rng() % text.size();
            marks.push_back(text.substr(from, 1 + rng() % (n % 2 ? 200 : 20)));
        }
        const Lines lines(owned.begin(), owned.end());
        ASSERT_EQ(Body(lines, marks), BodyStepByStep(lines, marks, false)) << "document " << doc;
    }
}

// A text of over a megabyte is sought in two parts, each running on past
// its end: the runs must be those one pass finds, for marks that occur on
// both sides of the middle, across it, only behind it, and many times.
TEST(MarkerRuns, LongTextInTwoPartsAsInOne) {
    const char* const kLines[] = {"begin", "  x := y + 1;", "end;", "{ c }", "if a then b", ""};
    std::mt19937 rng(23);
    std::vector<std::string> owned;
    std::size_t size = 0;
    while (size < (3u << 20) / 2) {
        owned.push_back(kLines[rng() % std::size(kLines)] + std::to_string(rng() % 1000));
        size += owned.back().size() + 2;
    }
    owned[owned.size() / 2 + 1] = "only behind the middle";
    const std::string text = JoinLines(owned);
    MarkTexts marks = {"only behind the middle", "end;4", text.substr(size / 2 - 20, 40), "begin1\r\n"};
    for (int n = 0; n < 300; ++n)
        marks.push_back(text.substr(rng() % text.size(), 2 + rng() % 30));
    const Lines lines(owned.begin(), owned.end());
    std::vector<MarkerRun> inOne, inTwo;
    ASSERT_TRUE(FindMarkerRuns(lines, marks, inOne));
    int parts = 0;
    // The second part first: nothing may depend on their order.
    const RunBoth both = [&](const std::function<void()>& first, const std::function<void()>& second) {
        second();
        first();
        parts += 2;
    };
    ASSERT_TRUE(FindMarkerRuns(lines, marks, inTwo, both));
    EXPECT_GE(parts, 2);
    ASSERT_EQ(inTwo.size(), inOne.size());
    for (std::size_t k = 0; k < inOne.size(); ++k) {
        EXPECT_EQ(std::tie(inTwo[k].line, inTwo[k].offset, inTwo[k].closes, inTwo[k].opens),
                  std::tie(inOne[k].line, inOne[k].offset, inOne[k].closes, inOne[k].opens))
            << "run " << k;
    }
}

// A document of a few letters over and over, and many marks of it: most
// marks find earlier markers inside hundreds of their occurrences, so their
// later occurrences are sought again, several times over, while the marks
// after them wait.
TEST(PageLines, MarksFarFromTheirFirstOccurrenceAgreeWithTheStepsOneByOne) {
    std::mt19937 rng(5);
    for (int doc = 0; doc < 4; ++doc) {
        std::vector<std::string> owned(400);
        for (auto& line : owned)
            for (int n = 1 + rng() % 12; n > 0; --n)
                line += "ab "[rng() % 3];
        const std::string text = JoinLines(owned);
        MarkTexts marks;
        for (int n = 0; n < 3000; ++n) {
            const std::size_t from = rng() % text.size();
            marks.push_back(text.substr(from, 2 + rng() % (doc + 5)));
        }
        const Lines lines(owned.begin(), owned.end());
        ASSERT_EQ(Body(lines, marks), BodyStepByStep(lines, marks, false)) << "document " << doc;
    }
}

TEST(PageLines, ProgressIsToldBeforeEachLineAndCanStopTheRun) {
    const Lines lines = {"begin", "a", "b", "c", "end"};
    std::vector<std::pair<std::size_t, std::size_t>> told;
    CommentState state;
    std::string page;
    const bool finished =
        BuildPage(lines, "t.pas", {}, MarkTexts{}, state, page, [&](std::size_t done, std::size_t total) {
            told.emplace_back(done, total);
            return done < 2;
        });
    EXPECT_FALSE(finished);
    EXPECT_EQ((std::vector<std::pair<std::size_t, std::size_t>>{{0, 5}, {1, 5}, {2, 5}}), told);
    EXPECT_TRUE(page.ends_with("<pre>\r\n<b>begin</b>\r\na\r\n")) << page;

    // The line a marker adds is counted too.
    told.clear();
    page.clear();
    EXPECT_TRUE(
        AppendPageLines(Lines{"ab", "cd"}, {}, MarkTexts{"b\r"}, state, page, [&](std::size_t done, std::size_t total) {
            told.emplace_back(done, total);
            return true;
        }));
    EXPECT_EQ((std::vector<std::pair<std::size_t, std::size_t>>{{0, 3}, {1, 3}, {2, 3}}), told);
}

TEST(PageLines, PartOfADocumentKeepsItsLineNumbers) {
    const Lines lines = {"begin", "x"};
    EXPECT_EQ(Body(lines, MarkTexts{}, {.numbering = true, .firstLineIndex = 41}), "41    <b>begin</b>\r\n42    x\r\n");
    EXPECT_EQ(Body(lines, MarkTexts{}, {.numbering = true, .firstLineIndex = 999999}),
              "999999<b>begin</b>\r\n1000000x\r\n");
    // Past the 32-bit limit the numbers go on rising.
    EXPECT_EQ(Body(lines, MarkTexts{}, {.numbering = true, .firstLineIndex = 2147483647}),
              "2147483647<b>begin</b>\r\n2147483648x\r\n");
}

TEST(Page, FragmentIsTheFontElementWithThePreBlock) {
    CommentState state;
    std::string page;
    ASSERT_TRUE(BuildPage(Lines{"begin", "x < y"}, "ignored.pas", {.fragment = true}, MarkTexts{}, state, page));
    EXPECT_EQ(page,
              "<font size=3pt color=\"black\" face=\"courier new, courier\">\r\n<pre>\r\n"
              "<b>begin</b>\r\nx &lt; y\r\n\r\n</pre>\r\n</font>");
}

TEST(Page, WholePageIsTheConvertedDocumentWithoutItsLastLineBreak) {
    const std::string text = "unit A;\r\n{ open\r\nstill } begin Foo\r\nend.";
    CommentState pageState, documentState;
    std::string page;
    const std::vector<std::string> owned = SplitLines(text);
    ASSERT_TRUE(
        BuildPage(Lines(owned.begin(), owned.end()), "a.pas", {.numbering = true}, MarkTexts{"Foo"}, pageState, page));
    EXPECT_EQ(page + "\r\n",
              ConvertDocument(text, {.numbering = true, .marks = {"Foo"}, .fileName = "a.pas"}, documentState));
}

}  // namespace
}  // namespace veltrano
