// veltrano-convert run as a user runs it: which pages it writes where, what
// it says on standard error, its exit status, and that it leaves no
// temporary file and never replaces an input. Every page is compared with
// what the conversion core gives for the same text, title and options.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "convert/converter.h"
#include "convert/document_text.h"
#include "program_runner.h"

namespace veltrano::test {
namespace {

namespace fs = std::filesystem;

struct PageSpec {
    std::string path; // "-": standard output
    std::string source;
    std::string title;
    bool numbering = false;
    std::vector<std::string> marks = {};
};

std::string ExpectedPage(const PageSpec& spec) {
    ConversionOptions options;
    options.fileName = spec.title;
    options.numbering = spec.numbering;
    options.marks = spec.marks;
    CommentState state;
    return ConvertDocument(DecodeText(spec.source), options, state);
}

class ConverterProgram : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        root_ = fs::temp_directory_path() / ("veltrano-cli-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(work_ = root_ / "work");
        fs::create_directories(scratch_ = root_ / "scratch");
    }
    void TearDown() override { fs::remove_all(root_); }

    void AddFile(const std::string& name, const std::string& bytes) {
        fs::create_directories((work_ / name).parent_path());
        WriteFileBytes(work_ / name, bytes);
        inputs_[name] = bytes;
    }

    ProgramRun Run(const std::vector<std::string>& args, const std::string& input = "") {
        ProgramRun run = RunConverter(work_, scratch_, args, input);
        ExpectNoTempFiles();
        ExpectInputsUnchanged();
        return run;
    }

    void ExpectNoTempFiles() {
        for (const auto& entry : fs::recursive_directory_iterator(work_))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }

    void ExpectInputsUnchanged() {
        for (const auto& [name, bytes] : inputs_)
            EXPECT_EQ(ReadFileBytes(work_ / name), bytes) << name << " was changed";
    }

    void ExpectPage(const PageSpec& spec, const ProgramRun& run) {
        const std::string expected = ExpectedPage(spec);
        if (spec.path == "-") {
            EXPECT_EQ(run.out, expected);
            return;
        }
        ASSERT_TRUE(fs::exists(work_ / spec.path)) << spec.path << " was not written";
        EXPECT_EQ(ReadFileBytes(work_ / spec.path), expected) << spec.path;
    }

