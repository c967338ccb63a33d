// SPDX-License-Identifier: GPL-3.0-or-later
// Pages by the Pascal rules: each kind's look in each style, with marks,
// numbers, tabs and a document converted in blocks.
#include "convert/pascal_page.h"

#include <gtest/gtest.h>

#include "convert/line_styles.h"
#include "convert/page_builder.h"

namespace veltrano {
namespace {

using Lines = std::vector<std::string_view>;

// Appends every line in one call from a fresh StyleState, so this is the whole-document reading
// the block test compares against; the default marks are an empty MarkTexts.
std::string Lines_(const Lines& lines, const PageOptions& options, const Marks& marks = MarkTexts{}) {
    StyleState state;
    std::string page;
    EXPECT_TRUE(AppendPageLines(lines, options, marks, state, page));
    return page;
}

struct PageCase {
    Lines lines;
    PageOptions options;
    // Each range is start line, start column, end line, end column, end excluded: {0, 6, 1, 1}
    // covers "{ a" from the brace at column 6 and the "b" at column 0 of the next line.
    MarkRanges marks;
    std::string page;
};

// Modern and Inline pages end lines with \n, and Classic pages with \r\n. In the Classic case "9"
// is padded to six columns, the first tab adds four blanks, and "begin" ends at column 9, so the
// second tab adds three to reach column 12.
const PageCase kCases[] = {
    {{"x := 'a' + #13 + $FF; {$R+} // c"},
     {.style = PageStyle::Modern, .rules = ColouringRules::Pascal},
     {},
     "<span id=\"L0\">x := <span class=\"s\">'a'</span> + <span class=\"s\">#13</span> + <span "
     "class=\"num\">$FF</span>; <span class=\"d\">{$R+}</span> <span class=\"c\">// c</span></span>\n"},
    // A mark over two lines, into a comment: the comment stays one, marked where the mark is.
    {{"begin { a", "b } x < y & z"},
     {.numbering = true, .firstNumber = 1, .style = PageStyle::Modern, .rules = ColouringRules::Pascal},
     {{0, 6, 1, 1}},
     "<span id=\"L1\"><a href=\"#L1\" data-n=\"1\"></a><span class=\"k\">begin</span> <span class=\"c m\">{ "
     "a</span></span>\n<span id=\"L2\"><a href=\"#L2\" data-n=\"2\"></a><span class=\"c m\">b</span><span "
     "class=\"c\"> }</span> x &lt; y &amp; z</span>\n"},
    {{"if «a» then { c }"},
     {.numbering = true, .style = PageStyle::Inline, .rules = ColouringRules::Pascal},
     {},
     "<span id=\"L0\"><a href=\"#L0\" style=\"display: inline-block; min-width: 6ch; margin: 0 1ch 0 -7ch; "
     "color: gray; text-decoration: none; user-select: none; -webkit-user-select: none;\">0</a><span "
     "style=\"font-weight: bold;\">if</span> <span style=\"color: red;\">a</span> <span style=\"font-weight: "
     "bold;\">then</span> <span style=\"font-style: italic; color: navy;\">{ c }</span></span>\n"},
    // The inline page in the dark scheme's colours, with the anchor prefix asked for.
    {{"s := '{' + #10; {$I+} (* c *) 7"},
     {.style = PageStyle::Inline,
      .anchorPrefix = "p",
      .colorScheme = ColorScheme::Dark,
      .rules = ColouringRules::Pascal},
     {},
     "<span id=\"p0\">s := <span style=\"color: #8fd19e;\">'{'</span> + <span style=\"color: #8fd19e;\">#10</span>; "
     "<span style=\"color: #c8a2e8;\">{$I+}</span> <span style=\"font-style: italic; color: #8fb0ff;\">(* c "
     "*)</span> <span style=\"color: #e8a867;\">7</span></span>\n"},
    // The classic page by the Pascal rules: its tags, its numbers, its tabs as blanks.
    {{"\tbegin\t'{'", "end"},
     {.numbering = true, .firstNumber = 9, .tabWidth = 4, .rules = ColouringRules::Pascal},
     {{1, 0, 1, 3}},
     "9         <b>begin</b>   '{'\r\n10    <font color=\"red\"><b>end</b></font>\r\n"},
};

TEST(PascalPage, EachKindHasItsLookInEachStyle) {
    for (const PageCase& c : kCases) {
        EXPECT_EQ(Lines_(c.lines, c.options, c.marks), c.page) << c.lines.front();
    }
}

// Two lines at a time, sharing one StyleState, must give the same page as one call. The lines are
// chosen so that the comment opened at index 1, the ''' string opened at index 3 and the mark
// opened by « at index 9 each run past the end of a block.
TEST(PascalPage, BlocksGiveTheWholePage) {
    const Lines lines = {"{$mode delphi}", "{ a {", "} begin", "s := '''", "  x", "  ''';", "asm", "and", "end", "«if",
                         "then»",          "x"};
    for (const PageStyle style : {PageStyle::Classic, PageStyle::Modern, PageStyle::Inline}) {
        const PageOptions options{.numbering = true, .firstNumber = 1, .style = style, .rules = ColouringRules::Pascal};
        std::string blocks;
        StyleState state;
        PageOptions block = options;
        // Stepping by two needs an even count, and the twelve lines make each part exactly two.
        for (std::size_t at = 0; at < lines.size(); at += 2) {
            const Lines part(lines.begin() + std::ptrdiff_t(at), lines.begin() + std::ptrdiff_t(at + 2));
            ASSERT_TRUE(AppendPageLines(part, block, MarkTexts{}, state, blocks));
            // Advancing firstLineIndex makes anchors and numbers continue from the previous block
            // instead of starting again.
            block.firstLineIndex += std::int32_t(part.size());
        }
        EXPECT_EQ(blocks, Lines_(lines, options));
    }
}

// Runs strips the « » marks, so text() is the line without them. It splits that line into five
// runs: the marked "x", " := ", the number "1", "; " and the unclosed "{ a", which leaves the scan
// open on a brace.
TEST(PascalPage, RunsSayEachCharactersKindAndMark) {
    PascalLineWriter writer;
    PascalLook look;
    const auto& runs = writer.Runs("«x» := 1; { a", look);
    EXPECT_EQ(writer.text(), "x := 1; { a");
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_TRUE(runs[0].marked);
    EXPECT_FALSE(runs[1].marked);
    EXPECT_EQ(runs[2].kind, TokenKind::Number);
    EXPECT_EQ(runs[4].kind, TokenKind::Comment);
    EXPECT_EQ(look.scan.open, PascalState::Open::Brace);
}

// Ranges are character columns, not bytes, and the marks take no column. The string '\xC3\xA9'
// ends at 8 rather than 9, and the marked "if" spans 10 to 12. Unstyled text gets no range.
TEST(PascalPage, EditorLooksCountCharactersAndCarryTheState) {
    LineStyler styler;
    styler.SetRules(ColouringRules::Pascal);
    StyleState state;
    const LineStyles first = styler.Styles("s := '\xC3\xA9'; «if» $1 {$R+} { a", state);
    const LineStyles expected = {
        {5, 8, {.colour = StyleColour::String}},
        {10, 12, {.bold = true, .colour = StyleColour::Red}},
        {13, 15, {.colour = StyleColour::Number}},
        {16, 21, {.colour = StyleColour::Directive}},
        {22, 25, {.italic = true, .colour = StyleColour::Navy}},
    };
    EXPECT_EQ(first, expected);
    // The state left by the unclosed "{ a" makes "b }" a comment on the next line, and "end" after
    // it is bold with no colour.
    EXPECT_EQ(styler.Styles("b } end", state),
              (LineStyles{{0, 3, {false, true, StyleColour::Navy}}, {4, 7, {true, false, StyleColour::Plain}}}));
}

}  // namespace
}  // namespace veltrano
