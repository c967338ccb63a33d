// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/highlighter.h"

#include <gtest/gtest.h>

#include <random>

#include "literal_highlighter.h"

namespace veltrano {
namespace {

std::string Markup(std::string_view line, bool numbering = false, std::int64_t index = 0) {
    CommentState state;
    return HighlightLine(line, index, numbering, state);
}

struct LineCase {
    const char* line;
    const char* markup;
};

// Each line converted on its own, comment state clear, numbering off.
const LineCase kWorkedExamples[] = {
    {"  end else begin", "  <b>end</b> <b>else</b> <b>begin</b>"},
    {"end.", "<b>end.</b>"},
    {"a := b and c and d;", "a := b <b>and</b> c <b>and</b> d;"},
    {"for x := a or b do", "<b>for</b> x := a or b <b>do</b>"},
    {"for and or", "<b>for</b> <b>and</b> <b>or</b>"},
    {"  TForm1 = class(TForm)", "  TForm1 = <b>class</b>(TForm)"},
    {"if Forward or Backward then", "<b>if</b> <b>Forward</b> or Backward <b>then</b>"},
    {"x := 'begin'; begin", "x := 'begin'; begin"},
    {"begin x := 'begin y'; end", "<b>begin</b> x := '<b>begin</b> y'; <b>end</b>"},
    {"x := 1; // end of begin", "x := 1; <font color=\"navy\"><i>// end of begin</i></font>"},
    {"begin // begin here", "<b>begin</b> <font color=\"navy\"><i>// <b>begin</b> here</i></font>"},
    {"{$R *.DFM}", "<font color=\"navy\"><i>{$R *.DFM}</i></font>"},
    {"{$IFDEF DEBUG} if a then", "<font color=\"navy\"><i>{$IFDEF DEBUG}</i></font> if a <b>then</b>"},
    {"{ comment } begin", "<font color=\"navy\"><i>{ comment }</i></font> begin"},
    {"(* c *) if a then", "<font color=\"navy\"><i>(* c *)</i></font> if a then"},
    {"s := '{'; begin", "s := '{'; <b>begin</b>"},
    // The escapes carry semicolons and the source's "&" is escaped too, so the
    // browser shows the source as written; the highlighting stays the rules'.
    {"if (x<y) or (x<z) then", "<b>if</b> (x&lt;y) <b>or</b> (x&lt;z) <b>then</b>"},
    {"Caption := '&File';", "Caption := '&amp;File';"},
    {"x := a<then; c := '&copy &lt;'", "x := a&lt;then; c := '&amp;copy &amp;lt;'"},
    {"P<>nil", "P&lt;&gt;nil"},
    {"x := \xC2\xAB"
     "Foo\xC2\xBB; y",
     "x := <font color=\"red\">Foo</font>; y"},
    {"\xC2\xAB"
     "begin\xC2\xBB x",
     "<font color=\"red\"><b>begin</b></font> x"},
    // Table order decides.
    {"inherited Create; if a in b then", "<b>inherited</b> Create; <b>if</b> a in b <b>then</b>"},
    {"Read(F, X);", "<b>Read</b>(F, X);"},
    {"if a or b then", "<b>if</b> a <b>or</b> b <b>then</b>"},
    // Case is kept; neighbours that are word characters keep a word plain.
    {"Begin BEGIN begin", "<b>Begin</b> <b>BEGIN</b> <b>begin</b>"},
    {"x := Self.Read;", "x := Self.Read;"},
    {"end1 _end end_ {end}", "end1 _end end_ <font color=\"navy\"><i>{end}</i></font>"},
    {"<<>>", "&lt;&lt;&gt;&gt;"},
    {"a\xFF"
     "b",
     "a\xEF\xBF\xBD"
     "b"},
    {"}", "}</i></font>"},
    {"", ""},
    // Characters of code 128 and up are not word characters and pass unchanged,
    // even where their UTF-8 bytes hold 0xAB or 0xBB.
    {"\xC3\xA9"
     "begin\xC3\xA9",
     "\xC3\xA9<b>begin</b>\xC3\xA9"},
    {"s := '\xC3\xAB\xC5\xBB'; end", "s := '\xC3\xAB\xC5\xBB'; <b>end</b>"},
};

TEST(HighlightLine, WorkedExamples) {
    for (const auto& c : kWorkedExamples)
        EXPECT_EQ(Markup(c.line), c.markup) << "line: " << c.line;
}

TEST(HighlightLine, CommentOverFourLinesCarriesState) {
    struct Step {
        const char* line;
        const char* markup;
        bool inComment, commentOpen;
    };
    const Step steps[] = {
        {"{ This is a", "0     <font color=\"navy\"><i>{ This is a", true, true},
        {"  multi-line comment with begin", "1       multi-line comment with begin", true, true},
        {"  end of it } begin", "2       end of it }</i></font> begin", true, false},
        {"begin", "3     <b>begin</b>", false, false},
    };
    CommentState state;
    LineHighlighter highlighter;
    for (int i = 0; i < 4; ++i) {
        std::string out;
        highlighter.AppendMarkup(steps[i].line, i, true, state, out);
        EXPECT_EQ(out, steps[i].markup);
        EXPECT_EQ(state.FInComment, steps[i].inComment) << i;
        EXPECT_EQ(state.FCommentOpen, steps[i].commentOpen) << i;
    }
}

TEST(HighlightLine, BraceInStringKeepsCommentOpenUntilClosed) {
    CommentState state;
    EXPECT_EQ(HighlightLine("s := '{';", 0, false, state), "s := '{';");
    EXPECT_TRUE(state.FCommentOpen);
    EXPECT_EQ(HighlightLine("begin", 1, false, state), "begin");
    EXPECT_EQ(HighlightLine("x := 1; *)", 2, false, state), "x := 1; *)</i></font>");
    EXPECT_EQ(HighlightLine("begin", 3, false, state), "<b>begin</b>");
}

TEST(HighlightLine, LineNumberWidths) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0     "},      {7, "7     "},        {99999, "99999 "},
        {123456, "123456"}, {1234567, "1234567"}, {4294967296, "4294967296"},
    };
    for (const auto& [index, prefix] : cases) {
        EXPECT_EQ(Markup("", true, index), prefix);
        EXPECT_EQ(Markup("begin", true, index), std::string(prefix) + "<b>begin</b>");
    }
}