    fs::path root_, work_, scratch_;
    std::map<std::string, std::string> inputs_;
};

struct RunCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> dirs;
    std::vector<std::string> args;
    std::string input; // standard input
    int exitCode;
    std::string err; // all of standard error
    std::vector<PageSpec> pages;
    std::vector<std::string> pageText; // literally in the first page
    std::vector<std::string> absent;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

const std::string kProgram = "program Demo;\r\nbegin\r\n  x := Foo + Bar; // end\r\nend.\r\n";
const std::string kUnit = "unit A;\ninterface\nimplementation\nend.\n";

const RunCase kRunCases[] = {
    {"PageBesideTheInput", {{"main.pas", kProgram}}, {}, {"main.pas"}, "", 0, "",
     {{"main.htm", kProgram, "main.pas"}},
     {"<title>main.pas</title>\r\n", "<b>program</b> Demo;\r\n<b>begin</b>\r\n"}, {}},
    {"NameWithoutExtensionGetsHtmAppended", {{"README", kUnit}}, {}, {"README"}, "", 0, "",
     {{"README.htm", kUnit, "README"}}, {}, {}},
    {"PagesIntoDirectory", {{"a.pas", kUnit}, {"sub/b.dpr", kProgram}}, {"pages"},
     {"-d", "pages", "a.pas", "sub/b.dpr"}, "", 0, "",
     {{"pages/a.htm", kUnit, "a.pas"}, {"pages/b.htm", kProgram, "b.dpr"}}, {}, {"a.htm", "sub/b.htm"}},
    {"OutputFile", {{"a.pas", kUnit}}, {"out"}, {"-o", "out/page.html", "a.pas"}, "", 0, "",
     {{"out/page.html", kUnit, "a.pas"}}, {}, {"a.htm"}},
    {"StandardInputToStandardOutput", {}, {}, {"-"}, "begin\n", 0, "",
     {{"-", "begin\n", "Untitled"}}, {"<title>Untitled</title>", "<pre>\r\n<b>begin</b>\r\n\r\n</pre>"}, {}},
    {"StandardInputToFile", {}, {}, {"-o", "stdin.htm", "-"}, kUnit, 0, "",
     {{"stdin.htm", kUnit, "Untitled"}}, {}, {}},
    {"FileToStandardOutput", {{"a.pas", kUnit}}, {}, {"-o", "-", "a.pas"}, "", 0, "",
     {{"-", kUnit, "a.pas"}}, {}, {"a.htm"}},
    {"LineNumbers", {{"a.pas", kProgram}}, {}, {"--line-numbers", "a.pas"}, "", 0, "",
     {{"a.htm", kProgram, "a.pas", true}}, {"0     <b>program</b> Demo;\r\n1     <b>begin</b>"}, {}},
    // Each mark is placed in the text as earlier marks left it, so the order
    // decides: "o + B" taken first leaves no "Foo" to mark.
    {"MarksInCommandLineOrder", {{"a.pas", kProgram}, {"marks.txt", "Foo\r\n\r\nDemo\n"}}, {},
     {"-m", "o + B", "--marks-file", "marks.txt", "a.pas"}, "", 0, "",
     {{"a.htm", kProgram, "a.pas", false, {"o + B", "Foo", "", "Demo"}}},
     {"<b>program</b> <font color=\"red\">Demo</font>;", "x := Fo<font color=\"red\">o + B</font>ar;"}, {}},
    {"Windows1252Input", {{"a.pas", "s := 'caf\xE9 \x80'; // \xAB\n"}}, {}, {"a.pas"}, "", 0, "",
     {{"a.htm", "s := 'caf\xE9 \x80'; // \xAB\n", "a.pas"}},
     {"s := 'caf\xC3\xA9 \xE2\x82\xAC';"}, {}},
    {"Windows1252MarkMatchesWindows1252Text", {{"a.pas", "s := 'caf\xE9';\n"}}, {}, {"-m", "caf\xE9", "a.pas"},
     "", 0, "", {{"a.htm", "s := 'caf\xE9';\n", "a.pas", false, {"caf\xC3\xA9"}}},
     {"s := '<font color=\"red\">caf\xC3\xA9</font>';"}, {}},
    {"Utf8BytesOfMarkCodesAreNoMarks", {{"a.pas", "// No\xC3\xABl \xC5\xBB\n"}}, {}, {"a.pas"}, "", 0, "",
     {{"a.htm", "// No\xC3\xABl \xC5\xBB\n", "a.pas"}},
     {"<font color=\"navy\"><i>// No\xC3\xABl \xC5\xBB</i></font>\r\n"}, {}},
    {"TextEndsAtFirstNul", {{"a.pas", std::string("begin\nx\0end\n", 12)}}, {}, {"a.pas"}, "", 0,
     "veltrano-convert: warning: a.pas: the text ends at a NUL character on line 2; the rest is not converted\n",
     {{"a.htm", "begin\nx", "a.pas"}}, {"<b>begin</b>\r\nx\r\n\r\n</pre>"}, {}},
    {"DeviceIsReadUpToItsFirstNul", {}, {}, {"-o", "zero.htm", "/dev/zero"}, "", 0,
     "veltrano-convert: warning: /dev/zero: the text ends at a NUL character on line 1; the rest is not converted\n",
     {{"zero.htm", "", "zero"}}, {}, {}},
    {"EachFileStartsWithClearCommentState", {{"a.pas", "{ open\n"}, {"b.pas", "begin\n"}}, {},
     {"a.pas", "b.pas"}, "", 0, "",
     {{"b.htm", "begin\n", "b.pas"}, {"a.htm", "{ open\n", "a.pas"}}, {"<b>begin</b>"}, {}},
    {"MarkupInFileNameIsEscapedInTitle", {{"a<b>&.pas", kUnit}}, {}, {"a<b>&.pas"}, "", 0, "",
     {{"a<b>&.htm", kUnit, "a<b>&.pas"}}, {"<title>a&lt;b&gt;&amp;.pas</title>"}, {}},

    // A name that is not UTF-8 is read as Windows-1252, so the page stays UTF-8.
    {"Windows1252FileNameInTitle", {{"caf\xE9.pas", kUnit}}, {}, {"caf\xE9.pas"}, "", 0, "",
     {{"caf\xE9.htm", kUnit, "caf\xC3\xA9.pas"}}, {"<title>caf\xC3\xA9.pas</title>"}, {}},
    {"NameOf250Characters", {{std::string(246, 'n') + ".pas", kUnit}}, {}, {std::string(246, 'n') + ".pas"},
     "", 0, "", {{std::string(246, 'n') + ".htm", kUnit, std::string(246, 'n') + ".pas"}}, {}, {}},
    {"Utf16LittleEndian", {{"w.pas", std::string("\xFF\xFE" "b\0e\0g\0i\0n\0\r\0\n\0\xE9\0", 18)}}, {},
     {"w.pas"}, "", 0, "", {{"w.htm", std::string("\xFF\xFE" "b\0e\0g\0i\0n\0\r\0\n\0\xE9\0", 18), "w.pas"}},
     {"<pre>\r\n<b>begin</b>\r\n\xC3\xA9\r\n"}, {}},
    {"Utf16BigEndianFromStandardInput", {}, {}, {"-"}, std::string("\xFE\xFF\0e\0n\0d", 8), 0, "",
     {{"-", std::string("\xFE\xFF\0e\0n\0d", 8), "Untitled"}}, {"<b>end</b>"}, {}},
    {"MarksNotUsedWhenTextHoldsItsOwn", {{"rtl.pas", "{ \xBB }\nbegin\n"}}, {}, {"-m", "begin", "rtl.pas"},
     "", 0, "veltrano-convert: warning: rtl.pas: the marks were not used: the text holds \xC2\xAB or \xC2\xBB of its own\n",
     {{"rtl.htm", "{ \xBB }\nbegin\n", "rtl.pas", false, {"begin"}}}, {"<b>begin</b>"}, {}},
    {"SparseFileEndsAtItsNul", {}, {}, {"sparse.pas"}, "", 0,
     "veltrano-convert: warning: sparse.pas: the text ends at a NUL character on line 2; the rest is not converted\n",
     {{"sparse.htm", "begin\n", "sparse.pas"}}, {}, {}},

    {"MissingInputOthersStillConverted", {{"a.pas", kUnit}, {"c.pas", kProgram}}, {},
     {"a.pas", "missing.pas", "c.pas"}, "", 1, "Cannot open file missing.pas: No such file or directory\n",
     {{"a.htm", kUnit, "a.pas"}, {"c.htm", kProgram, "c.pas"}}, {}, {"missing.htm"}},
    {"DirectoryAsInput", {{"a.pas", kUnit}}, {"folder.pas"}, {"folder.pas", "a.pas"}, "", 1,
     "Cannot open file folder.pas: Is a directory\n", {{"a.htm", kUnit, "a.pas"}}, {}, {"folder.htm"}},
    {"MissingMarksFileConvertsNothing", {{"a.pas", kUnit}}, {}, {"--marks-file", "nope.txt", "a.pas"},
     "", 1, "Cannot open file nope.txt: No such file or directory\n", {}, {}, {"a.htm"}},
    {"MissingOutputDirectory", {{"a.pas", kUnit}, {"b.pas", kUnit}}, {}, {"-d", "nowhere", "a.pas", "b.pas"},
     "", 1, "Cannot create file nowhere/a.htm: No such file or directory\n"
     "Cannot create file nowhere/b.htm: No such file or directory\n", {}, {}, {"nowhere"}},
    {"OutputIsADirectory", {{"a.pas", kUnit}}, {"out"}, {"-o", "out", "a.pas"}, "", 1,
     "Cannot create file out: Is a directory\n", {}, {}, {}},
    {"OutputWouldReplaceTheInput", {{"a.pas", kUnit}}, {}, {"-o", "a.pas", "a.pas"}, "", 1,
     "Cannot create file a.pas: It would replace an input file\n", {}, {}, {}},
    {"PageBesideItselfWouldReplaceTheInput", {{"page.htm", kUnit}, {"b.pas", kUnit}}, {},
     {"page.htm", "b.pas"}, "", 1, "Cannot create file page.htm: It would replace an input file\n", {{"b.htm", kUnit, "b.pas"}}, {}, {}},
    {"SameFileUnderAnotherName", {{"a.pas", kUnit}}, {}, {"-o", "./sub/../a.pas", "a.pas"}, "", 1,
     "Cannot create file ./sub/../a.pas: It would replace an input file\n", {}, {}, {}},
    {"PageWouldReplaceAnotherInput", {{"a.pas", kUnit}, {"a.htm", kProgram}}, {}, {"a.pas", "a.htm"},
     "", 1, "Cannot create file a.htm: It would replace an input file\n"
     "Cannot create file a.htm: It would replace an input file\n", {}, {}, {}},
    {"TwoInputsForOnePage", {{"a.pas", kUnit}, {"a.dpr", kProgram}}, {}, {"a.pas", "a.dpr"}, "", 1,
     "Cannot create file a.htm: It is also the page of a.pas\n", {{"a.htm", kUnit, "a.pas"}}, {}, {}},
};

class ConverterRun : public ConverterProgram, public testing::WithParamInterface<RunCase> {};

TEST_P(ConverterRun, WritesPagesAndReports) {
    const RunCase& c = GetParam();
    for (const auto& [name, bytes] : c.files) AddFile(name, bytes);
    if (std::string(c.name) == "SparseFileEndsAtItsNul") {
        // 3 GB that take no room: the converter must not read past the NUL.
        WriteFileBytes(work_ / "sparse.pas", std::string("begin\n\0", 7));
        fs::resize_file(work_ / "sparse.pas", 3ull << 30);
    }
    for (const auto& dir : c.dirs) fs::create_directories(work_ / dir);

    const ProgramRun run = Run(c.args, c.input);

    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, c.err);
    for (const auto& page : c.pages) ExpectPage(page, run);
    if (!c.pageText.empty()) {
        const PageSpec& first = c.pages.front();
        const std::string page = first.path == "-" ? run.out : ReadFileBytes(work_ / first.path);
        for (const auto& text : c.pageText) EXPECT_NE(page.find(text), std::string::npos) << text;
    }
    for (const auto& name : c.absent) EXPECT_FALSE(fs::exists(work_ / name)) << name;
    if (c.pages.empty() || c.pages.front().path != "-") {
        EXPECT_EQ(run.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConverterRun, testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConverterProgram, UsageErrorPrintsMessageAndUsage) {
    AddFile("a.pas", kUnit);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--bogus", "a.pas"}, {}, {"-o", "x.htm", "a.pas", "a.pas"}, {"a.pas", "-m"},
             {"--marks-file", "-", "-"}, {"--fragment=yes", "a.pas"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const ProgramRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.starts_with("veltrano-convert: ")) << run.err;
        EXPECT_NE(run.err.find("\n\nUsage: veltrano-convert [options] FILE...\n"), std::string::npos);
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(work_ / "a.htm"));
        EXPECT_FALSE(fs::exists(work_ / "x.htm"));
    }
}

