// SPDX-License-Identifier: GPL-3.0-or-later
// The shared file writer against a real file system: what a replaced file
// keeps, when it is written in place, what it refuses, and that a failure
// leaves the old file whole and no temporary file behind. Permission cases
// run in a child process as the unprivileged user "nobody" when the test runs
// as root; a full disk is a small tmpfs.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "program_runner.h"
#include "files/safe_file.h"

namespace veltrano::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

struct stat Stat(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status;
}

// Runs write in a child process as nobody:nogroup; its errno (0: written).
int WriteAsNobody(const std::function<int()>& write) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(kNogroup, kNogroup, kNogroup) != 0 ||
            setresuid(kNobody, kNobody, kNobody) != 0)
            _exit(255);
        _exit(write());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
}

// Runs work in a child process; its result as the exit status, or -signal.
int InChild(const std::function<int()>& work) {
    const pid_t pid = fork();
    if (pid == 0)
        _exit(work());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// What a shell command prints, without a last line break.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, got);
        pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

int Write(const fs::path& path, const std::string& bytes) {
    int error = 0;
    return WriteFileSafely(path.string(), bytes, &error) ? 0 : error;
}

class SafeFile : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("veltrano-files-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (mounted_)
            umount(mounted_->c_str());
        fs::remove_all(dir_);
    }

    void RequireRoot() {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to act as another user (nobody) in a child process";
    }

    // A tmpfs of the given size at dir_/name; skips the test where mounting is impossible.
    fs::path Tmpfs(const std::string& name, std::size_t bytes) {
        const fs::path at = dir_ / name;
        fs::create_directories(at);
        const std::string options = "size=" + std::to_string(bytes);
        if (mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return {};
        mounted_ = at;
        return at;
    }

    void ExpectNoTempFile(const fs::path& dir) {
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }

    fs::path dir_;
    std::optional<fs::path> mounted_;
};

TEST_F(SafeFile, ReplacementKeepsPermissionBitsAndNewFilesFollowTheUmask) {
    for (const mode_t mode : {0600, 0640, 0755, 0444 | 0200}) {
        const fs::path page = dir_ / ("p" + std::to_string(mode));
        WriteFileBytes(page, "old");
        ASSERT_EQ(chmod(page.c_str(), mode), 0);
        const ino_t before = Stat(page).st_ino;
        EXPECT_EQ(Write(page, "new text"), 0);
        EXPECT_EQ(ReadFileBytes(page), "new text");
        EXPECT_EQ(Stat(page).st_mode & 07777, mode);
        EXPECT_NE(Stat(page).st_ino, before) << "replaced, not written in place";
    }
    const mode_t old = umask(027);
    EXPECT_EQ(Write(dir_ / "fresh", "x"), 0);
    umask(old);
    EXPECT_EQ(Stat(dir_ / "fresh").st_mode & 0777, 0640u);
    ExpectNoTempFile(dir_);
}

TEST_F(SafeFile, HardLinkedFileIsWrittenInPlace) {
    const fs::path page = dir_ / "page.htm", other = dir_ / "copy.htm";
    WriteFileBytes(page, "a longer old text than the new one");
    fs::create_hard_link(page, other);
    EXPECT_EQ(Write(page, "new"), 0);
    EXPECT_EQ(ReadFileBytes(page), "new");
    EXPECT_EQ(ReadFileBytes(other), "new");
    EXPECT_EQ(Stat(page).st_nlink, 2u);
    ExpectNoTempFile(dir_);
}

TEST_F(SafeFile, SymbolicLinkStaysAndItsTargetIsWritten) {
    fs::create_directory(dir_ / "site");
    WriteFileBytes(dir_ / "site" / "a.htm", "old");
    fs::create_symlink("site/a.htm", dir_ / "a.htm");
    EXPECT_EQ(Write(dir_ / "a.htm", "new"), 0);
    EXPECT_TRUE(fs::is_symlink(dir_ / "a.htm"));
    EXPECT_EQ(ReadFileBytes(dir_ / "site" / "a.htm"), "new");
    ExpectNoTempFile(dir_);
    ExpectNoTempFile(dir_ / "site");
}

// A link whose file is not there yet is written through, as a shell's ">"
// writes: its file is made where the folder exists, the system's reason is
// given where not, and the link stays a link either way.
TEST_F(SafeFile, DanglingSymbolicLinkMakesItsFile) {
    fs::create_directory(dir_ / "site");
    const struct {
        const char* link;
        fs::path target;  // what the link holds
        fs::path made;    // the file written, empty when none
        int error;
    } cases[] = {
        {"missing-folder.htm", "zz/x.htm", {}, ENOENT},
        {"beside.htm", "new.htm", dir_ / "new.htm", 0},
        {"into-folder.htm", "site/n.htm", dir_ / "site" / "n.htm", 0},
        {"absolute.htm", dir_ / "abs.htm", dir_ / "abs.htm", 0},
        {"chain.htm", "into-folder2.htm", dir_ / "site" / "m.htm", 0},
        {"loop.htm", "loop2.htm", {}, ELOOP},
    };
    fs::create_symlink("site/m.htm", dir_ / "into-folder2.htm");
    fs::create_symlink("loop.htm", dir_ / "loop2.htm");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        fs::create_symlink(c.target, dir_ / c.link);
        EXPECT_EQ(Write(dir_ / c.link, "page"), c.error);
        EXPECT_TRUE(fs::is_symlink(dir_ / c.link));
        EXPECT_EQ(fs::read_symlink(dir_ / c.link), c.target);
        if (!c.made.empty()) {
            EXPECT_EQ(ReadFileBytes(c.made), "page");
        }
    }
    EXPECT_FALSE(fs::exists(dir_ / "zz"));
    ExpectNoTempFile(dir_);
    ExpectNoTempFile(dir_ / "site");
}

