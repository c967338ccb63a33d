// SPDX-License-Identifier: GPL-3.0-or-later
// veltrano-convert on what only POSIX systems have: pipes made with mkfifo,
// terminals, signals, file-size limits, permission bits, other users and
// mounted file systems.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <atomic>
#include <filesystem>
#include <thread>

#include "converter_program.h"

namespace veltrano::test {
namespace {

namespace fs = std::filesystem;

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
    EXPECT_NE(run.err.find("veltrano-convert: Cannot open file missing.pas: No such file or directory"),
              std::string::npos)
        << run.err;
    // The bar is erased at the end: the terminal's last line is blank.
    const auto lastReturn = run.err.find_last_of('\r');
    ASSERT_NE(lastReturn, std::string::npos);
    EXPECT_EQ(run.err.substr(lastReturn + 1), "");
    EXPECT_TRUE(fs::exists(work_ / "f24.htm"));
}

// Ended by any signal that ends a process while its page is being written,
// the program leaves the page either whole or not there at all, and no
// temporary file.
TEST_F(ConverterProgram, SignalledRunLeavesNoPartialPage) {
    std::string source;
    const std::string examples = ReadFileBytes(fs::path(VELTRANO_EXAMPLES) / "Geometry.pas");
    ASSERT_FALSE(examples.empty());
    while (source.size() < (4u << 20))
        source += examples;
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

// An output named by an open descriptor is written through it: fragments
// appended to one file in a loop are all there, as with "-o -".
TEST_F(ConverterProgram, DescriptorOutputAppendsAsTheShellOpenedIt) {
    AddFile("a.pas", kUnit);
    AddFile("b.pas", kProgram);
    WriteFileBytes(work_ / "all.html", "<!-- fragments -->\n");
    const ProgramRun run =
        RunShell(work_, scratch_,
                 "for f in a.pas b.pas; do \"$VELTRANO_CONVERT\" --fragment \"$f\" -o /dev/stdout "
                 ">> all.html || exit; done && \"$VELTRANO_CONVERT\" --fragment a.pas -o /dev/fd/3 "
                 "3>> all.html && \"$VELTRANO_CONVERT\" --fragment b.pas -o /proc/self/fd/4 4>> all.html");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string a = RunConverter(work_, scratch_, {"--fragment", "a.pas", "-o", "-"}).out;
    const std::string b = RunConverter(work_, scratch_, {"--fragment", "b.pas", "-o", "-"}).out;
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(ReadFileBytes(work_ / "all.html"), "<!-- fragments -->\n" + a + b + a + b);
    ExpectNoTempFiles();
}

// Over the file-size limit the write fails like any other: the reason, exit
// 1, the old page intact and no temporary file; the process is not killed.
TEST_F(ConverterProgram, FileSizeLimitIsAnErrorNotADeath) {
    AddFile("big.pas", std::string(200000, 'x') + "\n");
    WriteFileBytes(work_ / "big.htm", "old page");
    const ProgramRun run = RunShell(work_, scratch_, "ulimit -f 100 && exec \"$VELTRANO_CONVERT\" big.pas");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "veltrano-convert: Cannot create file big.htm: File too large\n");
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
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the converter as another user (setpriv)";
    if (!fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "setpriv (util-linux) is not installed";
    AddFile("a.pas", kUnit);
    WriteFileBytes(work_ / "a.htm", "root's page");
    ASSERT_EQ(chmod((work_ / "a.htm").c_str(), 0444), 0);
    ASSERT_EQ(chmod(work_.c_str(), 0777), 0);
    ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
    const ProgramRun run = RunShell(
        work_, scratch_, "exec setpriv --reuid=nobody --regid=nogroup --clear-groups \"$VELTRANO_CONVERT\" a.pas");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err, "veltrano-convert: Cannot create file a.htm: Permission denied\n");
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
    EXPECT_EQ(run.err, "veltrano-convert: Cannot create file disk/big.htm: No space left on device\n");
    EXPECT_EQ(page, "old page");
}

// Started with standard input and error closed, the program keeps its files
// off descriptors 0 and 2 (the null device takes them), so that a message
// can never go into a page.
TEST_F(ConverterProgram, ClosedStandardDescriptorsAreTheNullDevice) {
    std::string source;
    while (source.size() < (1u << 20))
        source += kProgram;
    AddFile("big.pas", source);
    const std::string program = ConverterPath();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(work_.c_str()) != 0)
            _exit(127);
        close(0);
        close(2);
        execl(program.c_str(), program.c_str(), "big.pas", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string input, error;
    std::optional<int> exitCode;
    while (!(exitCode = ExitCodeIfEnded(pid))) {
        if (TempFileIn(work_)) {
            input = fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/0").string();
            error = fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/2").string();
            exitCode = WaitForExit(pid);
            break;
        }
    }
    EXPECT_EQ(*exitCode, 0);
    ASSERT_FALSE(input.empty()) << "the page was never written";
    EXPECT_EQ(input, "/dev/null");
    EXPECT_EQ(error, "/dev/null");
    ExpectPage({"big.htm", source, "big.pas"}, {});
}

// Whether dir holds a file whose name ends with ending.
bool EntryEndingWith(const fs::path& dir, const std::string& ending) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().filename().string().ends_with(ending))
            return true;
    return false;
}