TEST_F(ConverterProgram, HelpAndVersionGoToStandardOutput) {
    const ProgramRun version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "veltrano-convert (Veltrano 1.1)\n");
    const ProgramRun help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: veltrano-convert [options] FILE...\n"));
    EXPECT_NE(help.out.find("--marks-file FILE"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

TEST_F(ConverterProgram, ReplacesAnEarlierPage) {
    AddFile("a.pas", kUnit);
    WriteFileBytes(work_ / "a.htm", "old page, longer than nothing");
    const ProgramRun run = Run({"a.pas"});
    EXPECT_EQ(run.exitCode, 0);
    ExpectPage({"a.htm", kUnit, "a.pas"}, run);
}

TEST_F(ConverterProgram, LinkedPageReplacesTheLinkTarget) {
    AddFile("a.pas", kUnit);
    fs::create_directory(work_ / "site");
    WriteFileBytes(work_ / "site" / "a.htm", "old page");
    fs::create_symlink("site/a.htm", work_ / "a.htm");
    const ProgramRun run = Run({"a.pas"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(work_ / "a.htm"));
    ExpectPage({"site/a.htm", kUnit, "a.pas"}, run);
}

// A pipe (or device) named as the output is written to, not replaced by a file.
TEST_F(ConverterProgram, PipeAsOutputIsWrittenNotReplaced) {
    AddFile("a.pas", kUnit);
    const fs::path pipe = work_ / "pipe.htm";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    // Held open for reading and writing, the pipe takes the small page
    // without a reader waiting and never blocks this test.
    const int fd = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    const ProgramRun run = Run({"-o", "pipe.htm", "a.pas"});
    std::string received(1 << 16, '\0');
    const ssize_t got = read(fd, received.data(), received.size());
    close(fd);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(fs::is_fifo(pipe));
    received.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    EXPECT_EQ(received, ExpectedPage({"", kUnit, "a.pas"}));
}

// Many files on all cores: every page right, each from a clear comment
// state, and the failures reported in the order the files were named.
TEST_F(ConverterProgram, ManyFilesInParallelReportInInputOrder) {
    std::vector<std::string> args = {"-n", "-d", "pages"};
    fs::create_directory(work_ / "pages");
    std::vector<PageSpec> pages;
    std::string expectedErr;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "unit" + std::to_string(i) + ".pas";
        args.push_back(name);
        if (i % 17 == 5) {
            expectedErr += "Cannot open file " + name + ": No such file or directory\n";
            continue;
        }
        // Odd files leave a comment open; it must not reach the next file.
        const std::string source = std::string(i % 2 ? "{ open\n" : "") + kProgram +
                                   std::string(static_cast<std::size_t>(i) * 50, 'x');
        AddFile(name, source);
        pages.push_back({"pages/unit" + std::to_string(i) + ".htm", source, name, true});
    }
    const ProgramRun run = Run(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, expectedErr);
    for (const auto& page : pages) ExpectPage(page, run);
}

TEST_F(ConverterProgram, ProgressBarOnTerminalForLongBatches) {
    std::vector<std::string> args;
    for (int i = 0; i < 25; ++i) {
        const std::string name = "f" + std::to_string(i) + ".pas";
        AddFile(name, kUnit);
        args.push_back(name);
    }
    args.push_back("missing.pas");
    const ProgramRun run = RunConverterOnTerminal(work_, args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Converting ["), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("] 96% 25/26 files"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Cannot open file missing.pas: No such file or directory"), std::string::npos)
        << run.err;
    // The bar is erased at the end: the terminal's last line is blank.
    const auto lastReturn = run.err.find_last_of('\r');
    ASSERT_NE(lastReturn, std::string::npos);
    EXPECT_EQ(run.err.substr(lastReturn + 1), "");
    EXPECT_TRUE(fs::exists(work_ / "f24.htm"));
}

bool TempFileIn(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".tmp") return true;
    return false;
}

