// SPDX-License-Identifier: GPL-3.0-or-later
// How the arguments are read: options in either spelling, values glued or
// separate, marks kept in order, and every usage error caught before any
// file is touched.
#include <gtest/gtest.h>

#include "cli/command_line.h"

namespace veltrano::cli {
namespace {

using Kind = MarkSource::Kind;

// One argument list that ParseCommandLine must accept, with what it must give. The marks are kind
// and value pairs in the order given. The -o and -d values are empty optionals when the option is
// absent.
struct AcceptedCase {
    std::vector<std::string> args;
    bool numbering;
    std::vector<std::pair<Kind, std::string>> marks;
    std::optional<std::string> outputFile;
    std::optional<std::string> outputDir;
    std::vector<std::string> inputs;
};

// Each row is checked field by field by the test below. "--mark" followed by "-n" takes "-n" as
// its value, so that row leaves numbering false. "--" ends the options, so "-n" and "--help" after
// it are inputs. An empty value, as in "-m" "" or "--mark=", still makes a text mark.
const AcceptedCase kAccepted[] = {
    {{"a.pas"}, false, {}, {}, {}, {"a.pas"}},
    {{"-n", "a.pas", "b.dpr"}, true, {}, {}, {}, {"a.pas", "b.dpr"}},
    {{"a.pas", "--line-numbers"}, true, {}, {}, {}, {"a.pas"}},
    {{"-m", "Foo", "--marks-file", "m.txt", "--mark=Bar", "-mBaz", "--mark", "-n", "a.pas"},
     false,
     {{Kind::Text, "Foo"}, {Kind::File, "m.txt"}, {Kind::Text, "Bar"}, {Kind::Text, "Baz"}, {Kind::Text, "-n"}},
     {},
     {},
     {"a.pas"}},
    {{"-m", "", "a.pas"}, false, {{Kind::Text, ""}}, {}, {}, {"a.pas"}},
    {{"-o", "out.htm", "a.pas"}, false, {}, "out.htm", {}, {"a.pas"}},
    {{"--output=-", "-"}, false, {}, "-", {}, {"-"}},
    {{"-dpages", "a.pas", "-"}, false, {}, {}, "pages", {"a.pas", "-"}},
    {{"--directory", "pages", "a.pas"}, false, {}, {}, "pages", {"a.pas"}},
    {{"--", "-n", "--help"}, false, {}, {}, {}, {"-n", "--help"}},
    // As getopt_long reads them: short options bundled, the last one taking
    // the rest or the next argument; long names shortened while unambiguous.
    {{"-nm", "Foo", "a.pas"}, true, {{Kind::Text, "Foo"}}, {}, {}, {"a.pas"}},
    {{"-nmFoo", "a.pas"}, true, {{Kind::Text, "Foo"}}, {}, {}, {"a.pas"}},
    {{"-nd", "pages", "a.pas"}, true, {}, {}, "pages", {"a.pas"}},
    {{"--line-n", "--marks=m.txt", "--dir", "p", "a.pas"}, true, {{Kind::File, "m.txt"}}, {}, "p", {"a.pas"}},
    {{"--out=o", "--", "-a.pas"}, false, {}, "o", {}, {"-a.pas"}},
    {{"--mark=", "a.pas"}, false, {{Kind::Text, ""}}, {}, {}, {"a.pas"}},
    // No FILE: standard input.
    {{}, false, {}, {}, {}, {"-"}},
    {{"-n"}, true, {}, {}, {}, {"-"}},
};

// Every row must parse with an empty error string. Help and version must stay off, since no row
// asks for them.
TEST(CommandLine, AcceptsOptionsInEverySpelling) {
    for (const auto& c : kAccepted) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ParseResult parsed = ParseCommandLine(c.args);
        ASSERT_EQ(parsed.error, "");
        const CommandLine& cl = parsed.commandLine;
        EXPECT_EQ(cl.numbering, c.numbering);
        // The sizes are asserted first, so the loop below never indexes past cl.marks.
        ASSERT_EQ(cl.marks.size(), c.marks.size());
        for (std::size_t i = 0; i < c.marks.size(); ++i) {
            EXPECT_EQ(cl.marks[i].kind, c.marks[i].first);
            EXPECT_EQ(cl.marks[i].value, c.marks[i].second);
        }
        EXPECT_EQ(cl.outputFile, c.outputFile);
        EXPECT_EQ(cl.outputDir, c.outputDir);
        EXPECT_EQ(cl.inputs, c.inputs);
        EXPECT_FALSE(cl.help);
        EXPECT_FALSE(cl.version);
    }
}

// No input is given and no error may come. Only the version case checks the error string; the help
// cases check the flag alone.
TEST(CommandLine, HelpAndVersionNeedNoInput) {
    EXPECT_TRUE(ParseCommandLine({"--help"}).commandLine.help);
    EXPECT_TRUE(ParseCommandLine({"-h"}).commandLine.help);
    const ParseResult version = ParseCommandLine({"--version"});
    EXPECT_EQ(version.error, "");
    EXPECT_TRUE(version.commandLine.version);
}

// The values come glued ("--style=mod", "-eKOI8-R") or as the next argument ("--first-number"
// "1"). "mod" is read as PageStyle::Modern.
TEST(CommandLine, PageOptionsTakeTheirValues) {
    const ParseResult parsed = ParseCommandLine(
        {"--title=My unit", "--first-number", "1", "--style=mod", "--tab-width=4", "-eKOI8-R", "a.pas"});
    ASSERT_EQ(parsed.error, "");
    const CommandLine& cl = parsed.commandLine;
    EXPECT_EQ(cl.title, "My unit");
    EXPECT_EQ(cl.firstNumber, 1);
    EXPECT_EQ(cl.style, PageStyle::Modern);
    EXPECT_EQ(cl.tabWidth, 4);
    EXPECT_EQ(cl.encoding, "KOI8-R");
    // A line with only a file gives the defaults. These are no title, first number 0, the classic
    // style, tab width 0, no encoding and no rules.
    const CommandLine defaults = ParseCommandLine({"a.pas"}).commandLine;
    EXPECT_EQ(defaults.title, std::nullopt);
    EXPECT_EQ(defaults.firstNumber, 0);
    EXPECT_EQ(defaults.style, PageStyle::Classic);
    EXPECT_EQ(defaults.tabWidth, 0);
    EXPECT_EQ(defaults.encoding, std::nullopt);
    // The short and long spellings of the style option are both read. The value "p" for --rules
    // gives ColouringRules::Pascal.
    EXPECT_EQ(ParseCommandLine({"-s", "inline"}).commandLine.style, PageStyle::Inline);
    EXPECT_EQ(ParseCommandLine({"--style=classic"}).commandLine.style, PageStyle::Classic);
    EXPECT_EQ(defaults.rules, std::nullopt);
    EXPECT_EQ(ParseCommandLine({"--rules=p"}).commandLine.rules, ColouringRules::Pascal);
    EXPECT_EQ(ParseCommandLine({"--rules", "classic"}).commandLine.rules, ColouringRules::Classic);
}

// An argument list and the exact error message expected for it. An empty message means the list is
// accepted.
struct RejectedCase {
    std::vector<std::string> args;
    std::string error;
};

// The unknown, ambiguous and missing-argument messages follow getopt_long's wording. An
// abbreviation is reported under its full name, as "--dir" is as '--directory'. The other rows are
// checks made after reading. "-o" with no FILE is accepted, because the input then is "-", a
// single one. "--marks-file -" fails because the default input also reads "-". The number ranges
// are 0 to 1000000000 and 1 to 64.
const RejectedCase kRejected[] = {
    {{"--bogus", "a.pas"}, "unrecognized option '--bogus'"},
    {{"-x", "a.pas"}, "invalid option -- 'x'"},
    {{"-nx", "a.pas"}, "invalid option -- 'x'"},
    {{"--line-numbers=yes", "a.pas"}, "option '--line-numbers' doesn't allow an argument"},
    {{"--f", "a.pas"}, "option '--f' is ambiguous; possibilities: '--fragment' '--first-number'"},
    {{"a.pas", "-m"}, "option requires an argument -- 'm'"},
    {{"a.pas", "-nm"}, "option requires an argument -- 'm'"},
    {{"a.pas", "--marks-file"}, "option '--marks-file' requires an argument"},
    {{"a.pas", "-o"}, "option requires an argument -- 'o'"},
    {{"a.pas", "--dir"}, "option '--directory' requires an argument"},
    {{"-o", "x.htm", "a.pas", "b.pas"}, "option '-o' takes a single input file"},
    {{"-o", "x.htm"}, ""},
    {{"-o", "x.htm", "-d", "pages", "a.pas"}, "options '-o' and '-d' exclude each other"},
    {{"-o", "x.htm", "--output", "y.htm", "a.pas"}, "option '--output' given more than once"},
    {{"-d", "p", "-d", "q", "a.pas"}, "option '-d' given more than once"},
    {{"-", "a.pas", "-"}, "standard input '-' can be read only once"},
    {{"--marks-file", "-"}, "standard input '-' can be read only once"},
    {{"--first-number", "-1"}, "invalid line number '-1' for '--first-number' (0 to 1000000000)"},
    {{"--first-number=1000000001"}, "invalid line number '1000000001' for '--first-number' (0 to 1000000000)"},
    {{"--first-number=1x"}, "invalid line number '1x' for '--first-number' (0 to 1000000000)"},
    {{"--tab-width=0"}, "invalid tab width '0' for '--tab-width' (1 to 64)"},
    {{"--tab-width="}, "invalid tab width '' for '--tab-width' (1 to 64)"},
    {{"-s", "bold"}, "invalid style 'bold' for '-s' (classic, modern or inline)"},
    {{"--rules=delphi"}, "invalid rules 'delphi' for '--rules' (classic or pascal)"},
    {{"--rules="}, "invalid rules '' for '--rules' (classic or pascal)"},
};

// The strings are compared exactly, so any change to a message's wording in ParseCommandLine fails
// here.
TEST(CommandLine, RejectsUsageErrors) {
    for (const auto& c : kRejected) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
    }
}