std::vector<fs::path> OldCopiesIn(const fs::path& dir) {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".old")
            copies.push_back(entry.path());
    return copies;
}

// Killed while it writes a page, by a signal it can catch or by SIGKILL, the
// converter leaves the old page, the new one, or the old page's content
// beside it; nothing else. A page with a second hard link is written in
// place (the copy kept meanwhile), any other is replaced. A catchable signal
// waits for a write in place to end. The next run removes what a killed one
// left (its temporary files) and says where a kept copy is.
TEST_F(ConverterProgram, KilledWhileWritingLeavesOldNewOrTheOldBeside) {
    std::string source;
    while (source.size() < (1u << 20))
        source += kProgram;
    AddFile("big.pas", source);
    const std::string fresh = ExpectedPage({"big.htm", source, "big.pas"});
    // Larger than the new page, so that its copy takes a while to write.
    std::string old;
    while (old.size() < 4 * fresh.size())
        old += "an old page line\r\n";
    const struct Case {
        const char* name;
        bool linked;
        int signal;
        const char* moment;  // the end of the name whose file appearing is the moment
    } cases[] = {
        {"plain, SIGKILL, page written", false, SIGKILL, ".tmp"},
        {"plain, SIGTERM, page written", false, SIGTERM, ".tmp"},
        {"linked, SIGKILL, copy written", true, SIGKILL, ".tmp"},
        {"linked, SIGKILL, page rewritten", true, SIGKILL, ".old"},
        {"linked, SIGTERM, copy written", true, SIGTERM, ".tmp"},
        {"linked, SIGTERM, page rewritten", true, SIGTERM, ".old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int hits = 0;
        for (int run = 0; run < 4 && hits < 1; ++run) {
            fs::remove(work_ / "published.htm");
            WriteFileBytes(work_ / "big.htm", old);
            if (c.linked)
                fs::create_hard_link(work_ / "big.htm", work_ / "published.htm");
            const int pid = StartConverter(work_, {"big.pas"});
            std::optional<int> exitCode;
            while (!(exitCode = ExitCodeIfEnded(pid))) {
                if (EntryEndingWith(work_, c.moment)) {
                    kill(pid, c.signal);
                    exitCode = WaitForExit(pid);
                    ++hits;
                    break;
                }
                usleep(100);
            }
            const std::string page = ReadFileBytes(work_ / "big.htm");
            const std::vector<fs::path> copies = OldCopiesIn(work_);
            EXPECT_TRUE(page == old || page == fresh || (copies.size() == 1 && ReadFileBytes(copies[0]) == old))
                << "a page of " << page.size() << " bytes, " << copies.size() << " copies";
            if (c.linked) {
                EXPECT_EQ(ReadFileBytes(work_ / "published.htm"), page) << "still one file";
            }
            if (c.signal != SIGKILL) {
                EXPECT_TRUE(*exitCode == 0 || *exitCode == 128 + c.signal) << *exitCode;
                EXPECT_TRUE(copies.empty());
                ExpectNoTempFiles();
                if (std::string(c.moment) == ".old") {
                    EXPECT_EQ(page, fresh) << "the write in place went on to its end";
                }
            }
            // The next run: no temporary file left, the copy told of and kept.
            const ProgramRun next = Run({"big.pas"});
            EXPECT_EQ(next.exitCode, 0);
            EXPECT_EQ(ReadFileBytes(work_ / "big.htm"), fresh);
            for (const fs::path& copy : copies) {
                EXPECT_EQ(next.err,
                          "veltrano-convert: warning: big.htm was being rewritten when its writer was "
                          "stopped; its old content is kept in " +
                              copy.filename().string() + "\n");
                EXPECT_TRUE(fs::exists(copy));
                fs::remove(copy);
            }
        }
        EXPECT_GE(hits, 1) << c.name << ": never caught at that moment";
    }
}

// A source written to while it is converted (no marks, so read once) may
// give a page of a text that never was: the run says so and keeps the old
// page.
TEST_F(ConverterProgram, SourceChangedWhileConvertedWritesNoPage) {
    std::string source;
    while (source.size() < (1u << 20))
        source += kProgram;
    source += "// a\n";
    WriteFileBytes(work_ / "big.pas", source);
    WriteFileBytes(work_ / "big.htm", "old page");
    const int fd = open((work_ / "big.pas").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (char c = 'a'; !done; c = c == 'a' ? 'b' : 'a') {
            if (pwrite(fd, &c, 1, static_cast<off_t>(source.size() - 2)) != 1)
                break;
            usleep(200);
        }
    });
    const ProgramRun changed = RunConverter(work_, scratch_, {"big.pas"});
    done = true;
    writer.join();
    close(fd);
    EXPECT_EQ(changed.exitCode, 1);
    EXPECT_EQ(changed.err, "veltrano-convert: big.pas changed while it was converted; the page was not written.\n");
    EXPECT_TRUE(ReadFileBytes(work_ / "big.htm") == "old page") << "the old page kept";
    ExpectNoTempFiles();
    EXPECT_EQ(Run({"big.pas"}).exitCode, 0) << "left alone, it converts";
}

}  // namespace
}  // namespace veltrano::test