// Ended by any signal that ends a process while its page is being written,
// the program leaves the page either whole or not there at all, and no
// temporary file.
TEST_F(ConverterProgram, SignalledRunLeavesNoPartialPage) {
    std::string source;
    const std::string examples = ReadFileBytes(fs::path(VELTRANO_EXAMPLES) / "Geometry.pas");
    ASSERT_FALSE(examples.empty());
    while (source.size() < (4u << 20)) source += examples;
    AddFile("big.pas", source);

    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove(work_ / "big.htm");
        const int pid = StartConverter(work_, {"big.pas"});
        std::optional<int> exitCode;
        while (!(exitCode = ExitCodeIfEnded(pid))) {
            if (TempFileIn(work_)) {
                kill(pid, signal);
                exitCode = WaitForExit(pid);
                break;
            }
        }
        EXPECT_TRUE(*exitCode == 0 || *exitCode == 128 + signal) << *exitCode;
        ExpectNoTempFiles();
        if (fs::exists(work_ / "big.htm")) {
            ExpectPage({"big.htm", source, "big.pas"}, {});
        }
    }
}

// Over the file-size limit the write fails like any other: the reason, exit
// 1, the old page intact and no temporary file; the process is not killed.
TEST_F(ConverterProgram, FileSizeLimitIsAnErrorNotADeath) {
    AddFile("big.pas", std::string(200000, 'x') + "\n");
    WriteFileBytes(work_ / "big.htm", "old page");
    const ProgramRun run = RunShell(work_, scratch_, "ulimit -f 100 && exec \"$VELTRANO_CONVERT\" big.pas");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Cannot create file big.htm: File too large\n");
    EXPECT_EQ(ReadFileBytes(work_ / "big.htm"), "old page");
    ExpectNoTempFiles();
}

