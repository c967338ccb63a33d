// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/line_styles.h"

#include <gtest/gtest.h>

#include <random>

namespace veltrano {
namespace {

// One letter per character of the line: '.' plain, 'b' bold, 'c' comment
// (navy italic), 'C' bold in a comment, 'n' navy upright, 'r' red, 'R' red
// bold, 'i' red italic, 'x' italic in no colour.
char Code(const CharStyle& style) {
    switch (style.colour) {
        case StyleColour::Plain:
            return style.italic ? 'x' : style.bold ? 'b' : '.';
        case StyleColour::Navy:
            return style.italic ? (style.bold ? 'C' : 'c') : 'n';
        case StyleColour::Red:
            return style.italic ? 'i' : style.bold ? 'R' : 'r';
    }
    return '?';
}

std::size_t CodePoints(std::string_view text) {
    return std::size_t(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Codes(std::string_view line, const LineStyles& styles) {
    std::string codes(CodePoints(line), '.');
    for (const StyleSpan& span : styles)
        for (std::size_t i = span.begin; i < span.end && i < codes.size(); ++i)
            codes[i] = Code(span.style);
    return codes;
}

struct Line {
    const char* text;
    const char* codes;
};

// Documents of a few lines each, styled from the first line on.
const std::vector<std::vector<Line>> kDocuments = {
    {{"  end else begin", "..bbb.bbbb.bbbbb"}},
    {{"x := 1; // end of begin", "........ccccccccccccccc"}},
    {{"begin // begin here", "bbbbb.cccCCCCCccccc"}},
    {{"if (x<y) or (x<z) then", "bb.......bb.......bbbb"}},
    {{"\xC3\xA9 := '\xC3\xBC'; begin", "..........bbbbb"}},
    {{"\xF0\x9F\x98\x80 begin", "..bbbbb"}},
    {{"Caption := '&File'; end", "....................bbb"}},
    // A brace comment over four lines: navy italic until its brace closes.
    {{"{ This is a", "ccccccccccc"},
     {"  multi-line comment with begin", "ccccccccccccccccccccccccccccccc"},
     {"  end of it } begin", "ccccccccccccc......"},
     {"begin", "bbbbb"}},
    {{"(* open", "ccccccc"}, {"still begin", "ccccccccccc"}, {"*) begin", "cc......"}, {"begin", "bbbbb"}},
    // A brace in a string opens no comment's font but keeps the words plain
    // until a brace closes; that brace's stray closing tags close nothing.
    {{"s := '{';", "........."}, {"begin", "....."}, {"x } begin", "........."}, {"begin", "bbbbb"}, {"{ a", "ccc"}},
    // Two braces opened, one closed: the page stays navy, the words bold again.
    {{"{ a { b }", "ccccccccc"}, {"begin", "CCCCC"}, {"}", "c"}, {"begin", "bbbbb"}},
    // Marks: the markers themselves are not shown; a mark's closing tag
    // closes whatever font was opened last.
    {{"x := \xC2\xAB"
      "Foo\xC2\xBB; y",
      "......rrr...."}},
    {{"\xC2\xAB"
      "begin\xC2\xBB x",
      ".RRRRR..."}},
    {{"\xC2\xAB{ x\xC2\xBB y }", ".ccc.iiii"}, {"begin", "bbbbb"}},
    {{"{ \xC2\xAB"
      "x } y\xC2\xBB",
      "cc.iiinn."},
     {"z", "."}},
    {{"\xC2\xAB"
      "a",
      ".r"},
     {"b", "r"},
     {"c\xC2\xBB d", "r..."}},
    // Four comments opened inside a mark: a browser keeps only three of them
    // active, so the mark's closing tag closes the oldest for good, where a
    // count of tags would leave it open (Chromium shows it so).
    {{"\xC2\xAB{a {b {c {d", ".ccccccccccc"},
     {"e}", "cc"},
     {"f}", "cc"},
     {"g}", "cc"},
     {"h\xC2\xBB", "c."},
     {"i", "."}},
};

TEST(LineStyles, DocumentsStyledAsThePageShowsThem) {
    for (const auto& document : kDocuments) {
        StyleState state;
        LineStyler styler;
        for (const Line& line : document) {
            const LineStyles styles = styler.Styles(line.text, state);
            EXPECT_EQ(Codes(line.text, styles), line.codes) << "line: " << line.text;
        }
    }
}

TEST(LineStyles, SpansAreOrderedMaximalAndNeverPlain) {
    StyleState state;
    const LineStyles styles = LineStyler().Styles("begin { x } end // y", state);
    for (std::size_t i = 0; i < styles.size(); ++i) {
        EXPECT_NE(styles[i].style, CharStyle{});
        EXPECT_LT(styles[i].begin, styles[i].end);
        if (i > 0) {
            EXPECT_LE(styles[i - 1].end, styles[i].begin);
            if (styles[i - 1].end == styles[i].begin) {
                EXPECT_NE(styles[i - 1].style, styles[i].style);
            }
        }
    }
}

TEST(LineStyles, StateCarriesWhatTheLineLeftOpen) {
    LineStyler styler;
    StyleState plain, open, twice;
    styler.Styles("x := 1;", plain);
    styler.Styles("{ a", open);
    styler.Styles("{ a {", twice);
    EXPECT_EQ(plain, StyleState{});
    EXPECT_NE(open, plain);
    EXPECT_NE(twice, open);
    EXPECT_EQ(OpenTags(plain), "");
    EXPECT_EQ(OpenTags(open), "<font color=\"navy\"><i>");
    EXPECT_EQ(OpenTags(twice), "<font color=\"navy\"><i><font color=\"navy\"><i>");
    // The same comment state with a different element left open differs.
    StyleState inString;
    styler.Styles("s := '{';", inString);
    EXPECT_EQ(inString.comment.FCommentOpen, open.comment.FCommentOpen);
    EXPECT_NE(inString, open);
}

// A plain reading of the markup: each start tag opens what its end tag
// closes. Where tags nest (no marks, few comments open at once) a browser
// reads it the same way.
struct CountedReader {
    int bold = 0, italic = 0;
    std::vector<StyleColour> fonts;

    std::string Codes(std::string_view markup) {
        std::string codes;
        for (std::size_t i = 0; i < markup.size();) {
            if (markup[i] == '<') {
                const std::size_t end = markup.find('>', i) + 1;
                const std::string_view tag = markup.substr(i, end - i);
                if (tag == "<b>")
                    ++bold;
                else if (tag == "</b>")
                    bold = std::max(0, bold - 1);
                else if (tag == "<i>")
                    ++italic;
                else if (tag == "</i>")
                    italic = std::max(0, italic - 1);
                else if (tag == "</font>" && !fonts.empty())
                    fonts.pop_back();
                else if (tag != "</font>")
                    fonts.push_back(tag.find("navy") != std::string_view::npos ? StyleColour::Navy : StyleColour::Red);
                i = end;
                continue;
            }
            codes += Code({bold > 0, italic > 0, fonts.empty() ? StyleColour::Plain : fonts.back()});
            i = markup[i] == '&' ? markup.find(';', i) + 1 : i + 1;
            while (i < markup.size() && (static_cast<unsigned char>(markup[i]) & 0xC0) == 0x80)
                ++i;
        }
        return codes;
    }
};

std::string RandomLine(std::mt19937& rng) {
    static const char* const kPieces[] = {
        "begin", "end", "end.", "or", "for", "if", "then", "do", "x",  "Read",     "color",
        "font",  " ",   " ",    "  ", "'",   "'",  "{",    "}",  "{$", "(*",       "*)",
        "//",    "(",   ")",    "<",  ">",   "&",  "&lt;", ".",  ";",  "\xC3\xA9", "\xF0\x9F\x98\x80",
    };
    std::uniform_int_distribution<int> count(0, 10);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::string line;
    for (int n = count(rng); n > 0; --n)
        line += kPieces[piece(rng)];
    return line;
}

TEST(LineStyles, AgreeWithTheMarkupWhereItsTagsNest) {
    std::mt19937 rng(14);
    int compared = 0;
    for (int doc = 0; doc < 500; ++doc) {
        StyleState state;
        LineStyler styler;
        CommentState markupState;
        CountedReader reader;
        for (int i = 0; i < 20; ++i) {
            const std::string line = RandomLine(rng);
            const std::string markup = HighlightLine(line, i, false, markupState);
            const std::string codes = Codes(line, styler.Styles(line, state));
            // Three comments open at once is where a browser starts to drop
            // the oldest: stop comparing that document there.
            if (OpenTags(state).size() > 2 * std::string_view("<font color=\"navy\"><i>").size())
                break;
            ASSERT_EQ(codes, reader.Codes(markup)) << "line " << i << ": " << line << "\nmarkup: " << markup;
            ++compared;
        }
    }
    EXPECT_GT(compared, 5000);
}

}  // namespace
}  // namespace veltrano