// FILE arguments alone go through the file names they stand for (the
// program's wildcards on Windows); option values, "-" and nothing else. The
// files are counted after that, so "-o" with a pattern for two is an error.
TEST(CommandLine, OnlyFileArgumentsStandForFiles) {
    // Turns any argument holding '*' into a.pas and b.pas and returns the others as they are.
    const FileNames twoForAStar = [](const std::string& argument) {
        return argument.find('*') == std::string::npos ? std::vector<std::string>{argument}
                                                       : std::vector<std::string>{"a.pas", "b.pas"};
    };
    // Traced: the values of -m, --marks-file and -d keep their stars. "x*.pas" becomes a.pas and
    // b.pas. "-" and c.pas pass through. The "*" after "--" is still a FILE, so it expands too,
    // giving six inputs.
    const ParseResult parsed =
        ParseCommandLine({"-m", "*", "--marks-file=*.txt", "-d", "*", "x*.pas", "-", "c.pas", "--", "*"}, twoForAStar);
    ASSERT_EQ(parsed.error, "");
    const CommandLine& cl = parsed.commandLine;
    ASSERT_EQ(cl.marks.size(), 2u);
    EXPECT_EQ(cl.marks[0].value, "*");
    EXPECT_EQ(cl.marks[1].value, "*.txt");
    EXPECT_EQ(cl.outputDir, "*");
    EXPECT_EQ(cl.inputs, (std::vector<std::string>{"a.pas", "b.pas", "-", "c.pas", "a.pas", "b.pas"}));
    // The files are counted after expansion: one pattern that gives two files breaks the
    // single-input rule of -o.
    EXPECT_EQ(ParseCommandLine({"-o", "x.htm", "*.pas"}, twoForAStar).error, "option '-o' takes a single input file");
}

}  // namespace
}  // namespace veltrano::cli
