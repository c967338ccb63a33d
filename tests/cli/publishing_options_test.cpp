// SPDX-License-Identifier: GPL-3.0-or-later
// The options for publishing, run as a user runs them: lines marked and cut
// by number, the modern pages' anchors, language, colours and style sheet,
// and where the pages of folders go.
#include <gtest/gtest.h>

#include <filesystem>

#include "converter_program.h"

namespace veltrano::test {
namespace {

namespace fs = std::filesystem;

const std::string kFive = "{ one\ntwo }\nbegin\n  x := 1;\nend.\n";

// One run of the converter: each text in present must occur somewhere in its output, and each text
// in absent must not occur anywhere.
struct OptionCase {
    const char* name;
    std::vector<std::string> args;  // the page goes to standard output
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// Worked example for the first case: the classic page numbers "begin" as 2, so marking 3-4 colours
// "  x := 1;" and "end.". In the second case, --first-number=1 moves the same marks onto the
// comment line and "begin".
const OptionCase kOptionCases[] = {
    {"MarkLinesByTheClassicPagesNumbers",
     {"-n", "--mark-lines", "3-4", "a.pas"},
     {"2     <b>begin</b>\r\n3     <font color=\"red\">  x := 1;\r\n4     <b>end.</b></font>\r\n"},
     {}},
    {"MarkLinesFollowTheFirstNumber",
     {"--first-number=1", "--mark-lines=1,3", "a.pas"},
     {"<font color=\"red\"><font color=\"navy\"><i>{ one</font>", "<font color=\"red\"><b>begin</b></font>"},
     {"<font color=\"red\">  x"}},
    {"MarkLinesBesideMarks",
     {"-s", "modern", "-m", "x :=", "--mark-lines", "5", "a.pas"},
     {"<span class=\"m\">x :=</span> <span class=\"num\">1</span>;</span>\n",
      "<span id=\"L5\"><span class=\"k m\">end</span><span class=\"m\">.</span></span>\n"},
     {}},
    {"LineRangeKeepsNumbersAndOpenComment",
     {"-s", "modern", "-n", "--line-range", "2-3", "a.pas"},
     {"<pre class=\"veltrano numbered\">\n<span id=\"L2\"><a href=\"#L2\" data-n=\"2\"></a><span class=\"c\">two }</span>"
      "</span>\n<span id=\"L3\"><a href=\"#L3\" data-n=\"3\"></a><span class=\"k\">begin</span></span>\n</pre>"},
     {"id=\"L1\"", "id=\"L4\""}},
    {"LineRangeToTheEndOnTheClassicPage",
     {"--line-range=3-", "a.pas"},
     {"<pre>\r\n  x := 1;\r\n<b>end.</b>\r\n\r\n</pre>"},
     {"begin"}},
    {"LineRangePastTheEndIsEmpty", {"--line-range=9-12", "-s", "inline", "a.pas"}, {"monospace;\">\n</pre>"}, {"span"}},
    {"ModernNumbersFromOneWithLfOnly",
     {"-s", "modern", "-n", "a.pas"},
     {"<span id=\"L1\"><a href=\"#L1\" data-n=\"1\"></a>", "</html>\n"},
     {"\r", "id=\"L0\""}},
    {"FirstNumberZeroStillGivesZero", {"-s", "inline", "--first-number=0", "a.pas"}, {"<span id=\"L0\">"}, {}},
    {"AnchorPrefix",
     {"-s", "inline", "-n", "--anchor-prefix=ex1-", "a.pas"},
     {"<span id=\"ex1-3\"><a href=\"#ex1-3\" style=\""},
     {"\"L3\""}},
    {"Language", {"-s", "modern", "--lang", "de", "a.pas"}, {"<html lang=\"de\">"}, {}},
    {"ColorSchemeDark",
     {"-s", "modern", "--color-scheme=dark", "a.pas"},
     {"pre.veltrano { color: #d4d4d4; background: #1e1e1e;", ".veltrano .d { color: #c8a2e8; }",
      ".veltrano .s { color: #8fd19e; }", ".veltrano .num { color: #e8a867; }"},
     {"@media", "navy", "#7a3e9d"}},
    {"ColorSchemeLight",
     {"-s", "modern", "--color-scheme", "light", "a.pas"},
     {".veltrano .c { color: navy;", ".veltrano .d { color: #7a3e9d; }", ".veltrano .s { color: #1a7f37; }",
      ".veltrano .num { color: #b35900; }"},
     {"@media", "#c8a2e8"}},
    {"StyleSheetLinked",
     {"-s", "modern", "--css", "../code.css", "a.pas"},
     {"<link rel=\"stylesheet\" href=\"../code.css\">\n</head>"},
     {"<style>"}},
    {"ClassicPageKeepsItsWays",
     {"--lang=de", "--anchor-prefix=x", "--color-scheme=dark", "a.pas"},
     {"<html>\r\n<head>\r\n", "<pre>\r\n<font color=\"navy\">"},
     {"lang", "id=", "#1e1e1e"}},
};

// Lets gtest show a failing parameter by its case name rather than dumping the struct's bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class OptionRun : public ConverterProgram, public testing::WithParamInterface<OptionCase> {};

// Every case converts the same a.pas. The page is read from standard output, so the run writes no
// file.
TEST_P(OptionRun, PageShowsIt) {
    const OptionCase& c = GetParam();
    AddFile("a.pas", kFive);
    // Every args list ends with the input name, so "-o -" goes just before it and the input stays
    // last.
    std::vector<std::string> args = c.args;
    args.insert(args.end() - 1, {"-o", "-"});
    const ProgramRun run = Run(args);
    // The output is not searched once the run fails: the stderr text is the useful message then.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // This is a substring search, so a present text may span several lines of the page.
    for (const auto& text : c.present)
        EXPECT_NE(run.out.find(text), std::string::npos) << text << " in\n" << run.out;
    for (const auto& text : c.absent)
        EXPECT_EQ(run.out.find(text), std::string::npos) << text << " in\n" << run.out;
}

// The case name becomes the test name, so names must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Cases, OptionRun, testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --print-css needs no input. Its output must appear unchanged, wrapped in <style> and </style>,
// on a modern page with the same colour scheme.
TEST_F(ConverterProgram, PrintCssIsTheModernPagesStyleBlock) {
    AddFile("a.pas", kFive);
    const ProgramRun sheet = Run({"--print-css", "--color-scheme=light"});
    EXPECT_EQ(sheet.exitCode, 0);
    EXPECT_TRUE(sheet.out.starts_with("pre.veltrano { color: black;")) << sheet.out;
    const ProgramRun page = Run({"-s", "modern", "--color-scheme=light", "-o", "-", "a.pas"});
    // The page is searched for the whole block, so any difference between sheet and page fails the
    // test.
    EXPECT_NE(page.out.find("<style>\n" + sheet.out + "</style>\n"), std::string::npos) << page.out;
}

// Each refusal is a usage error: exit code 2, and stderr is exactly the program name, the message
// and the help hint.
TEST_F(ConverterProgram, PublishingOptionsRefuseWrongValues) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--mark-lines", "5-3"}, "invalid line numbers '5-3' for '--mark-lines' (as 3-5,12)"},
        {{"--line-range=3,5"}, "invalid line range '3,5' for '--line-range' (as 10-20 or 10-)"},
        {{"-s", "modern", "--line-range=0-5"}, "line 0 is not on the page: its lines are numbered from 1"},
        {{"--anchor-prefix", "a b"}, "invalid anchor prefix 'a b' for '--anchor-prefix' (letters, digits, - _ . :)"},
        {{"--lang", "en\"x"}, "invalid language 'en\"x' for '--lang' (a language tag as en or de-CH)"},
        {{"--color-scheme", "blue"}, "invalid colour scheme 'blue' for '--color-scheme' (light, dark or auto)"},
        {{"--css", "a.css"}, "option '--css' is for the modern style (-s modern)"},
        {{"--suffix", "sub/.htm"}, "invalid suffix 'sub/.htm' for '--suffix' (as .html or +.htm)"},
        {{"--suffix=+"}, "invalid suffix '+' for '--suffix' (as .html or +.htm)"},
        {{"-r", "-o", "x.htm", "src"}, "options '-o' and '-r' exclude each other"},
    };
    // SCOPED_TRACE labels a failure with the args of its case, because the cases share one loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ProgramRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "veltrano-convert: " + c.message + "\nTry 'veltrano-convert --help'.\n");
    }
}

