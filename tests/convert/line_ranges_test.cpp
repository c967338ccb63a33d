// SPDX-License-Identifier: GPL-3.0-or-later
// Lines named by number: the ranges a user writes, the markers that mark
// them whole, and a part of a page that looks as it does in the whole.
#include "convert/line_ranges.h"

#include <gtest/gtest.h>

#include "convert/page_part.h"

namespace veltrano {
namespace {

using Lines = std::vector<std::string_view>;
using Ranges = std::vector<LineNumberRange>;

TEST(LineRanges, WrittenAsUsersWriteThem) {
    const struct {
        std::string_view text;
        std::optional<Ranges> ranges;
    } cases[] = {
        {"12", Ranges{{12, 12}}},
        {"3-5,12", Ranges{{3, 5}, {12, 12}}},
        {" 3 - 5 , 7", std::nullopt},  // blanks only around the commas' parts
        {"3-5, 7 ", Ranges{{3, 5}, {7, 7}}},
        {"7-", Ranges{{7, kLastLine}}},
        {"0", Ranges{{0, 0}}},
        {"5-3", std::nullopt},
        {"", std::nullopt},
        {"3,", std::nullopt},
        {"-3", std::nullopt},
        {"a", std::nullopt},
        {"1-2-3", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(ParseLineRanges(c.text), c.ranges);
    }
    EXPECT_EQ(ParseLineRange("4-9"), (LineNumberRange{4, 9}));
    EXPECT_EQ(ParseLineRange("4,9"), std::nullopt);
}

TEST(LineRanges, MarkersMarkWholeLinesByTheirNumbers) {
    const Lines lines = {"ab", "", "cde", "f", "gh"};
    const struct {
        Ranges ranges;
        std::int64_t firstNumber;
        std::vector<MarkerRun> runs;
    } cases[] = {
        {{{1, 1}}, 0, {}},                            // an empty line alone: nothing to mark
        {{{2, 3}}, 1, {{1, 0, 0, 1}, {2, 3, 1, 0}}},  // numbered from 1
        {{{4, 4}, {0, 1}, {1, 2}}, 0, {{0, 0, 0, 1}, {2, 3, 1, 0}, {4, 0, 0, 1}, {4, 2, 1, 0}}},  // joined, in order
        {{{2, 2}, {3, 3}}, 0, {{2, 0, 0, 1}, {3, 1, 1, 0}}},                                      // touching: one
        {{{3, kLastLine}}, 0, {{3, 0, 0, 1}, {4, 2, 1, 0}}},
        {{{4, 9}}, 0, {{4, 0, 0, 1}, {4, 2, 1, 0}}},  // cut at the last line
        {{{5, 9}}, 0, {}},                            // none there
        {{{0, 0}}, 1, {}},                            // before the first number
    };
    for (const auto& c : cases) {
        std::vector<MarkerRun> markers;
        AddLineMarkers(lines, c.ranges, c.firstNumber, markers);
        const std::vector<MarkerRun> runs = CollectMarkerRuns(markers);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(runs[i].line, c.runs[i].line);
            EXPECT_EQ(runs[i].offset, c.runs[i].offset);
            EXPECT_EQ(runs[i].closes, c.runs[i].closes);
            EXPECT_EQ(runs[i].opens, c.runs[i].opens);
        }
    }
}

// A part's lines are those of the whole page, in every style: a comment
// open before it stays open, the numbers go on.
TEST(LineRanges, PartOfPageLooksAsInTheWhole) {
    const Lines lines = {"{ open", "begin }", "begin", "end"};
    for (const PageStyle style : {PageStyle::Classic, PageStyle::Modern, PageStyle::Inline}) {
        SCOPED_TRACE(int(style));
        const PageOptions options{.numbering = true, .firstNumber = 1, .style = style};
        std::string whole;
        StyleState state;
        AppendPageLines(lines, options, MarkTexts{}, state, whole);
        std::string part;
        AppendPartOfPage(std::span(lines).first(3), 1, options, MarkTexts{}, part);
        const std::string_view lineBreak = PageLineBreak(options);
        std::size_t from = whole.find(lineBreak) + lineBreak.size();
        std::size_t to = whole.rfind(lineBreak, whole.size() - lineBreak.size() - 1) + lineBreak.size();
        if (style == PageStyle::Classic)
            EXPECT_EQ(part, "<font color=\"navy\"><i>" + whole.substr(from, to - from));
        else
            EXPECT_EQ(part, whole.substr(from, to - from));
    }
}

}  // namespace
}  // namespace veltrano
