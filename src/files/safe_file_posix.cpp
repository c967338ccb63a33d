// The file writer on POSIX systems: modes, owners, hard links and signals.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "files/safe_file.h"
#include "files/safe_file_system.h"

namespace veltrano {

namespace files {

int CloseFile(int fd) { return close(fd); }

void RemoveFile(const char* path) { unlink(path); }

int WriteFully(int fd, const char* data, std::size_t size, std::int64_t offset, bool positioned) {
    while (size > 0) {
        const ssize_t done = positioned ? pwrite(fd, data, size, offset) : write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (done == 0) return ENOSPC; // a short write that names no reason
        data += done;
        size -= static_cast<std::size_t>(done);
        offset += done;
    }
    return 0;
}

std::size_t FolderLength(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

std::size_t NameMax(const std::string& folder) {
    const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

}  // namespace files

namespace {

namespace fs = std::filesystem;
using namespace files;

int OpenFile(const char* path, int flags, int mode = 0) { return open(path, flags, mode); }
int SyncFile(int fd) { return fsync(fd); }
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
constexpr int kWriteFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;

// ---- Temporary files removed on a signal ----------------------------------
#ifdef _NSIG
constexpr int kSignalCount = _NSIG;
#else
constexpr int kSignalCount = 65;
#endif
struct sigaction previousActions[kSignalCount];

bool IsFault(int signal) {
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE || signal == SIGTRAP;
}

extern "C" void RemoveTempFilesAndEnd(int signal, siginfo_t* info, void*) {
    const int savedErrno = errno;
    RemoveRegisteredTemps();
    sigaction(signal, &previousActions[signal], nullptr);
    errno = savedErrno;
    // A fault raised by the processor recurs when the handler returns, now
    // reaching the previous handler with its true context; anything else is
    // sent again.
    if (IsFault(signal) && info && info->si_code > 0) return;
    raise(signal);
}

void HandleUnlessIgnored(int signal) {
    struct sigaction action {};
    action.sa_sigaction = RemoveTempFilesAndEnd;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    if (sigaction(signal, &action, &previous) != 0) return;
    if (previous.sa_handler == SIG_IGN && !(previous.sa_flags & SA_SIGINFO))
        sigaction(signal, &previous, nullptr);
    else
        previousActions[signal] = previous;
}

// ---- Names and file operations ---------------------------------------------

// A symbolic link stays in place: the file it points to is written.
std::string ResolveLink(const std::string& path) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    const fs::path target = fs::weakly_canonical(path, ec);
    return ec ? path : target.string();
}

bool MayNotReplace(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

std::string ErrorText(int error) {
    char buffer[256];
    // The GNU strerror_r may return a static string instead of filling buffer.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    return strerror_r(error, buffer, sizeof buffer);
#else
    if (strerror_r(error, buffer, sizeof buffer) != 0) return "Unknown error " + std::to_string(error);
    return buffer;
#endif
}

bool FileWriter::Open(const std::string& path) {
    Discard();
    error_ = 0;
    haveOld_ = false;
    if (path.empty()) return Fail(ENOENT);
    target_ = ResolveLink(path);
    struct stat old {};
    if (stat(target_.c_str(), &old) != 0) {
        if (errno != ENOENT) return Fail(errno);
        haveOld_ = false;
    } else if (S_ISDIR(old.st_mode)) {
        return Fail(EISDIR);
    } else if (!S_ISREG(old.st_mode)) {
        // Replacing a device or pipe by a regular file would break it.
        fd_ = OpenFile(target_.c_str(), kWriteFlags);
        if (fd_ < 0) return Fail(errno);
        ownsFd_ = true;
        mode_ = Mode::Direct;
        return true;
    } else {
        // What a shell redirect may not overwrite is not replaced either,
        // even where the folder would allow the rename.
        if (faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) return Fail(errno);
        haveOld_ = true;
        oldUid_ = old.st_uid;
        oldGid_ = old.st_gid;
        oldMode_ = old.st_mode & 07777;
    }

    const bool root = geteuid() == 0;
    // More than one link: replacing would cut the others off. Someone else's
    // file: a replacement could not keep its owner.
    bool inPlace = haveOld_ && (old.st_nlink > 1 || (!root && old.st_uid != geteuid()));
    if (!inPlace) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            temp_ = TempPathBeside(target_);
            tempSlot_ = RegisterTemp(temp_);
            fd_ = OpenFile(temp_.c_str(), kCreateFlags, haveOld_ ? 0600 : 0666);
            if (fd_ >= 0 || errno != EEXIST) break;
            UnregisterTemp(tempSlot_);
        }
        if (fd_ < 0) {
            const int error = errno;
            UnregisterTemp(tempSlot_);
            temp_.clear();
            // A writable file in a folder that is not: write the file itself.
            if (!haveOld_ || !MayNotReplace(error)) return Fail(error);
            inPlace = true;
        } else if (haveOld_ && old.st_gid != static_cast<gid_t>(-1) &&
                   fchown(fd_, root ? old.st_uid : static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Not a member of the file's group: a replacement would hand the
            // file to another group.
            Discard();
            inPlace = true;
        } else {
            mode_ = Mode::Replace;
            ownsFd_ = true;
            return true;
        }
    }
    fd_ = OpenFile(target_.c_str(), kWriteFlags);
    if (fd_ < 0) return Fail(errno);
    ownsFd_ = true;
    mode_ = Mode::InPlace;
    return true;
}

bool FileWriter::CommitReplace() {
    if (!Flush()) return false;
    if (haveOld_) {
        // fchmod after fchown: a change of owner clears set-user-ID bits.
        if (fchmod(fd_, oldMode_) != 0 && errno != EPERM && errno != ENOTSUP) return Fail(errno);
    }
    if (sync_ && SyncFile(fd_) != 0 && errno != EINVAL) return Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (CloseFile(fd) != 0 && errno != EINTR) return Fail(errno);
    if (rename(temp_.c_str(), target_.c_str()) != 0) return Fail(errno);
    UnregisterTemp(tempSlot_);
    temp_.clear();
    return true;
}

bool FileWriter::CommitInPlace() {
    struct statvfs disk {};
    struct stat now {};
    if (fstatvfs(fd_, &disk) == 0 && fstat(fd_, &now) == 0 && disk.f_frsize > 0) {
        const unsigned long long blocks = geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
        // The file's own blocks are reused by the overwrite.
        const unsigned long long room =
            blocks * disk.f_frsize + static_cast<unsigned long long>(now.st_blocks) * 512;
        if (buffer_.size() > room) return Fail(ENOSPC);
    }
    if (const int error = WriteFully(fd_, buffer_.data(), buffer_.size(), 0, true)) return Fail(error);
    if (ftruncate(fd_, static_cast<off_t>(buffer_.size())) != 0) return Fail(errno);
    std::string().swap(buffer_);
    if (sync_ && SyncFile(fd_) != 0 && errno != EINVAL) return Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (CloseFile(fd) != 0 && errno != EINTR) return Fail(errno);
    return true;
}

void RemoveTempFilesOnSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1,
                       SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF,
                       SIGIO, SIGSYS
#ifdef SIGSTKFLT
                       , SIGSTKFLT
#endif
#ifdef SIGPWR
                       , SIGPWR
#endif
         })
        HandleUnlessIgnored(signal);
#ifdef SIGRTMIN
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) HandleUnlessIgnored(signal);
#endif
}

}  // namespace veltrano
