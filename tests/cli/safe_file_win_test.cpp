// SPDX-License-Identifier: GPL-3.0-or-later
// The shared file writer on Windows: names of every form a Windows path
// takes, temporary names within the limit, the errors it reports, and
// devices written as they stand. (What the converter's pages keep, a
// read-only page and a page held open are in converter_program_win_test.cpp.)
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "program_runner.h"
#include "files/safe_file.h"
#include "files/utf8_path.h"

namespace veltrano::test {
namespace {

namespace fs = std::filesystem;

int Write(const std::string& path, const std::string& bytes) {
    int error = 0;
    return WriteFileSafely(path, bytes, &error) ? 0 : error;
}

class SafeFile : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("veltrano-files-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(GetCurrentProcessId()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void ExpectNoTempFile() {
        for (const auto& entry : fs::directory_iterator(dir_))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }

    std::string Name(const std::string& name) const { return Utf8FromPath(dir_) + "\\" + name; }

    fs::path dir_;
};

TEST_F(SafeFile, NamesOfEveryForm) {
    const std::string dir = Utf8FromPath(dir_);
    // Each name is written new, then replaced.
    const std::pair<std::string, std::string> names[] = {
        {dir + "\\back.htm", "back.htm"},
        {dir + "/forward.htm", "forward.htm"},
        {dir + "\\\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9D\x84\x9E.htm", "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9D\x84\x9E.htm"},
        {dir + "\\" + std::string(246, 'n') + ".htm", std::string(246, 'n') + ".htm"},
        {"\\\\?\\" + dir + "\\long-form.htm", "long-form.htm"},
    };
    for (const auto& [path, name] : names) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Write(path, "old"), 0);
        EXPECT_EQ(Write(path, "new"), 0) << "a replacement's temporary name fits";
        EXPECT_EQ(ReadFileBytes(dir_ / PathFromUtf8(name)), "new");
    }
    ExpectNoTempFile();
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), std::ssize(names));
}

// "C:page.htm" is page.htm in drive C:'s current folder.
TEST_F(SafeFile, NameOnADrivesCurrentFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    const std::string drive = Utf8FromPath(dir_.root_name());
    const int first = Write(drive + "page.htm", "old");
    const int second = Write(drive + "page.htm", "new");
    fs::current_path(before);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(ReadFileBytes(dir_ / "page.htm"), "new");
    ExpectNoTempFile();
}

TEST_F(SafeFile, ErrorsReadAsOnOtherSystems) {
    EXPECT_EQ(Write(Utf8FromPath(dir_), "x"), EISDIR);
    EXPECT_EQ(Write(Name("missing\\a.htm"), "x"), ENOENT);
    EXPECT_EQ(Write("", "x"), ENOENT);
    WriteFileBytes(dir_ / "ro.htm", "old");
    ASSERT_TRUE(SetFileAttributesW((dir_ / "ro.htm").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Write(Name("ro.htm"), "new"), EACCES);
    EXPECT_EQ(ReadFileBytes(dir_ / "ro.htm"), "old");
    SetFileAttributesW((dir_ / "ro.htm").c_str(), FILE_ATTRIBUTE_NORMAL);
    ExpectNoTempFile();
    EXPECT_EQ(ErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(ErrorText(EACCES), "Permission denied");
    EXPECT_EQ(ErrorText(EISDIR), "Is a directory");
    EXPECT_EQ(ErrorText(ENOSPC), "No space left on device");
}

// A file held open by a program that shares no deletion cannot be replaced:
// the system's reason, the old content and no temporary file.
TEST_F(SafeFile, FileHeldOpenKeepsItsContent) {
    WriteFileBytes(dir_ / "page.htm", "old");
    const HANDLE held = CreateFileW((dir_ / "page.htm").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const int error = Write(Name("page.htm"), "new");
    CloseHandle(held);
    EXPECT_NE(error, 0);
    const std::string reason = ErrorText(error);
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(reason.ends_with(".") || reason.ends_with("\n")) << reason;
    EXPECT_EQ(ReadFileBytes(dir_ / "page.htm"), "old");
    ExpectNoTempFile();
}

// The converter's writer writes a device as it stands; the window's whole
// file writes refuse it.
TEST_F(SafeFile, DevicesAreWrittenAsTheyStand) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    auto writeDevice = [](const std::string& name) {
        FileWriter writer;
        return writer.Open(name) && writer.Write("page") && writer.Commit() ? 0 : writer.Error();
    };
    const int nul = writeDevice("NUL");
    const int lower = writeDevice("nul");
    const int whole = Write("NUL", "page");
    fs::current_path(before);
    EXPECT_EQ(nul, 0);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(whole, kNotRegularFile);
    EXPECT_TRUE(fs::is_empty(dir_)) << "no file named NUL";
}

}  // namespace
}  // namespace veltrano::test