// One run: every page listed must exist after it, and every name in absent must not.
struct FolderCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> pages;   // written
    std::vector<std::string> absent;  // not written
};

// Only .pas, .DPR, .INC and .lpr sources become pages; notes.txt and the backup d.pas~ are
// skipped. The case of a page's name follows its source, so B.DPR gives B.htm.
const FolderCase kFolderCases[] = {
    {"DirectoryMadeWithItsParents", {"-d", "site/code/pages", "src/a.pas"}, {"site/code/pages/a.htm"}, {"src/a.htm"}},
    {"RecursiveKeepsTheTreeUnderDirectory",
     {"-r", "-d", "out", "src"},
     {"out/a.htm", "out/Deep/B.htm", "out/Deep/er/c.htm", "out/Deep/er/f.htm", "out/Deep/er/e.htm"},
     {"out/notes.htm", "out/Deep/er/d.htm", "src/a.htm"}},
    {"RecursiveBesideTheSources", {"--recursive", "src"}, {"src/a.htm", "src/Deep/B.htm", "src/Deep/er/c.htm"}, {}},
    {"SuffixReplacesTheExtension", {"--suffix=.html", "src/a.pas"}, {"src/a.html"}, {"src/a.htm"}},
    {"PlusSuffixKeepsTheExtension",
     {"-r", "--suffix=+.htm", "-d", "out", "src/Deep/er"},
     {"out/c.pas.htm", "out/f.INC.htm", "out/e.lpr.htm"},
     {"out/c.htm"}},
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class FolderRun : public ConverterProgram, public testing::WithParamInterface<FolderCase> {};

// All seven files are made before each case, including ones that must be skipped, so the skipping
// is actually tested.
TEST_P(FolderRun, PagesGoWhereAsked) {
    const FolderCase& c = GetParam();
    for (const char* name : {"src/a.pas", "src/notes.txt", "src/Deep/B.DPR", "src/Deep/er/c.pas", "src/Deep/er/f.INC",
                             "src/Deep/er/e.lpr", "src/Deep/er/d.pas~"})
        AddFile(name, kFive);
    const ProgramRun run = Run(c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const auto& page : c.pages)
        EXPECT_TRUE(fs::exists(InWork(page))) << page;
    for (const auto& page : c.absent)
        EXPECT_FALSE(fs::exists(InWork(page))) << page;
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderRun, testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a "+", a.pas and a.inc would both make a.htm: the second is
// refused, as two inputs for one page always are.
TEST_F(ConverterProgram, SameNameOtherExtensionCollidesWithoutPlus) {
    // Both files reduce to the stem "a" under the default suffix.
    AddFile("src/a.pas", kFive);
    AddFile("src/a.inc", kFive);
    const ProgramRun run = Run({"-r", "src"});
    // The exit code is 1, not the usage error 2, because the arguments themselves are valid.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("It is also the page of"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace veltrano::test