// A replaced page keeps its permission bits and its hard links.
TEST_F(ConverterProgram, PageKeepsItsModeAndHardLinks) {
    AddFile("a.pas", kUnit);
    AddFile("b.pas", kProgram);
    WriteFileBytes(work_ / "a.htm", "old");
    ASSERT_EQ(chmod((work_ / "a.htm").c_str(), 0600), 0);
    WriteFileBytes(work_ / "b.htm", "old");
    fs::create_hard_link(work_ / "b.htm", work_ / "published.htm");
    const ProgramRun run = Run({"a.pas", "b.pas"});
    EXPECT_EQ(run.exitCode, 0);
    ExpectPage({"a.htm", kUnit, "a.pas"}, run);
    struct stat status {};
    ASSERT_EQ(stat((work_ / "a.htm").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ExpectPage({"published.htm", kProgram, "b.pas"}, run);
}

// Run as another user in a world-writable folder, a read-only page owned by
// someone else is not replaced, as a shell redirect would not overwrite it.
TEST_F(ConverterProgram, ReadOnlyPageOfAnotherUserIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the converter as another user (setpriv)";
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv (util-linux) is not installed";
    AddFile("a.pas", kUnit);
    WriteFileBytes(work_ / "a.htm", "root's page");
    ASSERT_EQ(chmod((work_ / "a.htm").c_str(), 0444), 0);
    ASSERT_EQ(chmod(work_.c_str(), 0777), 0);
    ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
    const ProgramRun run = RunShell(
        work_, scratch_, "exec setpriv --reuid=nobody --regid=nogroup --clear-groups \"$VELTRANO_CONVERT\" a.pas");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err, "Cannot create file a.htm: Permission denied\n");
    EXPECT_EQ(ReadFileBytes(work_ / "a.htm"), "root's page");
    ExpectNoTempFiles();
}

// A full disk is reported with its reason; the old page stays.
TEST_F(ConverterProgram, FullDiskKeepsTheOldPage) {
    const fs::path disk = work_ / "disk";
    fs::create_directory(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << std::strerror(errno);
    AddFile("big.pas", std::string(300000, 'x') + "\n");
    WriteFileBytes(disk / "big.htm", "old page");
    const ProgramRun run = Run({"-o", "disk/big.htm", "big.pas"});
    const std::string page = ReadFileBytes(disk / "big.htm");
    umount(disk.c_str());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Cannot create file disk/big.htm: No space left on device\n");
    EXPECT_EQ(page, "old page");
}

TEST_F(ConverterProgram, FragmentIsThePreBlockInItsFont) {
    AddFile("a.pas", kProgram);
    const ProgramRun run = Run({"--fragment", "-n", "-o", "-", "a.pas"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "<font size=3pt color=\"black\" face=\"courier new, courier\">\r\n<pre>\r\n"
              "0     <b>program</b> Demo;\r\n1     <b>begin</b>\r\n"
              "2       x := Foo + Bar; <font color=\"navy\"><i>// end</i></font>\r\n3     <b>end.</b>\r\n"
              "\r\n</pre>\r\n</font>\r\n");
    const ProgramRun help = Run({"--help"});
    EXPECT_NE(help.out.find("--fragment"), std::string::npos);
}

}  // namespace
}  // namespace veltrano::test
