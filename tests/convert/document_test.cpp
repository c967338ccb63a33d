// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "convert/converter.h"
#include "convert/html_document.h"
#include "convert/markers.h"
#include "literal_highlighter.h"

namespace veltrano {
namespace {

// The whole page for the text "begin": every line ends in CRLF, the version macro is joined in by
// string-literal concatenation, and no break follows the closing html tag, so the preview and the
// converted page both come out as this plus one more CRLF.
const std::string kBeginDocument =
    "<!doctype html public \"-//w3c//dtd html 3.2//en\">\r\n"
    "<html>\r\n"
    "<head>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
    "<title>Untitled</title>\r\n"
    "<meta name=\"generator\" content=\"Veltrano " VELTRANO_VERSION
    "\">\r\n"
    "</head>\r\n"
    "<body bgcolor=\"white\">\r\n"
    "<font size=3pt color=\"black\" face=\"courier new, courier\">\r\n"
    "<pre>\r\n"
    "<b>begin</b>\r\n"
    "\r\n"
    "</pre>\r\n"
    "</font>\r\n"
    "</body>\r\n"
    "</html>";

// Each call starts from a fresh CommentState, so a comment left open by another call cannot reach
// this page.
std::string Convert(std::string_view text, ConversionOptions options = {}) {
    CommentState state;
    return ConvertDocument(text, options, state);
}

// The part between <pre> and the empty line that closes it.
std::string Body(const std::string& page) {
    // For "<pre>\r\n<b>begin</b>\r\n\r\n</pre>", adding 7 skips "<pre>\r\n". rfind finds the blank
    // line before </pre>, and adding 2 keeps the last line's own CRLF, giving "<b>begin</b>\r\n".
    const auto start = page.find("<pre>\r\n") + 7;
    return page.substr(start, page.rfind("\r\n\r\n</pre>") + 2 - start);
}

// The same page is reached three ways: built from a ready body, previewed, and converted from
// plain text.
TEST(HtmlDocument, BeginDocumentByteForByte) {
    EXPECT_EQ(test::BuildHtmlDocument("Untitled", "<b>begin</b>\r\n"), kBeginDocument);
    EXPECT_EQ(test::PreviewFileText("Untitled", "<b>begin</b>\r\n"), kBeginDocument + "\r\n");
    EXPECT_EQ(Convert("begin"), kBeginDocument + "\r\n");
}

// Empty text still yields the pre block, holding only the blank line that closes it.
TEST(HtmlDocument, EmptyTextHasEmptyBody) {
    const std::string page = Convert("");
    EXPECT_NE(page.find("<pre>\r\n\r\n</pre>\r\n"), std::string::npos);
}

// Numbers start at 0 and are padded to six columns ("0     "). An empty line still gets its
// number.
TEST(HtmlDocument, NumberingPrefixesEveryLine) {
    EXPECT_EQ(Body(Convert("begin", {.numbering = true})), "0     <b>begin</b>\r\n");
    EXPECT_EQ(Body(Convert("a\r\n\r\nb", {.numbering = true})), "0     a\r\n1     \r\n2     b\r\n");
}

// Only the part after the last slash is kept as the title, and <, > and & become entities.
TEST(HtmlDocument, TitleIsTheFileNameWithMarkupCharactersEscaped) {
    struct Case {
        const char* path;
        const char* title;
    };
    const Case cases[] = {
        {"Untitled", "<title>Untitled</title>"},
        {"/home/ann/src/main.pas", "<title>main.pas</title>"},
        {"main.pas", "<title>main.pas</title>"},
        {"/tmp/a<b>&c.pas", "<title>a&lt;b&gt;&amp;c.pas</title>"},
    };
    for (const auto& c : cases)
        EXPECT_NE(DocumentHead(ExtractFileName(c.path)).find(c.title), std::string::npos) << c.path;
}

// Entries are applied in turn, each wrapping its first occurrence in « and ». A repeated entry
// therefore nests the markers around the same word.
TEST(InsertMarkers, FirstOccurrenceOfEachEntryInOrder) {
    struct Case {
        std::string text;
        std::vector<std::string> marks;
        std::string result;
    };
    const Case cases[] = {
        {"x := Foo; Foo",
         {"Foo"},
         "x := \xC2\xAB"
         "Foo\xC2\xBB; Foo"},
        {"Foo",
         {"Foo", "Foo"},
         "\xC2\xAB\xC2\xAB"
         "Foo\xC2\xBB\xC2\xBB"},
        {"foo Foo",
         {"Foo"},
         "foo \xC2\xAB"
         "Foo\xC2\xBB"},              // case-sensitive
        {"abc", {"", "zzz"}, "abc"},  // empty and vanished entries add nothing
        {"a\r\nb",
         {"a\r\nb"},
         "\xC2\xAB"
         "a\r\nb\xC2\xBB"},
        {"\xC2\xAB"
         "x Foo",
         {"Foo"},
         "\xC2\xAB"
         "x Foo"},  // own markers: the list is not used
        {"x\xC2\xBB Foo", {"Foo"}, "x\xC2\xBB Foo"},
        {"\xC3\xAB Foo",
         {"Foo"},
         "\xC3\xAB \xC2\xAB"
         "Foo\xC2\xBB"},  // ë is no marker
    };
    for (const auto& c : cases)
        EXPECT_EQ(InsertMarkers(c.text, c.marks), c.result) << c.text;
}

// A doubled entry nests two red fonts. The mark written with CRLF matches the LF text because the
// page's lines are joined by CRLF.
TEST(ConvertDocument, MarksBecomeRedIncludingAcrossLines) {
    EXPECT_EQ(Body(Convert("x := Foo;", {.marks = {"Foo"}})), "x := <font color=\"red\">Foo</font>;\r\n");
    EXPECT_EQ(Body(Convert("x := Foo;", {.marks = {"Foo", "Foo"}})),
              "x := <font color=\"red\"><font color=\"red\">Foo</font></font>;\r\n");
    // A mark over a line break: the first line opens, the second closes.
    EXPECT_EQ(Body(Convert("a x\nb y\nc", {.marks = {"x\r\nb"}})), "a <font color=\"red\">x\r\nb</font> y\r\nc\r\n");
    // The document's own markers win over the list.
    EXPECT_EQ(Body(Convert("\xC2\xAB"
                           "a\xC2\xBB Foo",
                           {.marks = {"Foo"}})),
              "<font color=\"red\">a</font> Foo\r\n");
}

// One state serves both calls. "{ open" leaves the brace comment open, so the second page closes
// its italic font only after the "}".
TEST(ConvertDocument, CommentStateCarriesOverLinesAndRuns) {
    CommentState state;
    ConvertDocument("{ open", {}, state);
    EXPECT_TRUE(state.FCommentOpen);
    const std::string page = ConvertDocument("begin }", {}, state);
    EXPECT_EQ(Body(page), "begin }</i></font>\r\n");
}

}  // namespace
}  // namespace veltrano
