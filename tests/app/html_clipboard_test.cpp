// SPDX-License-Identifier: GPL-3.0-or-later
// What Copy as HTML puts on the clipboard.
#include <QMimeData>
#include <gtest/gtest.h>

#include "app/html_clipboard.h"
#include "app/red_runs.h"
#include "convert/document_text.h"

namespace veltrano {

void PrintTo(const LineSpan& span, std::ostream* os) { *os << "lines " << span.first << "-" << span.last; }

namespace {

// How a comment's navy italic opens; a span that starts inside a comment begins with it.
constexpr const char* kNavyOpen = "<font color=\"navy\"><i>";

// The page around lines of markup, each followed by CR LF.
std::string PageOf(const std::string& title, bool numbering, const std::vector<std::string>& markup) {
    // The expected page: head, each markup line given by hand plus CR LF, then foot.
    PageOptions options;
    options.numbering = numbering;
    std::string page;
    AppendPageHead(title, options, page);
    for (const std::string& line : markup)
        page += line + "\r\n";
    AppendPageFoot(options, page);
    return page;
}

// The page a whole conversion makes, built from a fresh CommentState, as the reference a copy is
// compared with.
std::string WholePage(const HtmlCopySource& source) {
    const std::vector<std::string_view> lines(source.lines.begin(), source.lines.end());
    PageOptions options;
    options.numbering = source.numbering;
    CommentState state;
    std::string page;
    BuildPage(lines, source.title, options, source.marks, state, page);
    return page;
}

TEST(CopiedPage, WithoutASpanIsThePageConvertToHtmlMakes) {
    // A comment over lines, a mark with numbering, and no lines at all.
    const HtmlCopySource sources[] = {
        {{"begin", "{ a", "b } end"}, {}, "unit1.pas", false},
        {{"x := 1; // c", "y"}, {{0, 0, 1, 1}}, "a.pas", true},
        {{}, {}, "empty.pas", true},
    };
    for (const HtmlCopySource& source : sources) {
        EXPECT_EQ(CopiedPage(source, std::nullopt), WholePage(source)) << source.title;
        // On an empty document size() - 1 would wrap to the largest size_t, so the span of every
        // line is tried only when there are lines.
        if (!source.lines.empty()) {
            const LineSpan all{0, source.lines.size() - 1};
            EXPECT_EQ(CopiedPage(source, all), WholePage(source)) << source.title;
        }
    }
}

TEST(CopiedPage, SpanLooksAsInTheWholePage) {
    struct Case {
        const char* name;
        HtmlCopySource source;
        LineSpan span;
        std::vector<std::string> markup;
    };
    const Case cases[] = {
        {"inside a comment: its font opens again, the words stay plain, numbers are the lines' own",
         {{"x", "{ a", "begin", "b }", "begin"}, {}, "u.pas", true},
         {2, 3},
         {std::string(kNavyOpen) + "2     begin", "3     b }</i></font>"}},
        {"after a closed comment, nothing carried", {{"{ a }", "begin"}, {}, "u.pas", false}, {1, 1}, {"<b>begin</b>"}},
        {"a brace in a string keeps the words plain without a font",
         {{"s := '{';", "begin", "}"}, {}, "u.pas", false},
         {1, 1},
         {"begin"}},
        {"a mark begun before the span stays open into it",
         {{"aa", "bb", "cc"}, {{0, 1, 1, 1}}, "u.pas", false},
         {1, 2},
         {"<font color=\"red\">b</font>b", "cc"}},
        {"a mark going on past the span closes at its end",
         {{"aa", "bb", "cc"}, {{1, 1, 2, 1}}, "u.pas", false},
         {0, 1},
         {"aa", "b<font color=\"red\">b</font>"}},
        {"marks outside the span leave no trace",
         {{"aa", "bb", "cc"}, {{0, 0, 0, 2}, {2, 0, 2, 1}}, "u.pas", true},
         {1, 1},
         {"1     bb"}},
        {"a document holding its own markers uses no marks",
         {{"aa",
           "b\xC2\xAB"
           "b\xC2\xBB"},
          {{0, 0, 0, 1}},
          "u.pas",
          false},
         {0, 0},
         {"aa"}},
        {"a span past the end is cut at it", {{"a", "end."}, {}, "u.pas", false}, {1, 9}, {"<b>end.</b>"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopiedPage(c.source, c.span), PageOf(c.source.title, c.source.numbering, c.markup)) << c.name;
}

TEST(SelectedLines, LinesAsTheConversionCountsThem) {
    const struct {
        std::string_view text;
        std::size_t start, end;
        LineSpan lines;
    } cases[] = {
        {"ab\ncd\nef", 0, 1, {0, 0}},
        {"ab\ncd\nef", 1, 4, {0, 1}},
        {"ab\ncd\nef", 4, 1, {0, 1}},
        {"ab\ncd\nef", 1, 3, {0, 0}},
        {"ab\ncd\nef", 3, 3, {1, 1}},
        {"ab\ncd\nef", 2, 3, {0, 0}},
        {"ab\ncd\nef", 0, 8, {0, 2}},
        // CR LF is one break, a lone CR one too; a line separator is a character.
        {"a\r\nb\rc", 0, 6, {0, 2}},
        {"a\xE2\x80\xA8"
         "b\nc",
         0,
         7,
         {0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectedLines(c.text, c.start, c.end), c.lines) << c.text << " " << c.start << "-" << c.end;
}

// The way the window gives the command: the editor's lines, its marks and
// its selection; the plain text is the editor's exactly.
TEST(HtmlMimeData, FromTheEditorWithAndWithoutASelection) {
    // Bytes: "{ note" is 0-5 and the LF 6, "begin" 7-11, a space 12, "x := 1" 13-18, the semicolon
    // 19.
    const std::string text = "{ note\nbegin x := 1;\n} end.";
    HtmlCopySource source;
    source.lines = SplitLines(text);
    source.marks = RedRuns(text, {{13, 19}});  // "x := 1"
    source.title = "main.pas";
    source.numbering = true;
    const QString plain = QString::fromStdString(text);

    // With no selection the HTML is the whole page and the plain text is the editor's text
    // unchanged.
    const auto whole = HtmlMimeData(CopiedPage(source, std::nullopt), plain);
    EXPECT_EQ(whole->html().toStdString(), WholePage(source));
    EXPECT_EQ(whole->text(), plain);
    EXPECT_TRUE(whole->hasFormat("text/html"));
    EXPECT_TRUE(whole->hasFormat("text/plain"));

    const auto part =
        HtmlMimeData(CopiedPage(source, SelectedLines(text, 11, text.size())), QString::fromStdString(text.substr(11)));
    EXPECT_EQ(
        part->html().toStdString(),
        PageOf("main.pas", true,
               {std::string(kNavyOpen) + "1     begin <font color=\"red\">x := 1</font>;", "2     }</i></font> end."}));
    EXPECT_EQ(part->text(), QString::fromUtf8("n x := 1;\n} end."));
    // The html() text and the raw "text/html" data must be the same bytes.
    EXPECT_EQ(part->data("text/html"), QByteArray::fromStdString(part->html().toStdString()));
}

}  // namespace
}  // namespace veltrano
