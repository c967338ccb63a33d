// SPDX-License-Identifier: GPL-3.0-or-later
// veltrano-convert on what Windows has of its own: names in UTF-16 with \ and
// drive letters, names that differ only in case, file attributes, files held
// open by other programs, NUL and named pipes, standard streams in text mode
// by default, and Ctrl+C.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "converter_program.h"

namespace veltrano::test {
namespace {

namespace fs = std::filesystem;

DWORD Attributes(const fs::path& path) { return GetFileAttributesW(path.c_str()); }

// The file's identity, which a replacement changes and a write in place keeps.
unsigned long long FileIndex(const fs::path& path) {
    const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    EXPECT_TRUE(known) << path;
    return static_cast<unsigned long long>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
}

TEST_F(ConverterProgram, NamesInAnyLanguageWithEitherSlash) {
    const char* const names[] = {"Caf\xC3\xA9.pas", "\xE4\xB8\xAD\xE6\x96\x87.pas", "\xCE\xA9 \xF0\x9D\x84\x9E.pas",
                                 "sub\\b.pas", "sub/c.pas"};
    std::vector<std::string> args;
    for (const char* name : names) {
        AddFile(name, kProgram);
        args.push_back(name);
    }
    const ProgramRun run = Run(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ExpectPage({"Caf\xC3\xA9.htm", kProgram, "Caf\xC3\xA9.pas"}, run);
    ExpectPage({"\xE4\xB8\xAD\xE6\x96\x87.htm", kProgram, "\xE4\xB8\xAD\xE6\x96\x87.pas"}, run);
    ExpectPage({"\xCE\xA9 \xF0\x9D\x84\x9E.htm", kProgram, "\xCE\xA9 \xF0\x9D\x84\x9E.pas"}, run);
    ExpectPage({"sub/b.htm", kProgram, "b.pas"}, run);
    ExpectPage({"sub/c.htm", kProgram, "c.pas"}, run);

    // Messages name the file as given.
    const ProgramRun missing = Run({"\xE4\xB8\xAD.pas"});
    EXPECT_EQ(missing.err, "veltrano-convert: Cannot open file \xE4\xB8\xAD.pas: No such file or directory\n");
}

// The shell leaves * and ? to the program on Windows: matched against the
// long names only, in name order; a pattern that matches nothing names a
// missing file.
TEST_F(ConverterProgram, WildcardsAreTheProgramsToExpand) {
    AddFile("b.pas", kProgram);
    AddFile("a.pas", kUnit);
    AddFile("unit.pas2", kUnit);  // "UNIT~1.PAS" as a short name
    AddFile("sub/c.pas", kUnit);
    fs::create_directory(work_ / "pages");
    const ProgramRun run = Run({"-d", "pages", "*.pas", "sub\\?.PAS"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ExpectPage({"pages/a.htm", kUnit, "a.pas"}, run);
    ExpectPage({"pages/b.htm", kProgram, "b.pas"}, run);
    ExpectPage({"pages/c.htm", kUnit, "c.pas"}, run);
    EXPECT_EQ(std::distance(fs::directory_iterator(work_ / "pages"), fs::directory_iterator()), 3);
    const ProgramRun single = Run({"-o", "one.htm", "*.pas"});
    EXPECT_EQ(single.exitCode, 2);
    EXPECT_TRUE(single.err.starts_with("veltrano-convert: option '-o' takes a single input file\n")) << single.err;
    const ProgramRun none = Run({"*.inc"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.starts_with("veltrano-convert: Cannot open file *.inc: ")) << none.err;
}

// Whole paths with a drive letter, and a drive's own current folder ("C:a.pas").
TEST_F(ConverterProgram, DriveLetterPaths) {
    AddFile("abs.pas", kUnit);
    AddFile("rel.pas", kProgram);
    fs::create_directory(work_ / "pages");
    const std::string drive = Utf8FromPath(work_.root_name());
    ASSERT_EQ(drive.size(), 2u) << "a work folder on a drive";
    const ProgramRun run = Run({"-d", Utf8FromPath(work_ / "pages"), Utf8FromPath(work_ / "abs.pas")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ExpectPage({"pages/abs.htm", kUnit, "abs.pas"}, run);
    const ProgramRun relative = Run({drive + "rel.pas", "-o", drive + "pages\\rel.htm"});
    EXPECT_EQ(relative.exitCode, 0) << relative.err;
    ExpectPage({"pages/rel.htm", kProgram, "rel.pas"}, relative);
    const ProgramRun beside = Run({drive + "rel.pas"});
    EXPECT_EQ(beside.exitCode, 0) << beside.err;
    ExpectPage({"rel.htm", kProgram, "rel.pas"}, beside);
}

// "A.htm" and "a.htm" are one file on Windows.
TEST_F(ConverterProgram, NamesThatDifferInCaseAreOneFile) {
    AddFile("a.pas", kUnit);
    AddFile("A.dpr", kProgram);
    const ProgramRun run = Run({"a.pas", "A.dpr"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "veltrano-convert: Cannot create file A.htm: It is also the page of a.pas\n");
    ExpectPage({"a.htm", kUnit, "a.pas"}, run);
    const ProgramRun input = Run({"-o", "A.PAS", "a.pas"});
    EXPECT_EQ(input.exitCode, 1);
    EXPECT_EQ(input.err, "veltrano-convert: Cannot create file A.PAS: It would replace an input file\n");
}

// A read-only page is refused, as a redirect in cmd refuses it. A hidden
// page is replaced and stays hidden; a page with a second hard link is
// written in place, so that both names show the new page.
TEST_F(ConverterProgram, PageAttributesAndHardLinks) {
    AddFile("ro.pas", kUnit);
    AddFile("hidden.pas", kUnit);
    AddFile("linked.pas", kProgram);
    WriteFileBytes(work_ / "ro.htm", "read-only page");
    ASSERT_TRUE(SetFileAttributesW((work_ / "ro.htm").c_str(), FILE_ATTRIBUTE_READONLY));
    WriteFileBytes(work_ / "hidden.htm", "hidden page");
    ASSERT_TRUE(SetFileAttributesW((work_ / "hidden.htm").c_str(), FILE_ATTRIBUTE_HIDDEN));
    const auto hiddenIndex = FileIndex(work_ / "hidden.htm");
    WriteFileBytes(work_ / "linked.htm", "old");
    ASSERT_TRUE(CreateHardLinkW((work_ / "published.htm").c_str(), (work_ / "linked.htm").c_str(), nullptr));
    const auto linkedIndex = FileIndex(work_ / "linked.htm");

    const ProgramRun run = Run({"ro.pas", "hidden.pas", "linked.pas"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "veltrano-convert: Cannot create file ro.htm: Permission denied\n");
    EXPECT_EQ(ReadFileBytes(work_ / "ro.htm"), "read-only page");
    EXPECT_TRUE(Attributes(work_ / "ro.htm") & FILE_ATTRIBUTE_READONLY);
    ExpectPage({"hidden.htm", kUnit, "hidden.pas"}, run);
    EXPECT_TRUE(Attributes(work_ / "hidden.htm") & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_NE(FileIndex(work_ / "hidden.htm"), hiddenIndex) << "replaced, not written in place";
    ExpectPage({"published.htm", kProgram, "linked.pas"}, run);
    EXPECT_EQ(FileIndex(work_ / "linked.htm"), linkedIndex);
    SetFileAttributesW((work_ / "ro.htm").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Held open by another program that lets nobody delete it, the page cannot
// be replaced: the reason, exit 1, the old page whole and no temporary file.
TEST_F(ConverterProgram, PageHeldOpenKeepsItsOldContent) {
    AddFile("a.pas", kUnit);
    WriteFileBytes(work_ / "a.htm", "old page");
    const HANDLE held = CreateFileW((work_ / "a.htm").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const ProgramRun run = Run({"a.pas"});
    CloseHandle(held);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.starts_with("veltrano-convert: Cannot create file a.htm: ")) << run.err;
    EXPECT_TRUE(run.err.ends_with("\n") && !run.err.ends_with(".\n") && !run.err.ends_with("\r\n")) << run.err;
    EXPECT_GT(run.err.size(), std::string("veltrano-convert: Cannot create file a.htm: \n").size());
    EXPECT_EQ(ReadFileBytes(work_ / "a.htm"), "old page");
    const ProgramRun again = Run({"a.pas"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    ExpectPage({"a.htm", kUnit, "a.pas"}, again);
}

// NUL is written to and read from as the device it is; a named pipe as the
// output gets the page and stays a pipe.
TEST_F(ConverterProgram, DevicesAndPipesAsTheyStand) {
    AddFile("a.pas", kProgram);
    const ProgramRun toNul = Run({"-o", "NUL", "a.pas"});
    EXPECT_EQ(toNul.exitCode, 0) << toNul.err;
    const ProgramRun fromNul = Run({"-o", "empty.htm", "NUL"});
    EXPECT_EQ(fromNul.exitCode, 0) << fromNul.err;
    ExpectPage({"empty.htm", "", "NUL"}, fromNul);
    EXPECT_EQ(std::distance(fs::directory_iterator(work_), fs::directory_iterator()), 2) << "a.pas and empty.htm";

    const std::wstring pipeName = L"\\\\.\\pipe\\veltrano-test-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 1 << 16,
                                         1 << 16, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    std::string received;
    std::thread reader([&] {
        ConnectNamedPipe(pipe, nullptr);
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
            received.append(buffer, got);
    });
    const ProgramRun toPipe = Run({"-o", Utf8FromWide(pipeName), "a.pas"});
    // Had the program never connected, this ends the reader's wait.
    if (const HANDLE poke = CreateFileW(pipeName.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        poke != INVALID_HANDLE_VALUE)
        CloseHandle(poke);
    reader.join();
    CloseHandle(pipe);
    EXPECT_EQ(toPipe.exitCode, 0) << toPipe.err;
    EXPECT_EQ(received, ExpectedPage({"", kProgram, "a.pas"}));
}

// Standard input and output are binary: CR LF, a lone LF, a lone CR and
// Ctrl+Z (the end of text to a stream in text mode) pass unchanged.
TEST_F(ConverterProgram, StandardStreamsPassBytesUnchanged) {
    const std::string input = "begin\r\n  x := 1;\n\x1A y\r\rend.\r\n";
    const ProgramRun run = Run({"-"}, input);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, ExpectedPage({"-", input, "Untitled"}));
    AddFile("a.pas", input);
    const ProgramRun file = Run({"-o", "-", "a.pas"});
    EXPECT_EQ(file.out, ExpectedPage({"-", input, "a.pas"}));
}

// Ctrl+C while a page is being written leaves the page whole or not there at
// all, and no temporary file. (The process ends as the system's handler ends
// it: with STATUS_CONTROL_C_EXIT on Windows, 0 under wine.)
TEST_F(ConverterProgram, CtrlCLeavesNoPartialPage) {
    std::string source;
    while (source.size() < (8u << 20))
        source += kProgram + "{ a comment that is a line of its own }\r\n";
    AddFile("big.pas", source);
    int interrupted = 0;
    for (int round = 0; round < 3; ++round) {
        fs::remove(work_ / "big.htm");
        const int pid = StartConverter(work_, {"big.pas"});
        std::optional<int> exitCode;
        while (!(exitCode = ExitCodeIfEnded(pid))) {
            if (TempFileIn(work_)) {
                if (!SendCtrlC()) {
                    WaitForExit(pid);
                    GTEST_SKIP() << "no console to send Ctrl+C through (run the tests in one)";
                }
                exitCode = WaitForExit(pid);
                break;
            }
        }
        EXPECT_TRUE(*exitCode == 0 || *exitCode == static_cast<int>(STATUS_CONTROL_C_EXIT)) << *exitCode;
        ExpectNoTempFiles();
        if (fs::exists(work_ / "big.htm")) {
            ExpectPage({"big.htm", source, "big.pas"}, {});
        } else {
            ++interrupted;
        }
    }
    EXPECT_GT(interrupted, 0) << "no run was interrupted while writing";
}

}  // namespace
}  // namespace veltrano::test
