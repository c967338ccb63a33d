// SPDX-License-Identifier: GPL-3.0-or-later
// veltrano-convert run as a user runs it: which pages it writes where, what
// it says on standard error, its exit status, and that it leaves no
// temporary file and never replaces an input. These cases hold on every
// system; converter_program_posix_test.cpp and converter_program_win_test.cpp
// hold those of one kind of system.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "converter_program.h"

namespace veltrano::test {
namespace {

namespace fs = std::filesystem;

// How the converter joins the folder given with -d and a page's name.
const std::string kSeparator(1, static_cast<char>(fs::path::preferred_separator));

// One row of the table-driven run test: the files and folders to make in the work folder, the
// command line and standard input to run with, and everything expected back. Rows in kRunCases are
// brace-initialised by position, so each row lists the members in exactly this order, with empty
// braces or "" where a case needs nothing.
struct RunCase {
    // Also used as the test's name by the generator passed to INSTANTIATE_TEST_SUITE_P, as the key
    // looked up in kNotOnThisSystem, and in the string compare that picks the sparse-file setup.
    // Every row name must therefore be unique and made only of letters, digits and underscores, as
    // GoogleTest requires of parameter names.
    const char* name;
    // Written through AddFile as (name relative to the work folder, bytes) pairs. Rows whose bytes
    // hold NULs build them with std::string(pointer, length), because a plain literal would stop
    // at the first NUL.
    std::vector<std::pair<std::string, std::string>> files;
    // Made with create_directories after the files are added; missing parents are made too, and a
    // folder that already exists is left as it is.
    std::vector<std::string> dirs;
    // Arguments after the program name, passed unchanged to Run.
    std::vector<std::string> args;
    std::string input;  // standard input
    // Rows use 0 when every page is written and 1 when some file could not be opened or written.
    // Usage errors, which exit with 2, are checked in UsageErrorIsOneLineAndAPointerToHelp
    // instead.
    int exitCode;
    // Compared whole with EXPECT_EQ, so "" means the run must print nothing at all on standard
    // error.
    std::string err;  // all of standard error
    // Each entry is checked by ExpectPage. A path of "-" stands for standard output, and only the
    // first entry is searched for pageText.
    std::vector<PageSpec> pages;
    // Each string must appear somewhere in the first entry of pages. A row with pageText must list
    // at least one page, since pages.front() is read.
    std::vector<std::string> pageText;  // literally in the first page
    // Paths, relative to the work folder, that must not exist after the run.
    std::vector<std::string> absent;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter, so a
// failure names the row instead of printing the raw bytes of every member.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// Each row becomes one instance of WritesPagesAndReports. Rows that cannot run on this system are
// skipped through kNotOnThisSystem rather than left out, so the table is the same everywhere.
const RunCase kRunCases[] = {
    {"PageBesideTheInput",
     {{"main.pas", kProgram}},
     {},
     {"main.pas"},
     "",
     0,
     "",
     {{"main.htm", kProgram, "main.pas"}},
     {"<title>main.pas</title>\r\n", "<b>program</b> Demo;\r\n<b>begin</b>\r\n"},
     {}},
    // A byte-order mark is never text: not before Windows-1252 either, where
    // its last byte would be a mark's end; so marks are still used.
    {"ByteOrderMarkThenWindows1252",
     {{"a.pas", "\xEF\xBB\xBFprogram X; // \xE9\n"}},
     {},
     {"a.pas"},
     "",
     0,
     "",
     {{"a.htm", "\xEF\xBB\xBFprogram X; // \xE9\n", "a.pas"}},
     {"<pre>\r\n<b>program</b> X; <font color=\"navy\"><i>// \xC3\xA9</i></font>\r\n"},
     {}},
    {"ByteOrderMarkThenWindows1252Marked",
     {{"a.pas", "\xEF\xBB\xBFprogram X; // \xE9\n"}},
     {},
     {"-m", "X", "a.pas"},
     "",
     0,
     "",
     {{"a.htm", "\xEF\xBB\xBFprogram X; // \xE9\n", "a.pas", false, {"X"}}},
     {"<b>program</b> <font color=\"red\">X</font>;"},
     {}},
    {"NameWithoutExtensionGetsHtmAppended",
     {{"README", kUnit}},
     {},
     {"README"},
     "",
     0,
     "",
     {{"README.htm", kUnit, "README"}},
     {},
     {}},
    {"PagesIntoDirectory",
     {{"a.pas", kUnit}, {"sub/b.dpr", kProgram}},
     {"pages"},
     {"-d", "pages", "a.pas", "sub/b.dpr"},
     "",
     0,
     "",
     {{"pages/a.htm", kUnit, "a.pas"}, {"pages/b.htm", kProgram, "b.dpr"}},
     {},
     {"a.htm", "sub/b.htm"}},
    {"OutputFile",
     {{"a.pas", kUnit}},
     {"out"},
     {"-o", "out/page.html", "a.pas"},
     "",
     0,
     "",
     {{"out/page.html", kUnit, "a.pas"}},
     {},
     {"a.htm"}},
    {"StandardInputToStandardOutput",
     {},
     {},
     {"-"},
     "begin\n",
     0,
     "",
     {{"-", "begin\n", "Untitled"}},
     {"<title>Untitled</title>", "<pre>\r\n<b>begin</b>\r\n\r\n</pre>"},
     {}},
    {"TitleGiven",
     {{"a.pas", kUnit}},
     {},
     {"-t", "My unit", "a.pas"},
     "",
     0,
     "",
     {{"a.htm", kUnit, "My unit"}},
     {"<title>My unit</title>"},
     {}},
    {"TitleOfStandardInput",
     {},
     {},
     {"--title=T&C"},
     kUnit,
     0,
     "",
     {{"-", kUnit, "T&C"}},
     {"<title>T&amp;C</title>"},
     {}},
    {"FirstNumber",
     {{"a.pas", kProgram}},
     {},
     {"-n", "--first-number", "1", "a.pas"},
     "",
     0,
     "",
     {{"a.htm", kProgram, "a.pas", true, {}, 1}},
     {"<pre>\r\n1     <b>program</b> Demo;\r\n2     <b>begin</b>"},
     {}},
    {"ModernStyle",
     {{"a.pas", kProgram}},
     {},
     {"--style", "modern", "-n", "-m", "Foo", "a.pas"},
     "",
     0,
     "",
     {{"a.htm", kProgram, "a.pas", true, {"Foo"}, 1, PageStyle::Modern}},
     {"<!DOCTYPE html>\n<html lang=\"en\">\n", "<meta charset=\"utf-8\">", "prefers-color-scheme: dark",
      "<span id=\"L1\"><a href=\"#L1\" data-n=\"1\"></a><span class=\"k\">program</span> Demo;</span>\n",
      "x := <span class=\"m\">Foo</span> + Bar; <span class=\"c\">// end</span></span>",
      "<span class=\"k\">end</span>.</span>"},
     {}},
    {"ModernStyleClassicRules",
     {{"a.pas", kProgram}},
     {},
     {"--style", "modern", "--rules=classic", "a.pas"},
     "",
     0,
     "",
     {{"a.htm", kProgram, "a.pas", false, {}, 1, PageStyle::Modern, 0, ColouringRules::Classic}},
     {"<span class=\"k\">end.</span></span>"},
     {}},
    {"ClassicStylePascalRules",
     {{"a.pas", "s := 'http://x'; {$R+} end.\n"}},
     {},
     {"--rules", "pascal", "a.pas"},
     "",
     0,
     "",
     {{"a.htm", "s := 'http://x'; {$R+} end.\n", "a.pas", false, {}, 0, PageStyle::Classic, 0, ColouringRules::Pascal}},
     {"s := 'http://x'; <font color=\"navy\"><i>{$R+}</i></font> <b>end</b>."},
     {}},
    {"InlineStyle",
     {{"a.pas", kProgram}},
     {},
     {"-s", "inline", "a.pas"},
     "",
     0,
     "",
     {{"a.htm", kProgram, "a.pas", false, {}, 1, PageStyle::Inline}},
     {"<span id=\"L2\"><span style=\"font-weight: bold;\">begin</span></span>\n"},
     {}},
    {"TabWidth",
     {{"a.pas", "begin\n\tx := 1;\t{ a }\n"}},
     {},
     {"--tab-width=4", "a.pas"},
     "",
     0,
     "",
     {{"a.htm", "begin\n\tx := 1;\t{ a }\n", "a.pas", false, {}, 0, PageStyle::Classic, 4}},
     {"\r\n    x := 1; <font color=\"navy\"><i>{ a }"},
     {}},
    // An encoding named: the system's (iconv, or a Windows code page) or UTF-8 and UTF-16 read alike everywhere.
    {"EncodingNamed",
     {{"a.pas", "// \xCF\xF0\xE8\xE2\xE5\xF2\n"}},
     {},
     {"-e", " windows-1251\t", "a.pas"},
     "",
     0,
     "",
     {{"a.htm", "// \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n", "a.pas"}},
     {},
     {}},
    {"Koi8FromStandardInput",
     {},
     {},
     {"--encoding=KOI8-R"},
     "\xF0\xD2\xC9\xD7\xC5\xD4\n",
     0,
     "",
     {{"-", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n", "Untitled"}},
     {},
     {}},
    {"Utf16WithoutByteOrderMark",
     {{"w.pas", std::string("b\0e\0g\0i\0n\0\n\0\0\0x\0", 16)}},
     {},
     {"-e", "utf-16le", "w.pas"},
     "",
     0,
     "veltrano-convert: warning: w.pas: the text ends at a NUL character on line 2; the rest is not converted\n",
     {{"w.htm", "begin\n", "w.pas"}},
     {},
     {}},
    {"BytesInvalidInTheEncoding",
     {{"a.pas", "begin\n\xFF x \xC3\n\n\xE9\n"}},
     {},
     {"-e", "UTF-8", "a.pas"},
     "",
     0,
     "veltrano-convert: warning: a.pas: bytes that are not UTF-8 text on lines 2, 4 are shown as \xEF\xBF\xBD\n",
     {{"a.htm", "begin\n\xEF\xBF\xBD x \xEF\xBF\xBD\n\n\xEF\xBF\xBD\n", "a.pas"}},
     {},
     {}},
    {"NoFileIsAFilterFromStandardInput",
     {},
     {},
     {"-n"},
     "begin\n",
     0,
     "",
     {{"-", "begin\n", "Untitled", true}},
     {"0     <b>begin</b>"},
     {}},
    {"StandardInputToFile", {}, {}, {"-o", "stdin.htm", "-"}, kUnit, 0, "", {{"stdin.htm", kUnit, "Untitled"}}, {}, {}},
    {"FileToStandardOutput",
     {{"a.pas", kUnit}},
     {},
     {"-o", "-", "a.pas"},
     "",
     0,
     "",
     {{"-", kUnit, "a.pas"}},
     {},
     {"a.htm"}},
    {"LineNumbers",
     {{"a.pas", kProgram}},
     {},
     {"--line-numbers", "a.pas"},
     "",
     0,
     "",
     {{"a.htm", kProgram, "a.pas", true}},
     {"0     <b>program</b> Demo;\r\n1     <b>begin</b>"},
     {}},
    // Each mark is placed in the text as earlier marks left it, so the order
    // decides: "o + B" taken first leaves no "Foo" to mark.
    {"MarksInCommandLineOrder",
     {{"a.pas", kProgram}, {"marks.txt", "Foo\r\n\r\nDemo\n"}},
     {},
     {"-m", "o + B", "--marks-file", "marks.txt", "a.pas"},
     "",
     0,
     "",
     {{"a.htm", kProgram, "a.pas", false, {"o + B", "Foo", "", "Demo"}}},
     {"<b>program</b> <font color=\"red\">Demo</font>;", "x := Fo<font color=\"red\">o + B</font>ar;"},
     {}},
    {"Windows1252Input",
     {{"a.pas", "s := 'caf\xE9 \x80'; // \xAB\n"}},
     {},
     {"a.pas"},
     "",
     0,
     "",
     {{"a.htm", "s := 'caf\xE9 \x80'; // \xAB\n", "a.pas"}},
     {"s := 'caf\xC3\xA9 \xE2\x82\xAC';"},
     {}},
    {"Windows1252MarkMatchesWindows1252Text",
     {{"a.pas", "s := 'caf\xE9';\n"}},
     {},
     {"-m", "caf\xE9", "a.pas"},
     "",
     0,
     "",
     {{"a.htm", "s := 'caf\xE9';\n", "a.pas", false, {"caf\xC3\xA9"}}},
     {"s := '<font color=\"red\">caf\xC3\xA9</font>';"},
     {}},
    {"Utf8BytesOfMarkCodesAreNoMarks",
     {{"a.pas", "// No\xC3\xABl \xC5\xBB\n"}},
     {},
     {"a.pas"},
     "",
     0,
     "",
     {{"a.htm", "// No\xC3\xABl \xC5\xBB\n", "a.pas"}},
     {"<font color=\"navy\"><i>// No\xC3\xABl \xC5\xBB</i></font>\r\n"},
     {}},
    {"TextEndsAtFirstNul",
     {{"a.pas", std::string("begin\nx\0end\n", 12)}},
     {},
     {"a.pas"},
     "",
     0,
     "veltrano-convert: warning: a.pas: the text ends at a NUL character on line 2; the rest is not converted\n",
     {{"a.htm", "begin\nx", "a.pas"}},
     {"<b>begin</b>\r\nx\r\n\r\n</pre>"},
     {}},
    {"DeviceIsReadUpToItsFirstNul",
     {},
     {},
     {"-o", "zero.htm", "/dev/zero"},
     "",
     0,
     "veltrano-convert: warning: /dev/zero: the text ends at a NUL character on line 1; the rest is not converted\n",
     {{"zero.htm", "", "zero"}},
     {},
     {}},
    {"EachFileStartsWithClearCommentState",
     {{"a.pas", "{ open\n"}, {"b.pas", "begin\n"}},
     {},
     {"a.pas", "b.pas"},
     "",
     0,
     "",
     {{"b.htm", "begin\n", "b.pas"}, {"a.htm", "{ open\n", "a.pas"}},
     {"<b>begin</b>"},
     {}},
    {"MarkupInFileNameIsEscapedInTitle",
     {{"a<b>&.pas", kUnit}},
     {},
     {"a<b>&.pas"},
     "",
     0,
     "",
     {{"a<b>&.htm", kUnit, "a<b>&.pas"}},
     {"<title>a&lt;b&gt;&amp;.pas</title>"},
     {}},

    // A name that is not UTF-8 is read as Windows-1252, so the page stays UTF-8.
    {"Windows1252FileNameInTitle",
     {{"caf\xE9.pas", kUnit}},
     {},
     {"caf\xE9.pas"},
     "",
     0,
     "",
     {{"caf\xE9.htm", kUnit, "caf\xC3\xA9.pas"}},
     {"<title>caf\xC3\xA9.pas</title>"},
     {}},
    {"NameOf250Characters",
     {{std::string(246, 'n') + ".pas", kUnit}},
     {},
     {std::string(246, 'n') + ".pas"},
     "",
     0,
     "",
     {{std::string(246, 'n') + ".htm", kUnit, std::string(246, 'n') + ".pas"}},
     {},
     {}},
    {"Utf16LittleEndian",
     {{"w.pas", std::string("\xFF\xFE"
                            "b\0e\0g\0i\0n\0\r\0\n\0\xE9\0",
                            18)}},
     {},
     {"w.pas"},
     "",
     0,
     "",
     {{"w.htm",
       std::string("\xFF\xFE"
                   "b\0e\0g\0i\0n\0\r\0\n\0\xE9\0",
                   18),
       "w.pas"}},
     {"<pre>\r\n<b>begin</b>\r\n\xC3\xA9\r\n"},
     {}},
    {"Utf16BigEndianFromStandardInput",
     {},
     {},
     {"-"},
     std::string("\xFE\xFF\0e\0n\0d", 8),
     0,
     "",
     {{"-", std::string("\xFE\xFF\0e\0n\0d", 8), "Untitled"}},
     {"<b>end</b>"},
     {}},
    {"MarksNotUsedWhenTextHoldsItsOwn",
     {{"rtl.pas", "{ \xBB }\nbegin\n"}},
     {},
     {"-m", "begin", "rtl.pas"},
     "",
     0,
     "veltrano-convert: warning: rtl.pas: the marks were not used: the text holds \xC2\xAB or \xC2\xBB of its own\n",
     {{"rtl.htm", "{ \xBB }\nbegin\n", "rtl.pas", false, {"begin"}}},
     {"<b>begin</b>"},
     {}},
    {"SparseFileEndsAtItsNul",
     {},
     {},
     {"sparse.pas"},
     "",
     0,
     "veltrano-convert: warning: sparse.pas: the text ends at a NUL character on line 2; the rest is not converted\n",
     {{"sparse.htm", "begin\n", "sparse.pas"}},
     {},
     {}},

    {"MissingInputOthersStillConverted",
     {{"a.pas", kUnit}, {"c.pas", kProgram}},
     {},
     {"a.pas", "missing.pas", "c.pas"},
     "",
     1,
     "veltrano-convert: Cannot open file missing.pas: No such file or directory\n",
     {{"a.htm", kUnit, "a.pas"}, {"c.htm", kProgram, "c.pas"}},
     {},
     {"missing.htm"}},
    // A name echoed with its control characters and invalid bytes escaped.
    {"MissingInputWithControlCharacters",
     {},
     {},
     {"x\x1b]0;owned\x07\xff.pas"},
     "",
     1,
     "veltrano-convert: Cannot open file x\\x1b]0;owned\\x07\\377.pas: No such file or directory\n",
     {},
     {},
     {}},
    {"DirectoryAsInput",
     {{"a.pas", kUnit}},
     {"folder.pas"},
     {"folder.pas", "a.pas"},
     "",
     1,
     "veltrano-convert: Cannot open file folder.pas: Is a directory\n",
     {{"a.htm", kUnit, "a.pas"}},
     {},
     {"folder.htm"}},
    {"MissingMarksFileConvertsNothing",
     {{"a.pas", kUnit}},
     {},
     {"--marks-file", "nope.txt", "a.pas"},
     "",
     1,
     "veltrano-convert: Cannot open file nope.txt: No such file or directory\n",
     {},
     {},
     {"a.htm"}},
    // Said once, not for every page; nothing is converted.
    // As mkdir -p does.
    {"MissingOutputDirectoryIsMade",
     {{"a.pas", kUnit}, {"b.pas", kUnit}},
     {},
     {"-d", "nowhere/deep", "a.pas", "b.pas"},
     "",
     0,
     "",
     {{"nowhere/deep/a.htm", kUnit, "a.pas"}, {"nowhere/deep/b.htm", kUnit, "b.pas"}},
     {},
     {}},
    {"OutputDirectoryIsAFile",
     {{"a.pas", kUnit}, {"file", ""}},
     {},
     {"-d", "file", "a.pas"},
     "",
     1,
     "veltrano-convert: Cannot write into folder file: Not a directory\n",
     {},
     {},
     {"a.htm"}},
    {"OutputIsADirectory",
     {{"a.pas", kUnit}},
     {"out"},
     {"-o", "out", "a.pas"},
     "",
     1,
     "veltrano-convert: Cannot create file out: Is a directory\n",
     {},
     {},
     {}},
    {"OutputWouldReplaceTheInput",
     {{"a.pas", kUnit}},
     {},
     {"-o", "a.pas", "a.pas"},
     "",
     1,
     "veltrano-convert: Cannot create file a.pas: It would replace an input file\n",
     {},
     {},
     {}},
    {"PageBesideItselfWouldReplaceTheInput",
     {{"page.htm", kUnit}, {"b.pas", kUnit}},
     {},
     {"page.htm", "b.pas"},
     "",
     1,
     "veltrano-convert: Cannot create file page.htm: It would replace an input file\n",
     {{"b.htm", kUnit, "b.pas"}},
     {},
     {}},
    {"SameFileUnderAnotherName",
     {{"a.pas", kUnit}},
     {},
     {"-o", "./sub/../a.pas", "a.pas"},
     "",
     1,
     "veltrano-convert: Cannot create file ./sub/../a.pas: It would replace an input file\n",
     {},
     {},
     {}},
    {"PageWouldReplaceAnotherInput",
     {{"a.pas", kUnit}, {"a.htm", kProgram}},
     {},
     {"a.pas", "a.htm"},
     "",
     1,
     "veltrano-convert: Cannot create file a.htm: It would replace an input file\n"
     "veltrano-convert: Cannot create file a.htm: It would replace an input file\n",
     {},
     {},
     {}},
    {"TwoInputsForOnePage",
     {{"a.pas", kUnit}, {"a.dpr", kProgram}},
     {},
     {"a.pas", "a.dpr"},
     "",
     1,
     "veltrano-convert: Cannot create file a.htm: It is also the page of a.pas\n",
     {{"a.htm", kUnit, "a.pas"}},
     {},
     {}},
};

#ifdef _WIN32
// Cases of devices and names that Windows does not have.
const std::map<std::string, std::string> kNotOnThisSystem = {
    {"DeviceIsReadUpToItsFirstNul", "Windows has no /dev/zero"},
    {"MarkupInFileNameIsEscapedInTitle", "a Windows file name cannot hold < or >"},
    {"Windows1252FileNameInTitle", "Windows file names are UTF-16, never bytes that are not UTF-8"},
    {"Windows1252MarkMatchesWindows1252Text", "a Windows command line is UTF-16, never bytes that are not UTF-8"},
    {"MissingInputWithControlCharacters", "a Windows command line is UTF-16, never bytes that are not UTF-8"},
};
#else
// Empty outside Windows, so the lookup in WritesPagesAndReports skips nothing there while staying
// the same code on both systems.
const std::map<std::string, std::string> kNotOnThisSystem;
#endif

// Joins ConverterProgram's work-folder helpers (AddFile, Run, ExpectPage, work_) with a RunCase
// parameter, so each row runs with the same setup and checks.
class ConverterRun : public ConverterProgram, public testing::WithParamInterface<RunCase> {};

// Sets up the row's files and folders, runs the converter once, then checks the exit status,
// standard error, each listed page, the literal text in the first page and the paths that must be
// absent. Unless the first page went to standard output, it also checks that standard output is
// empty.
TEST_P(ConverterRun, WritesPagesAndReports) {
    const RunCase& c = GetParam();
    // Checked before anything is written, so a skipped row makes no files.
    if (const auto why = kNotOnThisSystem.find(c.name); why != kNotOnThisSystem.end())
        GTEST_SKIP() << why->second;
    for (const auto& [name, bytes] : c.files)
        AddFile(name, bytes);
    // Built here rather than through files, because its size cannot be held in a row. The seven
    // bytes are written first, then resize_file extends the file to 3ull << 30 = 3,221,225,472
    // bytes; the unsigned long long shift is needed because that value does not fit in an int. The
    // added bytes read back as zeros.
    if (std::string(c.name) == "SparseFileEndsAtItsNul") {
        // 3 GB that take no room: the converter must not read past the NUL.
        WriteFileBytes(work_ / "sparse.pas", std::string("begin\n\0", 7));
        fs::resize_file(work_ / "sparse.pas", 3ull << 30);
    }
    // Runs after the files are added, so a file and a folder may share a parent path.
    for (const auto& dir : c.dirs)
        fs::create_directories(work_ / dir);

    // The returned ProgramRun carries exitCode, out (standard output) and err (standard error),
    // all read by the checks below.
    const ProgramRun run = Run(c.args, c.input);

    // EXPECT rather than ASSERT, so one wrong value still lets the checks on pages, absent files
    // and standard output report.
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, c.err);
    // Each page also gets the whole run, so a page listed as "-" can be checked against run.out.
    for (const auto& page : c.pages)
        ExpectPage(page, run);
    // Skipped when pageText is empty, so rows without literal text may list no pages. When it is
    // not empty, front() needs a page.
    if (!c.pageText.empty()) {
        const PageSpec& first = c.pages.front();
        // "-" reads the captured standard output; any other path is read as bytes from the work
        // folder, so CR LF pairs and non-ASCII bytes are compared exactly.
        const std::string page = first.path == "-" ? run.out : ReadFileBytes(work_ / first.path);
        // A substring search, since each entry is only a fragment of the page. The fragment is
        // streamed into the failure message, so it shows which one was not found.
        for (const auto& text : c.pageText)
            EXPECT_NE(page.find(text), std::string::npos) << text;
    }
    // Paths are taken relative to work_, like the names in files and dirs.
    for (const auto& name : c.absent)
        EXPECT_FALSE(fs::exists(work_ / name)) << name;
    // A page listed as "-" owns standard output and was checked by ExpectPage. Otherwise,
    // including rows that expect no page at all, any output there is unexpected. Only the first
    // page is tested, and every row that writes to "-" lists that single page.
    if (c.pages.empty() || c.pages.front().path != "-") {
        EXPECT_EQ(run.out, "");
    }
}

// The lambda makes each row's name its test name, for example Cases/ConverterRun.TabWidth, so a
// single row can be picked with --gtest_filter.
INSTANTIATE_TEST_SUITE_P(Cases, ConverterRun, testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One line naming the fault, one pointing at --help, as GNU tools answer.
TEST_F(ConverterProgram, UsageErrorIsOneLineAndAPointerToHelp) {
    // Gives each command line an input it could convert, so the checks at the end of each pass
    // show that a usage error stops the run before any page is written.
    AddFile("a.pas", kUnit);
    // Each entry holds one command line and the message expected between the "veltrano-convert: "
    // prefix and the --help line.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus", "a.pas"}, "unrecognized option '--bogus'"},
        {{"-o", "x.htm", "a.pas", "a.pas"}, "option '-o' takes a single input file"},
        {{"a.pas", "-m"}, "option requires an argument -- 'm'"},
        {{"--marks-file", "-", "-"}, "standard input '-' can be read only once"},
        {{"--fragment=yes", "a.pas"}, "option '--fragment' doesn't allow an argument"},
        {{"--ma", "x", "a.pas"}, "option '--ma' is ambiguous; possibilities: '--mark' '--marks-file' '--mark-lines'"},
        {{"--style", "fancy", "a.pas"}, "invalid style 'fancy' for '--style' (classic, modern or inline)"},
        {{"-e", "NO-SUCH-CODE", "a.pas"}, "unknown encoding 'NO-SUCH-CODE'"},
        {{"--encoding=", "a.pas"}, "unknown encoding ''"},
        // Junk names are no names, and the text echoed is escaped.
        {{"-e", "   ", "a.pas"}, "unknown encoding '   '"},
#ifndef _WIN32
        // A Windows command line is UTF-16: it never holds bytes that are not UTF-8.
        {{"-e", "\xff\xfe", "a.pas"}, "unknown encoding '\\377\\376'"},
#endif
        {{"-e", "utf\x1b[2J-8", "a.pas"}, "unknown encoding 'utf\\x1b[2J-8'"},
        {{"--bogus\x1b\x07", "a.pas"}, "unrecognized option '--bogus\\x1b\\x07'"},
        {{"--style", "caf\xc3\xa9\xc2\x9b", "a.pas"},
         "invalid style 'caf\xc3\xa9\\u009b' for '--style' (classic, modern or inline)"},
    };
    // Every command line runs in the same work folder. Because none of them should write anything,
    // a.htm and x.htm must still be absent after each one, including after the later ones.
    for (const auto& c : cases) {
        // Adds the arguments of the current entry to every failure message, since all entries
        // share one test.
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ProgramRun run = Run(c.args);
        // 2 separates usage errors from the 1 returned when some input or output file fails.
        EXPECT_EQ(run.exitCode, 2);
        // Exactly two lines and nothing else, so nothing else may be printed on standard error.
        EXPECT_EQ(run.err, "veltrano-convert: " + c.message + "\nTry 'veltrano-convert --help'.\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(work_ / "a.htm"));
        EXPECT_FALSE(fs::exists(work_ / "x.htm"));
    }
}

TEST_F(ConverterProgram, HelpAndVersionGoToStandardOutput) {
    // "--vers" is a unique prefix of --version and is accepted as the whole option; the "--ma"
    // entry of the usage test shows that a prefix matching several options is refused.
    const ProgramRun version = Run({"--vers"});
    EXPECT_EQ(version.exitCode, 0);
    // VELTRANO_VERSION is pasted into the literal by string-literal concatenation, so it must
    // expand to a string literal for this to compile.
    EXPECT_TRUE(version.out.starts_with("veltrano-convert (Veltrano) " VELTRANO_VERSION "\nCopyright (C) "))
        << version.out;
    EXPECT_NE(version.out.find("License GPLv3+: GNU GPL version 3 or later"), std::string::npos);
    // Help output goes to standard output with exit status 0, unlike usage errors, which go to
    // standard error with 2.
    const ProgramRun help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: veltrano-convert [OPTION]... [FILE]...\n"));
    EXPECT_EQ(help.err, "");
    // Every option is told, each line within 80 columns.
    for (const char* option :
         {"--line-numbers", "--first-number", "--mark",       "--marks-file",    "--title",  "--style",
          "--tab-width",    "--encoding",     "--fragment",   "--directory",     "--output", "--help",
          "--version",      "--mark-lines",   "--line-range", "--anchor-prefix", "--css",    "--print-css",
          "--color-scheme", "--lang",         "--recursive",  "--suffix"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    // Each pass measures one line: end is the next newline, so end - start is the line's length
    // without it. A 79-byte line starting at 0 has its newline at 79 and passes, while an 80-byte
    // line fails. The length is counted in bytes, and text after the last newline is not measured.
    std::size_t start = 0;
    for (std::size_t end; (end = help.out.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << help.out.substr(start, end - start);
}

// The earlier content is not a page of kUnit. Because ExpectPage compares the whole file, a page
// written over it without truncating would keep some of the old bytes and fail.
TEST_F(ConverterProgram, ReplacesAnEarlierPage) {
    AddFile("a.pas", kUnit);
    WriteFileBytes(work_ / "a.htm", "old page, longer than nothing");
    const ProgramRun run = Run({"a.pas"});
    EXPECT_EQ(run.exitCode, 0);
    ExpectPage({"a.htm", kUnit, "a.pas"}, run);
}

// a.htm is a symbolic link to site/a.htm. After the run, the name must still be a link, and the
// page must be found through its target. The test is skipped when the system refuses to make the
// link.
TEST_F(ConverterProgram, LinkedPageReplacesTheLinkTarget) {
    AddFile("a.pas", kUnit);
    fs::create_directory(work_ / "site");
    WriteFileBytes(work_ / "site" / "a.htm", "old page");
    std::error_code ec;
    // A relative target is resolved from the link's own folder, work_, so the link reaches
    // work_/site/a.htm whatever the current directory is.
    fs::create_symlink(fs::path("site") / "a.htm", work_ / "a.htm", ec);
    if (ec)
        GTEST_SKIP() << "cannot make a symbolic link here: " << ec.message();
    const ProgramRun run = Run({"a.pas"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(work_ / "a.htm"));
    ExpectPage({"site/a.htm", kUnit, "a.pas"}, run);
}

// Many files on all cores: every page right, each from a clear comment
// state, and the failures reported in the order the files were named.
TEST_F(ConverterProgram, ManyFilesInParallelReportInInputOrder) {
    // "-n" makes every page numbered, which matches the true given to each PageSpec below.
    std::vector<std::string> args = {"-n", "-d", "pages"};
    fs::create_directory(work_ / "pages");
    std::vector<PageSpec> pages;
    std::string expectedErr;
    // Sixty inputs. i % 17 == 5 holds for i = 5, 22, 39 and 56, so exactly four files are named
    // but never made. That gives four error lines and exit status 1.
    for (int i = 0; i < 60; ++i) {
        const std::string name = "unit" + std::to_string(i) + ".pas";
        args.push_back(name);
        // The continue comes before AddFile and pages.push_back, so a missing file gets no file
        // and no expected page.
        if (i % 17 == 5) {
            expectedErr += "veltrano-convert: Cannot open file " + name + ": No such file or directory\n";
            continue;
        }
        // Odd files leave a comment open; it must not reach the next file.
        const std::string source =
            std::string(i % 2 ? "{ open\n" : "") + kProgram + std::string(static_cast<std::size_t>(i) * 50, 'x');
        AddFile(name, source);
        pages.push_back({"pages/unit" + std::to_string(i) + ".htm", source, name, true});
    }
    const ProgramRun run = Run(args);
    EXPECT_EQ(run.exitCode, 1);
    // Compared whole, so the four messages must come in the order the files were named, whatever
    // order the conversions finish in.
    EXPECT_EQ(run.err, expectedErr);
    for (const auto& page : pages)
        ExpectPage(page, run);
}

// Compares the whole standard output: the pre block wrapped in its font element with no document
// around it. With -n, lines are numbered from 0, and every line ends in CR LF.
TEST_F(ConverterProgram, FragmentIsThePreBlockInItsFont) {
    AddFile("a.pas", kProgram);
    // "-o -" sends the single page to standard output, so run.out holds all of it.
    const ProgramRun run = Run({"--fragment", "-n", "-o", "-", "a.pas"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "<font size=3pt color=\"black\" face=\"courier new, courier\">\r\n<pre>\r\n"
              "0     <b>program</b> Demo;\r\n1     <b>begin</b>\r\n"
              "2       x := Foo + Bar; <font color=\"navy\"><i>// end</i></font>\r\n3     <b>end.</b>\r\n"
              "\r\n</pre>\r\n</font>\r\n");
}

}  // namespace
}  // namespace veltrano::test
