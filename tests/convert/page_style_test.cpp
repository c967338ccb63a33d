// SPDX-License-Identifier: GPL-3.0-or-later
// The modern and inline pages: what they are made of, and that they show
// what the classic page shows, line by line, whatever the classic page's
// tags leave open; the classic page's tabs.
#include "convert/page_style.h"

#include <gtest/gtest.h>

#include "convert/page_builder.h"

namespace veltrano {
namespace {

using Lines = std::vector<std::string_view>;

// Builds a whole page with a fresh comment state and no marks, and fails the test if BuildPage
// returns false.
std::string Page(const Lines& lines, PageOptions options, std::string_view title = "a.pas") {
    CommentState state;
    std::string page;
    EXPECT_TRUE(BuildPage(lines, title, options, MarkTexts{}, state, page));
    return page;
}

// Names match exactly and in lower case only. A prefix picks a style when it begins just one name,
// as "in" and "m" do, while a longer word such as "modernist" matches none.
TEST(PageStyle, NamesAndTheirUnambiguousPrefixes) {
    EXPECT_EQ(PageStyleNamed("classic"), PageStyle::Classic);
    EXPECT_EQ(PageStyleNamed("modern"), PageStyle::Modern);
    EXPECT_EQ(PageStyleNamed("in"), PageStyle::Inline);
    EXPECT_EQ(PageStyleNamed("m"), PageStyle::Modern);
    EXPECT_EQ(PageStyleNamed(""), std::nullopt);
    EXPECT_EQ(PageStyleNamed("Modern"), std::nullopt);
    EXPECT_EQ(PageStyleNamed("modernist"), std::nullopt);
}

TEST(PageStyle, ModernPageIsHtml5WithOneStyleSheet) {
    // The title is escaped as text in the page head, so "<a>&.pas" appears as
    // "&lt;a&gt;&amp;.pas".
    const std::string page = Page({"begin"}, {.style = PageStyle::Modern}, "<a>&.pas");
    EXPECT_TRUE(
        page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                         "<title>&lt;a&gt;&amp;.pas</title>\n"
                         "<meta name=\"generator\" content=\"Veltrano " VELTRANO_VERSION "\">\n"))
        << page;
    EXPECT_NE(page.find("<style>"), std::string::npos);
    EXPECT_NE(page.find("@media (prefers-color-scheme: dark)"), std::string::npos);
    // Even without numbering, each line is a span with its L-prefixed id, and a keyword is a span
    // of class k.
    EXPECT_TRUE(
        page.ends_with("<pre class=\"veltrano\">\n<span id=\"L0\"><span class=\"k\">begin</span></span>\n"
                       "</pre>\n</body>\n</html>"))
        << page;
    for (const char* classic : {"<font", "<b>", "<i>", "bgcolor"})
        EXPECT_EQ(page.find(classic), std::string::npos);
}

TEST(PageStyle, InlinePageHasNoStyleSheet) {
    // Line index 0 plus firstNumber 1 gives the id and the number 1. Every look is a style
    // attribute, and the number is a gray link that cannot be selected, pulled left by a negative
    // margin.
    const std::string page = Page({"begin // x"}, {.numbering = true, .firstNumber = 1, .style = PageStyle::Inline});
    EXPECT_EQ(page.find("<style"), std::string::npos);
    EXPECT_EQ(page.find("class="), std::string::npos);
    EXPECT_NE(page.find("<span id=\"L1\"><a href=\"#L1\" style=\"display: inline-block; min-width: 6ch; "
                        "margin: 0 1ch 0 -7ch; color: gray; text-decoration: none; user-select: none; "
                        "-webkit-user-select: none;\">1</a>"
                        "<span style=\"font-weight: bold;\">begin</span> "
                        "<span style=\"font-style: italic; color: navy;\">// x</span></span>\n"),
              std::string::npos)
        << page;
}

TEST(PageStyle, FragmentsInEveryStyle) {
    // A modern fragment starts with its style block and ends with the pre block. An inline
    // fragment is the pre alone, which carries the colours, the font, the padding for the numbers
    // and the tab width.
    EXPECT_TRUE(Page({"x"}, {.fragment = true, .style = PageStyle::Modern}).starts_with("<style>\n"));
    EXPECT_TRUE(Page({"x"}, {.fragment = true, .style = PageStyle::Modern})
                    .ends_with("</style>\n<pre class=\"veltrano\">\n<span id=\"L0\">x</span>\n</pre>"));
    EXPECT_EQ(Page({"x"}, {.numbering = true, .fragment = true, .style = PageStyle::Inline, .tabWidth = 2}),
              "<pre style=\"color: black; background: white; font-family: 'Courier New', Courier, monospace; "
              "padding-left: 7ch; tab-size: 2; -moz-tab-size: 2;\">\n<span id=\"L0\"><a href=\"#L0\" style=\"display: "
              "inline-block; min-width: 6ch; margin: 0 1ch 0 -7ch; color: gray; text-decoration: none; "
              "user-select: none; -webkit-user-select: none;\">0</a>x</span>\n</pre>");
}

// What a publisher chooses: anchors, language, colours and a linked sheet.
TEST(PageStyle, PublishingOptions) {
    // Each case lists texts the page must hold and texts it must not hold.
    const struct {
        PageOptions options;
        std::vector<std::string_view> present;
        std::vector<std::string_view> absent;
    } cases[] = {
        {{.numbering = true, .style = PageStyle::Modern, .anchorPrefix = "ex2-"},
         {"<span id=\"ex2-0\"><a href=\"#ex2-0\" data-n=\"0\"></a>"},
         {"id=\"L0\""}},
        {{.style = PageStyle::Inline, .anchorPrefix = ""}, {"<span id=\"0\">x</span>\n"}, {"href"}},
        {{.style = PageStyle::Modern, .language = "de-CH"}, {"<html lang=\"de-CH\">\n"}, {"lang=\"en\""}},
        {{.style = PageStyle::Modern, .colorScheme = ColorScheme::Light},
         {"pre.veltrano { color: black; background: white;", "body { color: black; background: white; }\n"},
         {"@media", "#1e1e1e"}},
        {{.style = PageStyle::Modern, .colorScheme = ColorScheme::Dark},
         {"pre.veltrano { color: #d4d4d4; background: #1e1e1e;", ".veltrano .c { color: #8fb0ff;",
          "body { color: #d4d4d4; background: #1e1e1e; }\n"},
         {"@media", "navy", "white"}},
        {{.numbering = true, .style = PageStyle::Inline, .colorScheme = ColorScheme::Dark},
         {"<body style=\"color: #d4d4d4; background: #1e1e1e;\">", "color: #858585;",
          "<span style=\"font-weight: bold;\">begin</span>"},
         {"white", "gray"}},
        {{.style = PageStyle::Modern, .styleSheetLink = "a \"b\".css"},
         {"</title>\n", "<link rel=\"stylesheet\" href=\"a &quot;b&quot;.css\">\n</head>\n"},
         {"<style>"}},
        {{.fragment = true, .style = PageStyle::Modern, .styleSheetLink = "a.css"},
         {"<pre class"},
         {"<link", "<style"}},
    };
    // anchorPrefix replaces the L of ids and links, and an empty prefix leaves bare numbers. A
    // fixed colour scheme drops the @media block and the other scheme's colours. A linked sheet,
    // with its quotes escaped, takes the place of the style block, and a fragment holds neither.
    for (const auto& c : cases) {
        // Numbered cases show "begin" so that the keyword's styling can be checked; the others
        // show "x".
        const std::string page = Page({c.options.numbering ? "begin" : "x"}, c.options);
        for (const std::string_view text : c.present)
            EXPECT_NE(page.find(text), std::string::npos) << text << " in\n" << page;
        for (const std::string_view text : c.absent)
            EXPECT_EQ(page.find(text), std::string::npos) << text << " in\n" << page;
        // Modern and inline pages end their lines with LF alone and never hold a CR.
        EXPECT_EQ(page.find('\r'), std::string::npos);
    }
    // The printed sheet is the <style> block's content.
    const PageOptions modern{.style = PageStyle::Modern};
    // ModernStyleSheet must return exactly the style block's text; for a fragment it has no body
    // rule.
    EXPECT_NE(Page({"x"}, modern).find("<style>\n" + ModernStyleSheet(modern) + "</style>\n"), std::string::npos);
    EXPECT_EQ(ModernStyleSheet({.fragment = true}).find("body"), std::string::npos);
    EXPECT_EQ(ColorSchemeNamed("dark"), ColorScheme::Dark);
    EXPECT_EQ(ColorSchemeNamed("d"), std::nullopt);
}

// Each line shows what it shows in the classic page, as a browser reads its
// tags: a comment's font that "{ a {" leaves open goes on over the next line;
// a mark's end tag that closes a comment's font leaves its italics in red.
TEST(PageStyle, LinesLookAsInTheClassicPage) {
    const PageOptions modern{.numbering = true, .style = PageStyle::Modern};
    const std::string page = Page({"{ a { b } begin", "end", "\xC2\xAB(* x\xC2\xBB", "y *) z"}, modern);
    EXPECT_NE(
        page.find(
            "<pre class=\"veltrano numbered\">\n"
            "<span id=\"L0\"><a href=\"#L0\" data-n=\"0\"></a><span class=\"c\">{ a { b } begin</span></span>\n"
            "<span id=\"L1\"><a href=\"#L1\" data-n=\"1\"></a><span class=\"k c\">end</span></span>\n"
            "<span id=\"L2\"><a href=\"#L2\" data-n=\"2\"></a><span class=\"c\">(* x</span></span>\n"
            "<span id=\"L3\"><a href=\"#L3\" data-n=\"3\"></a><span class=\"c m\">y *)</span><span class=\"c\"> z</span></span>\n"),
        std::string::npos)
        << page;
}

// Blocks of lines made one after the other give the page of one call.
TEST(PageStyle, BlocksGiveTheWholePage) {
    // Blocks of three split the «if … then» mark across a block boundary, and whatever the earlier
    // lines leave open reaches the later blocks only through the one state object.
    const Lines lines = {"{ a {", "begin", "} end", "(* x", "*) begin", "«if", "then»", "x"};
    for (const PageStyle style : {PageStyle::Modern, PageStyle::Inline}) {
        const PageOptions options{.numbering = true, .firstNumber = 1, .style = style};
        std::string blocks;
        // The head and the foot are written once, around all the blocks.
        AppendPageHead("a.pas", options, blocks);
        StyleState state;
        PageOptions block = options;
        for (std::size_t at = 0; at < lines.size(); at += 3) {
            const Lines part(lines.begin() + std::ptrdiff_t(at),
                             lines.begin() + std::ptrdiff_t(std::min(at + 3, lines.size())));
            ASSERT_TRUE(AppendPageLines(part, block, MarkTexts{}, state, blocks));
            // Advancing firstLineIndex by each block's size keeps ids and numbers running on as
            // they would in one call.
            block.firstLineIndex += std::int32_t(part.size());
        }
        AppendPageFoot(options, blocks);
        EXPECT_EQ(blocks, Page(lines, options));
    }
}

// With tab width 4, each tab pads with blanks to the next multiple of four columns, counting the
// characters shown and not tags or bytes. Example: in "ab\tc\t\td", "ab" ends at column 2 and two
// blanks reach 4; "c" ends at 5, three blanks reach 8 and four more reach 12, then comes "d".
TEST(PageStyle, ClassicTabsBecomeBlanksToTheNextStop) {
    const struct {
        std::string_view line;
        bool numbering;
        std::string markup;
    } cases[] = {
        {"\tx", false, "    x"},
        {"ab\tc\t\td", false, "ab  c       d"},
        {"begin\tx", false, "<b>begin</b>   x"},  // tags take no column
        {"a<\tb", false, "a&lt;  b"},             // a reference is one column
        {"\xC3\xA9\tb", false, "\xC3\xA9   b"},   // a character, not a byte
        {"{\t}", false, "<font color=\"navy\"><i>{   }</i></font>"},
        {"\tx", true, "0         x"},  // from the number on, not counted
        {"a&\t\t&", false, "a&amp;      &amp;"},
        {std::string_view("\t\t\t\t\t\t\t\t"), false, std::string(32, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        CommentState state;
        std::string body;
        AppendPageLines(Lines{c.line}, {.numbering = c.numbering, .tabWidth = 4}, MarkTexts{}, state, body);
        // With numbering, columns count from after the six-column number: "0" and five blanks,
        // then four blanks for the tab.
        EXPECT_EQ(body, c.markup + "\r\n");
    }
}

// Each line's tabs count from that line's start, whatever the page holds
// before it.
TEST(PageStyle, ClassicTabsOfLaterLinesCountFromTheirLine) {
    // The "before" already in body shifts no column: "x\ty" still reaches column 4 with three
    // blanks, and "\t\tz" takes eight.
    CommentState state;
    std::string body = "before";
    AppendPageLines(Lines{"x\ty", "\t\tz"}, {.tabWidth = 4}, MarkTexts{}, state, body);
    EXPECT_EQ(body, "beforex   y\r\n        z\r\n");
}

// A line's number is firstLineIndex plus its place in the part plus firstNumber: 9 + 0 + 1 = 10,
// then 11.
TEST(PageStyle, FirstNumberCountsOnFromThePartsFirstLine) {
    CommentState state;
    std::string body;
    AppendPageLines(Lines{"a", "b"}, {.numbering = true, .firstLineIndex = 9, .firstNumber = 1}, MarkTexts{}, state,
                    body);
    EXPECT_EQ(body, "10    a\r\n11    b\r\n");
}

}  // namespace
}  // namespace veltrano
