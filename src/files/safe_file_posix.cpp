// SPDX-License-Identifier: GPL-3.0-or-later
// The file writer on POSIX systems: modes, owners, hard links and signals.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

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
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (done == 0)
            return ENOSPC;  // a short write that names no reason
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

unsigned long ProcessId() { return static_cast<unsigned long>(getpid()); }

namespace {

// When this process started, as the files it finds are dated.
const struct timespec kStart = [] {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

bool Before(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

bool OwnFileFromBefore(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
           Before(status.st_mtim, kStart);
}

bool ProcessEnded(unsigned long pid) {
    const auto process = static_cast<pid_t>(pid);
    return static_cast<unsigned long>(process) == pid && process > 0 && kill(process, 0) != 0 && errno == ESRCH;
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

// Writes in place going on, and a signal that came meanwhile: it ends the
// process once they are done, so that a file is never left half new.
std::atomic<int> writesInPlace{0};
std::atomic<int> signalHeldOff{0};

// The signals sent to end a process (not the faults it raises itself).
constexpr int kEndingSignals[] = {SIGHUP,
                                  SIGINT,
                                  SIGQUIT,
                                  SIGUSR1,
                                  SIGUSR2,
                                  SIGPIPE,
                                  SIGALRM,
                                  SIGTERM,
                                  SIGXCPU,
                                  SIGVTALRM,
                                  SIGPROF,
                                  SIGIO
#ifdef SIGSTKFLT
                                  ,
                                  SIGSTKFLT
#endif
#ifdef SIGPWR
                                  ,
                                  SIGPWR
#endif
};

bool IsFault(int signal) {
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE || signal == SIGTRAP;
}

extern "C" void RemoveTempFilesAndEnd(int signal, siginfo_t* info, void*) {
    const int savedErrno = errno;
    if (!IsFault(signal) && writesInPlace.load() > 0) {
        signalHeldOff.store(signal);
        errno = savedErrno;
        return;
    }
    RemoveRegisteredTemps();
    sigaction(signal, &previousActions[signal], nullptr);
    errno = savedErrno;
    // A fault raised by the processor recurs when the handler returns, now
    // reaching the previous handler with its true context; anything else is
    // sent again.
    if (IsFault(signal) && info && info->si_code > 0)
        return;
    raise(signal);
}

void HandleUnlessIgnored(int signal) {
    struct sigaction action {};
    action.sa_sigaction = RemoveTempFilesAndEnd;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    if (sigaction(signal, &action, &previous) != 0)
        return;
    if (previous.sa_handler == SIG_IGN && !(previous.sa_flags & SA_SIGINFO))
        sigaction(signal, &previous, nullptr);
    else
        previousActions[signal] = previous;
}

// ---- Names and file operations ---------------------------------------------

// The descriptor a name stands for when it names one this process has open:
// /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N, /proc/PID/fd/N.
std::optional<int> DescriptorNamed(const std::string& path) {
    std::string_view name = path;
    int fd = -1;
    if (name == "/dev/stdin")
        fd = 0;
    else if (name == "/dev/stdout")
        fd = 1;
    else if (name == "/dev/stderr")
        fd = 2;
    else {
        const std::string self = "/proc/" + std::to_string(getpid()) + "/fd/";
        bool named = false;
        for (std::string_view prefix :
             {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"), std::string_view(self)}) {
            if (name.starts_with(prefix)) {
                name.remove_prefix(prefix.size());
                named = true;
                break;
            }
        }
        if (!named || name.empty())
            return std::nullopt;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), fd);
        if (error != std::errc() || end != name.data() + name.size() || fd < 0)
            return std::nullopt;
    }
    if (fcntl(fd, F_GETFD) < 0)
        return std::nullopt;
    return fd;
}

// Opens an existing file for writing (and reading) without waiting: a FIFO
// that nobody reads, put where a regular file stood, fails at once instead
// of blocking. The descriptor is made blocking again for the writes.
int OpenExistingForWriting(const char* path, bool read) {
    const int fd = open(path, (read ? (kWriteFlags & ~O_WRONLY) | O_RDWR : kWriteFlags) | O_NONBLOCK);
    if (fd < 0)
        return -1;
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// The extended attributes a replacement must carry over: the access ACL and
// the user's own attributes. Others (security.*, trusted.*) are the
// system's to set.
bool IsCarried(std::string_view name) { return name.starts_with("user.") || name == "system.posix_acl_access"; }

// Copies the carried attributes of the file at from onto fd; false when one
// cannot be set (the file system or the user does not allow it).
bool CopyAttributes(const char* from, int fd) {
    std::vector<char> names;
    for (;;) {
        const ssize_t size = listxattr(from, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP || errno == ENOSYS;  // none to copy
        if (size == 0)
            return true;
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = listxattr(from, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE)
            return false;
    }
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        if (!IsCarried(name))
            continue;
        ssize_t size = getxattr(from, name, nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<std::size_t>(size));
        size = getxattr(from, name, value.data(), value.size());
        if (size < 0 || fsetxattr(fd, name, value.data(), static_cast<std::size_t>(size), 0) != 0)
            return false;
    }
    return true;
}

// A new file in a folder with a default ACL is made with that ACL; a file
// that had none must not gain it by being replaced. False when the ACL is
// there and cannot be taken off.
bool DropInheritedAcl(const char* from, int fd) {
    constexpr const char* kAcl = "system.posix_acl_access";
    if (getxattr(from, kAcl, nullptr, 0) >= 0 || errno != ENODATA)
        return true;  // the old file's own ACL was copied (or none can be told)
    return fremovexattr(fd, kAcl) == 0 || errno == ENODATA || errno == ENOTSUP;
}

// A symbolic link stays in place: the file it points to is written, and
// made when it is not there yet (a dangling link), as a shell's ">" does.
// The chain is followed link by link, so that a missing target keeps its
// name; error is ELOOP for a chain that does not end.
std::string ResolveLink(const std::string& path, int& error) {
    std::string at = path;
    for (int links = 0; links < 40; ++links) {
        std::error_code ec;
        const fs::path link = fs::read_symlink(at, ec);
        if (ec)
            return at;  // not a link (or not there): the name itself
        at = link.is_absolute() ? link.string() : (fs::path(at).parent_path() / link).string();
    }
    error = ELOOP;
    return at;
}

}  // namespace

std::string files::WrittenPath(const std::string& path) {
    int loop = 0;
    return ResolveLink(path, loop);
}

namespace {

bool MayNotReplace(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

std::string ErrorText(int error) {
    if (error == kNotRegularFile)
        return "Not a regular file";
    char buffer[256];
    // The GNU strerror_r may return a static string instead of filling buffer.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    return strerror_r(error, buffer, sizeof buffer);
#else
    if (strerror_r(error, buffer, sizeof buffer) != 0)
        return "Unknown error " + std::to_string(error);
    return buffer;
#endif
}

bool FileWriter::Open(const std::string& path) {
    Discard();
    error_ = 0;
    haveOld_ = false;
    if (path.empty())
        return Fail(ENOENT);
    // An open descriptor is written through, as "-" writes standard output:
    // behind ">> log" it appends, and the file it leads to is not replaced.
    if (const std::optional<int> fd = DescriptorNamed(path)) {
        struct stat status {};
        if (regularOnly_ && (fstat(*fd, &status) != 0 || !S_ISREG(status.st_mode)))
            return Fail(kNotRegularFile);
        OpenDescriptor(*fd);
        return true;
    }
    int loop = 0;
    target_ = ResolveLink(path, loop);
    if (loop)
        return Fail(loop);
    struct stat old {};
    if (stat(target_.c_str(), &old) != 0) {
        if (errno != ENOENT)
            return Fail(errno);
    } else if (S_ISDIR(old.st_mode)) {
        return Fail(EISDIR);
    } else if (!S_ISREG(old.st_mode)) {
        if (regularOnly_)
            return Fail(kNotRegularFile);
        // Replacing a device or pipe by a regular file would break it.
        fd_ = OpenFile(target_.c_str(), kWriteFlags);
        if (fd_ < 0)
            return Fail(errno);
        ownsFd_ = true;
        mode_ = Mode::Direct;
        return true;
    } else {
        // What a shell redirect may not overwrite is not replaced either,
        // even where the folder would allow the rename.
        if (faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
            return Fail(errno);
        haveOld_ = true;
        oldUid_ = old.st_uid;
        oldGid_ = old.st_gid;
        oldMode_ = old.st_mode & 07777;
    }
    // More than one link: replacing would cut the others off. Someone else's
    // file: a replacement could not keep its owner.
    RemoveStaleTempsBeside(target_);
    const bool root = geteuid() == 0;
    if (!haveOld_ || (old.st_nlink <= 1 && (root || old.st_uid == geteuid()))) {
        const int error = OpenReplacement();
        if (error == 0)
            return true;
        // A writable file in a folder that is not: write the file itself.
        if (error > 0 && (!haveOld_ || !MayNotReplace(error)))
            return Fail(error);
    }
    return OpenInPlace();
}

int FileWriter::OpenReplacement() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = TempPathBeside(target_);
        tempSlot_ = RegisterTemp(temp_);
        fd_ = OpenFile(temp_.c_str(), kCreateFlags, haveOld_ ? 0600 : 0666);
        if (fd_ >= 0 || errno != EEXIST)
            break;
        UnregisterTemp(tempSlot_);
    }
    if (fd_ < 0) {
        const int error = errno;
        UnregisterTemp(tempSlot_);
        temp_.clear();
        return error;
    }
    ownsFd_ = true;
    mode_ = Mode::Replace;
    if (!haveOld_)
        return 0;
    const bool root = geteuid() == 0;
    // Not a member of the file's group: a replacement would hand the file to
    // another group. An ACL or attribute the new file cannot take would be
    // lost. Either way the file is written in place.
    if ((oldGid_ != static_cast<gid_t>(-1) && fchown(fd_, root ? oldUid_ : static_cast<uid_t>(-1), oldGid_) != 0) ||
        !CopyAttributes(target_.c_str(), fd_) || !DropInheritedAcl(target_.c_str(), fd_)) {
        Discard();
        return -1;
    }
    return 0;
}

bool FileWriter::OpenInPlace() {
    // Read as well, where the user may, to put the old content back should
    // a write fail part-way.
    fd_ = OpenExistingForWriting(target_.c_str(), true);
    if (fd_ < 0)
        fd_ = OpenExistingForWriting(target_.c_str(), false);
    if (fd_ < 0)
        return Fail(errno);
    ownsFd_ = true;
    struct stat now {};
    if (fstat(fd_, &now) != 0)
        return Fail(errno);
    // Swapped for a pipe or device since it was looked at.
    if (!S_ISREG(now.st_mode))
        return Fail(kNotRegularFile);
    mode_ = Mode::InPlace;
    return true;
}

bool FileWriter::CommitReplace() {
    if (!Flush())
        return false;
    if (haveOld_) {
        // fchmod after fchown: a change of owner clears set-user-ID bits.
        if (fchmod(fd_, oldMode_) != 0 && errno != EPERM && errno != ENOTSUP)
            return Fail(errno);
    }
    if (sync_ && SyncFile(fd_) != 0 && errno != EINVAL)
        return Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (CloseFile(fd) != 0 && errno != EINTR)
        return Fail(errno);
    if (rename(temp_.c_str(), target_.c_str()) != 0)
        return Fail(errno);
    UnregisterTemp(tempSlot_);
    temp_.clear();
    return true;
}

namespace {

// The limits a write in place can be told of beforehand: the free space (the
// file's own blocks are reused) and the file-size limit. 0 or the error.
int CheckRoom(int fd, const struct stat& now, std::size_t size) {
    struct statvfs disk {};
    if (fstatvfs(fd, &disk) == 0 && disk.f_frsize > 0) {
        const unsigned long long blocks = geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
        const unsigned long long room = blocks * disk.f_frsize + static_cast<unsigned long long>(now.st_blocks) * 512;
        if (size > room)
            return ENOSPC;
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur)
        return EFBIG;
    return 0;
}

// The file's content, when it can be read; nothing when not.
std::optional<std::string> ReadContent(int fd, const struct stat& now) {
    std::string content(static_cast<std::size_t>(now.st_size), '\0');
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t got = pread(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return content;
}

bool PutBack(int fd, const std::string& old) {
    return WriteFully(fd, old.data(), old.size(), 0, true) == 0 && ftruncate(fd, static_cast<off_t>(old.size())) == 0;
}

// Writes old into a temporary file beside target, registered for removal
// on a signal: its path, or nothing when it cannot be made (a folder the
// user cannot write, a full disk).
std::string WriteOldCopy(const std::string& target, const std::string& old, bool sync, int& slot) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = TempPathBeside(target);
        slot = RegisterTemp(temp);
        const int fd = OpenFile(temp.c_str(), kCreateFlags, 0600);
        if (fd < 0) {
            UnregisterTemp(slot);
            if (errno == EEXIST)
                continue;
            return {};
        }
        const bool written = WriteFully(fd, old.data(), old.size(), 0, false) == 0 && (!sync || SyncFile(fd) == 0);
        if (CloseFile(fd) == 0 && written)
            return temp;
        unlink(temp.c_str());
        UnregisterTemp(slot);
        return {};
    }
    return {};
}

// While a file is rewritten in place, the signals that end a process wait:
// blocked on this thread, held off by the handler on the others, and sent
// again once every write in place is done.
class SignalsHeldOff {
public:
    SignalsHeldOff() {
        ++writesInPlace;
        sigset_t ending;
        sigemptyset(&ending);
        for (int signal : kEndingSignals)
            sigaddset(&ending, signal);
        pthread_sigmask(SIG_BLOCK, &ending, &previous_);
    }
    ~SignalsHeldOff() {
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        if (--writesInPlace == 0)
            if (const int signal = signalHeldOff.exchange(0))
                RemoveTempFilesAndEnd(signal, nullptr, nullptr);
    }
    SignalsHeldOff(const SignalsHeldOff&) = delete;
    SignalsHeldOff& operator=(const SignalsHeldOff&) = delete;

private:
    sigset_t previous_;
};

}  // namespace

bool FileWriter::CommitInPlace() {
    struct stat now {};
    if (fstat(fd_, &now) != 0)
        return Fail(errno);
    if (const int error = CheckRoom(fd_, now, buffer_.size()))
        return Fail(error);
    // Kept until the new content is whole: a write that still fails (a
    // quota, a device error) puts it back, so the file is old or new. A
    // copy beside the file keeps it should the process be killed meanwhile.
    const std::optional<std::string> old = ReadContent(fd_, now);
    const std::string temp = old ? WriteOldCopy(target_, *old, sync_, tempSlot_) : std::string();
    int error = 0;
    {
        const SignalsHeldOff held;
        std::string copy;
        if (!temp.empty()) {
            copy = OldCopyPath(temp);
            if (rename(temp.c_str(), copy.c_str()) != 0) {
                unlink(temp.c_str());
                copy.clear();
            }
            UnregisterTemp(tempSlot_);
        }
        error = WriteFully(fd_, buffer_.data(), buffer_.size(), 0, true);
        if (!error && ftruncate(fd_, static_cast<off_t>(buffer_.size())) != 0)
            error = errno;
        // Put back whole, the file needs the copy no more; else the copy
        // stays, to be told of.
        const bool whole = !error || (old && PutBack(fd_, *old));
        if (!error && sync_ && SyncFile(fd_) != 0 && errno != EINVAL)
            error = errno;
        if (!copy.empty() && whole)
            unlink(copy.c_str());
    }
    if (error)
        return Fail(error);
    std::string().swap(buffer_);
    const int fd = fd_;
    fd_ = -1;
    if (CloseFile(fd) != 0 && errno != EINTR)
        return Fail(errno);
    return true;
}

namespace {

void InstallSignalHandlers() {
    std::signal(SIGXFSZ, SIG_IGN);
    for (int signal : {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS})
        HandleUnlessIgnored(signal);
    for (int signal : kEndingSignals)
        HandleUnlessIgnored(signal);
#ifdef SIGRTMIN
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        HandleUnlessIgnored(signal);
#endif
}

}  // namespace

void RemoveTempFilesOnSignals() {
    // Once: a second round would take its own handlers for the ones to chain to.
    static std::once_flag once;
    std::call_once(once, InstallSignalHandlers);
}

}  // namespace veltrano