TEST_F(SafeFile, NamesUpToTheLimitAndFolders) {
    const fs::path longName = dir_ / (std::string(246, 'n') + ".htm");
    EXPECT_EQ(Write(longName, "old"), 0);
    EXPECT_EQ(Write(longName, "new"), 0) << "a replacement's temporary name stays within NAME_MAX";
    EXPECT_EQ(ReadFileBytes(longName), "new");
    ExpectNoTempFile(dir_);
    EXPECT_EQ(Write(dir_, "x"), EISDIR);
    EXPECT_EQ(Write(dir_ / "missing" / "a.htm", "x"), ENOENT);
    EXPECT_EQ(Write("", "x"), ENOENT);
}

TEST_F(SafeFile, StreamedWriteIsWholeOrNothing) {
    const fs::path page = dir_ / "page.htm";
    WriteFileBytes(page, "old");
    {
        FileWriter writer;
        ASSERT_TRUE(writer.Open(page.string()));
        ASSERT_TRUE(writer.Write(std::string(3 << 20, 'x')));  // past the buffer
        EXPECT_EQ(ReadFileBytes(page), "old");
        // Dropped without Commit.
    }
    EXPECT_EQ(ReadFileBytes(page), "old");
    ExpectNoTempFile(dir_);
    FileWriter writer;
    ASSERT_TRUE(writer.Open(page.string()));
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(writer.Write("0123456789"));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(ReadFileBytes(page).size(), 10000u);
}

TEST_F(SafeFile, FullDiskFailsWithTheReasonAndKeepsTheOldFile) {
    const fs::path disk = Tmpfs("disk", 64 << 10);
    if (disk.empty())
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << std::strerror(errno);
    const fs::path page = disk / "page.htm", link = disk / "link.htm";
    WriteFileBytes(page, "old page");
    EXPECT_EQ(Write(page, std::string(200 << 10, 'x')), ENOSPC);
    EXPECT_EQ(ReadFileBytes(page), "old page");
    ExpectNoTempFile(disk);
    // In place (a hard link), the space is checked before the file is touched.
    fs::create_hard_link(page, link);
    EXPECT_EQ(Write(page, std::string(200 << 10, 'x')), ENOSPC);
    EXPECT_EQ(ReadFileBytes(page), "old page");
    EXPECT_EQ(ErrorText(ENOSPC), "No space left on device");
}

// Replaced, or written in place (a hard link): the page stays whole and old.
TEST_F(SafeFile, FileSizeLimitFailsWithEfbigInsteadOfKillingTheProcess) {
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "in place" : "replaced");
        const fs::path page = dir_ / "page.htm", link = dir_ / "link.htm";
        WriteFileBytes(page, std::string(20 << 10, 'o'));
        if (linked)
            fs::create_hard_link(page, link);
        const int error = InChild([&] {
            RemoveTempFilesOnSignals();  // ignores SIGXFSZ
            const rlimit limit{16 << 10, 16 << 10};
            setrlimit(RLIMIT_FSIZE, &limit);
            return Write(page, std::string(1 << 20, 'x'));
        });
        EXPECT_EQ(error, EFBIG);
        EXPECT_EQ(ReadFileBytes(page), std::string(20 << 10, 'o'));
        ExpectNoTempFile(dir_);
        fs::remove(link);
    }
}