// A line of over 64 KB is measured before it is written (and, with nothing
// to rewrite, only measured): it must come out as its repeated piece does,
// where the piece's result does not depend on what stands before it.
TEST(HighlightLine, LongLineIsItsPiecesRepeated) {
    const char* const kPieces[] = {
        "{ x } < > (* y *) & \xC2\xAB"
        "z\xC2\xBB ",
        "}}",
        "begin x := a and b; end ",
        "begin x := 'begin'; end ",  // nothing to rewrite, but quotes the words are tested against
        "\xC3\xA9 begin <end> \xEF\xBF\xBD ",
        "s := '{'; ",
        "<begin 'x' end ",
    };
    for (const char* piece : kPieces) {
        std::string line, expected;
        CommentState pieceState;
        const std::string markup = HighlightLine(piece, 0, false, pieceState);
        while (line.size() < 100000) {
            line += piece;
            expected += markup;
        }
        EXPECT_EQ(Markup(line, true, 7), "7     " + expected) << piece;
    }
}

TEST(IsWholeWord, BoundsAndNeighbours) {
    struct Case {
        const char* text;
        const char* word;
        std::size_t position;
        bool whole;
    };
    const Case cases[] = {
        {"begin", "begin", 1, true},
        {"x begin;", "begin", 3, true},
        {"xbegin", "begin", 2, false},
        {"begin1", "begin", 1, false},
        {"a.begin", "begin", 3, false},
        {"_begin", "begin", 2, false},
        {"{begin}", "begin", 2, false},
        {"$begin&", "begin", 2, true},
        {"\xC3\xA9"
         "begin",
         "begin", 2, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::IsWholeWord(test::ToU32(c.text), test::ToU32(c.word), c.position), c.whole) << c.text;
}

// Lines built from the pieces the rules react to, in random order, so that
// the highlighter is held to the literal reading of the rules on cases nobody
// thought of: nested comments, quotes around braces, words inside tags,
// suffixes of earlier words, non-ASCII characters before quotes and braces.
std::string RandomLine(std::mt19937& rng, int maxPieces = 14) {
    static const char* const kPieces[] = {
        "begin",
        "end",
        "end.",
        "End",
        "BEGIN",
        "or",
        "for",
        "and",
        "in",
        "inherited",
        "to",
        "downto",
        "var",
        "threadvar",
        "on",
        "implementation",
        "default",
        "nodefault",
        "interface",
        "dispinterface",
        "if",
        "then",
        "do",
        "x",
        "Form1",
        "Self",
        "Read",
        "name",
        "color",
        "font",
        "navy",
        " ",
        " ",
        " ",
        "  ",
        "'",
        "'",
        "{",
        "}",
        "{$",
        "(*",
        "*)",
        "//",
        "(",
        ")",
        "*",
        "/",
        "<",
        ">",
        "&",
        ".",
        ";",
        ":=",
        "_",
        "1",
        "$",
        "\xC2\xAB",
        "\xC2\xBB",
        "\xC3\xA9",
        "\xC5\xBB",
        "\xE2\x82\xAC",
        "\"",
        "\xEF\xBF\xBE",
        "\xEF\xBF\xBF",
    };
    std::uniform_int_distribution<int> count(0, maxPieces);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::string line;
    for (int n = count(rng); n > 0; --n)
        line += kPieces[piece(rng)];
    return line;
}

// pool: when not 0, each document's lines are drawn from that many random
// lines, so that one line comes again after others, in other comment states.
void ExpectLiteralReading(unsigned seed, int documents, int lines, int maxPieces, int pool = 0) {
    std::mt19937 rng(seed);
    for (int doc = 0; doc < documents; ++doc) {
        CommentState fast, literal;
        LineHighlighter highlighter;
        const bool numbering = doc % 2 == 0;
        std::vector<std::string> drawn;
        for (int k = 0; k < pool; ++k)
            drawn.push_back(RandomLine(rng, maxPieces));
        for (int i = 0; i < lines; ++i) {
            const std::string line = pool ? drawn[rng() % drawn.size()] : RandomLine(rng, maxPieces);
            std::string out;
            highlighter.AppendMarkup(line, i, numbering, fast, out);
            const std::string expected =
                test::ToUtf8(test::LiteralHighlightLine(test::ToU32(line), i, numbering, literal));
            ASSERT_EQ(out, expected) << "line: " << line;
            ASSERT_EQ(fast.FInComment, literal.FInComment) << "line: " << line;
            ASSERT_EQ(fast.FCommentOpen, literal.FCommentOpen) << "line: " << line;
        }
    }
}

TEST(HighlightLine, AgreesWithLiteralReadingOfTheRules) { ExpectLiteralReading(20261216, 400, 25, 14); }

// Lines of over a kilobyte of words and short names: their words are found
// from the names the line holds, without a search, where no longer name and
// no word holds them (as "begin" holds "in", "end." holds "end").
TEST(HighlightLine, LongLinesOfWordsAgreeWithLiteralReadingOfTheRules) {
    static const char* const kWords[] = {"begin", "BEGIN", "end", "End", "end.", "in", "do", "to",        "downto",
                                         "if",    "then",  "or",  "for", "on",   "x",  "y1", "inherited", "var"};
    static const char* const kBetween[] = {" ", "  ", "'", "; ", "(", ")", " {", "} ", " (*", "*) ", " //", "<", "."};
    static const char* const kRepeated[] = {"begin in x ", "x in begin ", "end. end x ", "to downto do ",
                                            "inherited in "};
    std::mt19937 rng(1024);
    for (int doc = 0; doc < 12; ++doc) {
        CommentState fast, literal;
        LineHighlighter highlighter;
        for (int i = 0; i < 6; ++i) {
            std::string line;
            while (line.size() < 1100) {
                if (doc < static_cast<int>(std::size(kRepeated))) {
                    line += kRepeated[doc];
                    continue;
                }
                line += kWords[rng() % std::size(kWords)];
                // Few separators that start comments or quotes, so that most words count.
                line += kBetween[rng() % 8 == 0 ? rng() % std::size(kBetween) : 0];
            }
            if (doc % 3 == 2)
                line += "beginning";  // a longer name that holds a word
            std::string out;
            highlighter.AppendMarkup(line, i, false, fast, out);
            const std::string expected = test::ToUtf8(test::LiteralHighlightLine(test::ToU32(line), i, false, literal));
            ASSERT_EQ(out, expected) << "line: " << line;
            ASSERT_EQ(fast.FInComment, literal.FInComment) << "line: " << line;
        }
    }
}

// A line that comes again is not worked out again; it must still come out
// as the state it now starts in makes it.
TEST(HighlightLine, RepeatedLinesAgreeWithLiteralReadingOfTheRules) { ExpectLiteralReading(1218, 200, 60, 10, 5); }

// Lines of a few hundred characters: positions far from the start, many
// words and tags on one line.
TEST(HighlightLine, LongLinesAgreeWithLiteralReadingOfTheRules) { ExpectLiteralReading(1217, 150, 5, 120); }

}  // namespace
}  // namespace veltrano
