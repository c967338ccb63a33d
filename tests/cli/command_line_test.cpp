// How the arguments are read: options in either spelling, values glued or
// separate, marks kept in order, and every usage error caught before any
// file is touched.
#include <gtest/gtest.h>

#include "cli/command_line.h"

namespace veltrano::cli {
namespace {

using Kind = MarkSource::Kind;

struct AcceptedCase {
    std::vector<std::string> args;
    bool numbering;
    std::vector<std::pair<Kind, std::string>> marks;
    std::optional<std::string> outputFile;
    std::optional<std::string> outputDir;
    std::vector<std::string> inputs;
};

const AcceptedCase kAccepted[] = {
    {{"a.pas"}, false, {}, {}, {}, {"a.pas"}},
    {{"-n", "a.pas", "b.dpr"}, true, {}, {}, {}, {"a.pas", "b.dpr"}},
    {{"a.pas", "--line-numbers"}, true, {}, {}, {}, {"a.pas"}},
    {{"-m", "Foo", "--marks-file", "m.txt", "--mark=Bar", "-mBaz", "--mark", "-n", "a.pas"},
     false,
     {{Kind::Text, "Foo"}, {Kind::File, "m.txt"}, {Kind::Text, "Bar"}, {Kind::Text, "Baz"},
      {Kind::Text, "-n"}},
     {}, {}, {"a.pas"}},
    {{"-m", "", "a.pas"}, false, {{Kind::Text, ""}}, {}, {}, {"a.pas"}},
    {{"-o", "out.htm", "a.pas"}, false, {}, "out.htm", {}, {"a.pas"}},
    {{"--output=-", "-"}, false, {}, "-", {}, {"-"}},
    {{"-dpages", "a.pas", "-"}, false, {}, {}, "pages", {"a.pas", "-"}},
    {{"--directory", "pages", "a.pas"}, false, {}, {}, "pages", {"a.pas"}},
    {{"--", "-n", "--help"}, false, {}, {}, {}, {"-n", "--help"}},
};

TEST(CommandLine, AcceptsOptionsInEverySpelling) {
    for (const auto& c : kAccepted) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ParseResult parsed = ParseCommandLine(c.args);
        ASSERT_EQ(parsed.error, "");
        const CommandLine& cl = parsed.commandLine;
        EXPECT_EQ(cl.numbering, c.numbering);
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

TEST(CommandLine, HelpAndVersionNeedNoInput) {
    EXPECT_TRUE(ParseCommandLine({"--help"}).commandLine.help);
    EXPECT_TRUE(ParseCommandLine({"-h"}).commandLine.help);
    const ParseResult version = ParseCommandLine({"--version"});
    EXPECT_EQ(version.error, "");
    EXPECT_TRUE(version.commandLine.version);
    EXPECT_EQ(VersionText(), "veltrano-convert (Veltrano " VELTRANO_VERSION ")\n");
}

struct RejectedCase {
    std::vector<std::string> args;
    std::string error;
};

const RejectedCase kRejected[] = {
    {{}, "no input file"},
    {{"-n"}, "no input file"},
    {{"--bogus", "a.pas"}, "unknown option '--bogus'"},
    {{"-x", "a.pas"}, "unknown option '-x'"},
    {{"-nx", "a.pas"}, "unknown option '-nx'"},
    {{"--line-numbers=yes", "a.pas"}, "unknown option '--line-numbers=yes'"},
    {{"a.pas", "-m"}, "option '-m' needs a value"},
    {{"a.pas", "--marks-file"}, "option '--marks-file' needs a value"},
    {{"a.pas", "-o"}, "option '-o' needs a value"},
    {{"a.pas", "--directory"}, "option '--directory' needs a value"},
    {{"-o", "x.htm", "a.pas", "b.pas"}, "option '-o' takes a single input file"},
    {{"-o", "x.htm", "-d", "pages", "a.pas"}, "options '-o' and '-d' exclude each other"},
    {{"-o", "x.htm", "--output", "y.htm", "a.pas"}, "option '--output' given more than once"},
    {{"-d", "p", "-d", "q", "a.pas"}, "option '-d' given more than once"},
    {{"-", "a.pas", "-"}, "standard input '-' can be read only once"},
};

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
    const FileNames twoForAStar = [](const std::string& argument) {
        return argument.find('*') == std::string::npos ? std::vector<std::string>{argument}
                                                       : std::vector<std::string>{"a.pas", "b.pas"};
    };
    const ParseResult parsed =
        ParseCommandLine({"-m", "*", "--marks-file=*.txt", "-d", "*", "x*.pas", "-", "c.pas", "--", "*"}, twoForAStar);
    ASSERT_EQ(parsed.error, "");
    const CommandLine& cl = parsed.commandLine;
    ASSERT_EQ(cl.marks.size(), 2u);
    EXPECT_EQ(cl.marks[0].value, "*");
    EXPECT_EQ(cl.marks[1].value, "*.txt");
    EXPECT_EQ(cl.outputDir, "*");
    EXPECT_EQ(cl.inputs, (std::vector<std::string>{"a.pas", "b.pas", "-", "c.pas", "a.pas", "b.pas"}));
    EXPECT_EQ(ParseCommandLine({"-o", "x.htm", "*.pas"}, twoForAStar).error, "option '-o' takes a single input file");
}

}  // namespace
}  // namespace veltrano::cli