// An ACL and the user's extended attributes go with the replacement, and the
// group's permission stays as it was.
TEST_F(SafeFile, ReplacementKeepsTheAclAndUserAttributes) {
    const fs::path page = dir_ / "page.htm";
    WriteFileBytes(page, "old");
    ASSERT_EQ(chmod(page.c_str(), 0640), 0);
    const std::string quoted = "'" + page.string() + "'";
    if (std::system(("setfacl -m u:1234:rw " + quoted + " 2>/dev/null").c_str()) != 0 ||
        std::system(("setfattr -n user.origin -v veltrano " + quoted + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "setfacl/setfattr missing, or no ACLs or user attributes on " << dir_;
    const std::string before = Output("getfacl -c " + quoted);
    const mode_t mode = Stat(page).st_mode & 07777;
    const ino_t inode = Stat(page).st_ino;

    EXPECT_EQ(Write(page, "new"), 0);

    EXPECT_EQ(ReadFileBytes(page), "new");
    EXPECT_NE(Stat(page).st_ino, inode) << "replaced";
    EXPECT_EQ(Output("getfacl -c " + quoted), before);
    EXPECT_NE(before.find("user:1234:rw-"), std::string::npos) << before;
    EXPECT_EQ(Stat(page).st_mode & 07777, mode);
    EXPECT_EQ(Output("getfattr --only-values -n user.origin " + quoted), "veltrano");
    ExpectNoTempFile(dir_);
}

// A replaced file keeps exactly the ACL it had: in a folder with a default
// ACL, one that had none does not gain the folder's.
TEST_F(SafeFile, ReplacementDoesNotGainTheFoldersDefaultAcl) {
    const fs::path folder = dir_ / "d", page = folder / "page.htm", fresh = folder / "fresh.htm";
    fs::create_directory(folder);
    WriteFileBytes(page, "old");
    ASSERT_EQ(chmod(page.c_str(), 0644), 0);
    const std::string quoted = "'" + page.string() + "'";
    if (std::system(("setfacl -d -m u:nobody:rwx '" + folder.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "setfacl missing, or no ACLs on " << dir_;
    const std::string before = Output("getfacl -c " + quoted);
    EXPECT_EQ(before.find("nobody"), std::string::npos) << before;

    EXPECT_EQ(Write(page, "new"), 0);

    EXPECT_EQ(ReadFileBytes(page), "new");
    EXPECT_EQ(Output("getfacl -c " + quoted), before);
    EXPECT_EQ(Stat(page).st_mode & 07777, 0644u);
    // A new file takes the folder's default, as any program's would.
    EXPECT_EQ(Write(fresh, "x"), 0);
    EXPECT_NE(Output("getfacl -c '" + fresh.string() + "'").find("user:nobody:rwx"), std::string::npos);
    ExpectNoTempFile(folder);
}

// A name for an open descriptor writes through it: an append stays an append
// and the file behind it keeps its inode.
TEST_F(SafeFile, DescriptorNamesWriteThroughTheDescriptor) {
    const fs::path log = dir_ / "log.htm";
    WriteFileBytes(log, "first\n");
    const ino_t inode = Stat(log).st_ino;
    const int fd = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string n = std::to_string(fd);
    for (const std::string& name :
         {"/dev/fd/" + n, "/proc/self/fd/" + n, "/proc/" + std::to_string(getpid()) + "/fd/" + n}) {
        FileWriter writer;
        ASSERT_TRUE(writer.Open(name)) << name << ": " << ErrorText(writer.Error());
        ASSERT_TRUE(writer.Write(name + "\n"));
        ASSERT_TRUE(writer.Commit());
    }
    EXPECT_GE(fcntl(fd, F_GETFD), 0) << "the descriptor stays open";
    close(fd);
    EXPECT_EQ(ReadFileBytes(log), "first\n/dev/fd/" + n + "\n/proc/self/fd/" + n + "\n/proc/" +
                                      std::to_string(getpid()) + "/fd/" + n + "\n");
    EXPECT_EQ(Stat(log).st_ino, inode);
    ExpectNoTempFile(dir_);
}

// The window's writes take regular files (or new ones) only: a FIFO without a
// reader is refused at once, not waited for, and stays a FIFO.
TEST_F(SafeFile, WholeFileWritesRefuseAnythingButRegularFilesAtOnce) {
    const fs::path fifo = dir_ / "pipe.htm";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& path : {fifo, fs::path("/dev/null")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(InChild([&] {
                      alarm(10);  // waiting for a reader ends the child instead of the test
                      return Write(path, "page") == kNotRegularFile ? 0 : 1;
                  }),
                  0);
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(ErrorText(kNotRegularFile), "Not a regular file");
}

// As an unprivileged user: a file the user may not write is refused even
// where the folder would let it be replaced; a writable file in a folder the
// user cannot write, someone else's file and a file of a group the user is
// not in are written in place, so they keep their owner and group.
TEST_F(SafeFile, PermissionsOfAnotherUser) {
    RequireRoot();
    if (IsSkipped())
        return;
    const fs::path shared = dir_ / "shared", closed = dir_ / "closed";
    fs::create_directories(shared);
    fs::create_directories(closed);
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);  // world-writable, not sticky
    ASSERT_EQ(chmod(closed.c_str(), 0755), 0);  // root's

    struct Case {
        const char* name;
        fs::path path;
        uid_t uid;
        gid_t gid;
        mode_t mode;
        int error;       // what the write gives
        bool sameInode;  // written in place
    };
    const Case cases[] = {
        {"read-only, owned by root", shared / "ro.htm", 0, 0, 0444, EACCES, true},
        {"read-only, own", shared / "own-ro.htm", kNobody, kNogroup, 0444, EACCES, true},
        {"writable, folder closed", closed / "mine.htm", kNobody, kNogroup, 0644, 0, true},
        {"someone else's, writable", shared / "theirs.htm", 0, 0, 0666, 0, true},
        {"own, another group", shared / "group.htm", kNobody, 0, 0660, 0, true},
        {"own, own group", shared / "plain.htm", kNobody, kNogroup, 0640, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(c.path, "old");
        ASSERT_EQ(chown(c.path.c_str(), c.uid, c.gid), 0);
        ASSERT_EQ(chmod(c.path.c_str(), c.mode), 0);
        const ino_t before = Stat(c.path).st_ino;
        EXPECT_EQ(WriteAsNobody([&] { return Write(c.path, "new"); }), c.error);
        EXPECT_EQ(ReadFileBytes(c.path), c.error ? "old" : "new");
        const struct stat after = Stat(c.path);
        EXPECT_EQ(after.st_ino == before, c.sameInode);
        EXPECT_EQ(after.st_uid, c.uid);
        EXPECT_EQ(after.st_gid, c.gid);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
    }
    ExpectNoTempFile(shared);
    // A new file where the user may not create one.
    EXPECT_EQ(WriteAsNobody([&] { return Write(closed / "new.htm", "x"); }), EACCES);
    EXPECT_EQ(ErrorText(EACCES), "Permission denied");
}

// The window's saves (synced, whole files) killed in a child process at the
// moment a temporary file or the old content's copy appears: the file is old,
// new, or its old content lies beside it, where LeftoverOldContent finds it.
// A signal that can be caught waits for a write in place to end.
TEST_F(SafeFile, KilledSaveLeavesOldNewOrTheOldBeside) {
    const std::string fresh(2 << 20, 'n'), old(6 << 20, 'o');
    const fs::path page = dir_ / "page.pas", link = dir_ / "link.pas";
    const struct Case {
        const char* name;
        bool linked;
        int signal;
        const char* moment;  // the end of the name whose file appearing is the moment
    } cases[] = {
        {"plain, SIGKILL, written", false, SIGKILL, ".tmp"}, {"plain, SIGTERM, written", false, SIGTERM, ".tmp"},
        {"linked, SIGKILL, copy", true, SIGKILL, ".tmp"},    {"linked, SIGKILL, in place", true, SIGKILL, ".old"},
        {"linked, SIGTERM, copy", true, SIGTERM, ".tmp"},    {"linked, SIGTERM, in place", true, SIGTERM, ".old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int hits = 0;
        for (int run = 0; run < 4 && hits < 1; ++run) {
            fs::remove(link);
            WriteFileBytes(page, old);
            if (c.linked)
                fs::create_hard_link(page, link);
            const pid_t pid = fork();
            if (pid == 0) {
                RemoveTempFilesOnSignals();
                _exit(WriteFileSafely(page.string(), fresh, nullptr, true) ? 0 : 1);
            }
            int status = 0;
            for (;;) {
                if (waitpid(pid, &status, WNOHANG) == pid)
                    break;
                bool seen = false;
                for (const auto& entry : fs::directory_iterator(dir_))
                    seen = seen || entry.path().filename().string().ends_with(c.moment);
                if (seen) {
                    kill(pid, c.signal);
                    waitpid(pid, &status, 0);
                    ++hits;
                    break;
                }
                usleep(50);
            }
            const std::string now = ReadFileBytes(page);
            const std::vector<std::string> copies = LeftoverOldContent(page.string());
            EXPECT_TRUE(now == old || now == fresh || (copies.size() == 1 && ReadFileBytes(copies[0]) == old))
                << now.size() << " bytes, " << copies.size() << " copies";
            if (c.signal != SIGKILL) {
                EXPECT_TRUE(copies.empty());
                ExpectNoTempFile(dir_);
                if (std::string(c.moment) == ".old") {
                    EXPECT_TRUE(now == fresh) << "the write in place went on to its end";
                }
            }
            for (const auto& entry : fs::directory_iterator(dir_))
                if (entry.path().filename().string().starts_with(".page.pas."))
                    fs::remove(entry.path());
        }
        EXPECT_GE(hits, 1) << c.name << ": never caught at that moment";
    }
}

}  // namespace
}  // namespace veltrano::test
