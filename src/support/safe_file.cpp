#include "support/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <sys/statvfs.h>
#include <unistd.h>
#endif

#include <array>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>

namespace veltrano {
namespace {

namespace fs = std::filesystem;

// The few calls whose names differ on Windows.
#ifdef _WIN32
int OpenFile(const char* path, int flags, int mode = 0) { return _open(path, flags | _O_BINARY, mode); }
int CloseFile(int fd) { return _close(fd); }
int RemoveFile(const char* path) { return _unlink(path); }
int SyncFile(int fd) { return _commit(fd); }
constexpr int kCreateFlags = _O_WRONLY | _O_CREAT | _O_EXCL;
constexpr int kWriteFlags = _O_WRONLY;
#else
int OpenFile(const char* path, int flags, int mode = 0) { return open(path, flags, mode); }
int CloseFile(int fd) { return close(fd); }
int RemoveFile(const char* path) { return unlink(path); }
int SyncFile(int fd) { return fsync(fd); }
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
constexpr int kWriteFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
#endif

// Large enough that a page goes out in few system calls, small enough to
// keep a streamed conversion's memory flat.
constexpr std::size_t kBufferSize = 1 << 20;

// ---- Temporary files removed on a signal ----------------------------------
// The handler may only touch lock-free atomics and fixed buffers, so the
// registry is a fixed set of slots, one per file being written.
struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<bool> active{false};
    char path[4096];
};

std::array<Slot, kMaxTrackedTempFiles> slots;

int RegisterTemp(const std::string& path) {
    if (path.size() >= sizeof(Slot::path)) return -1;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        bool expected = false;
        if (slots[i].taken.compare_exchange_strong(expected, true)) {
            std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
            slots[i].active.store(true, std::memory_order_release);
            return i;
        }
    }
    return -1; // more files in flight than slots: this one is not cleaned up on a signal
}

void UnregisterTemp(int& slot) {
    if (slot < 0) return;
    slots[slot].active.store(false, std::memory_order_release);
    slots[slot].taken.store(false);
    slot = -1;
}

#ifndef _WIN32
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
    for (Slot& slot : slots)
        if (slot.active.load(std::memory_order_acquire)) RemoveFile(slot.path);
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

#else
extern "C" void RemoveTempFilesAndEnd(int signal) {
    for (Slot& slot : slots)
        if (slot.active.load(std::memory_order_acquire)) RemoveFile(slot.path);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

// ---- Names and file operations ---------------------------------------------

int WriteFully(int fd, const char* data, std::size_t size, std::int64_t offset, bool positioned) {
#ifdef _WIN32
    if (positioned && _lseeki64(fd, offset, SEEK_SET) < 0) return errno;
    positioned = false;
    while (size > 0) {
        const int done = _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
#else
    while (size > 0) {
        const ssize_t done = positioned ? pwrite(fd, data, size, offset) : write(fd, data, size);
#endif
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

// A name in target's folder that no other run or thread picks: a per-run
// random tag and a counter. The page's name is cut so that the whole stays
// within the file system's limit on a name's length.
std::string TempPathBeside(const std::string& target) {
    static const unsigned runTag = std::random_device{}();
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string base = target.substr(folder.size());
#ifdef _PC_NAME_MAX
    const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
#else
    const long limit = 255;
#endif
    const std::size_t nameMax = limit > 0 ? static_cast<std::size_t>(limit) : 255;
    const std::string suffix = "." + std::to_string(runTag) + "-" + std::to_string(counter++) + ".tmp";
    const std::size_t room = nameMax > suffix.size() + 1 ? nameMax - suffix.size() - 1 : 0;
    if (base.size() > room) {
        std::size_t cut = room;
        // Not inside a UTF-8 sequence, so that the name stays readable.
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
        base.resize(cut);
    }
    return folder + "." + base + suffix;
}

// A symbolic link stays in place: the file it points to is written.
std::string ResolveLink(const std::string& path) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    const fs::path target = fs::weakly_canonical(path, ec);
    return ec ? path : target.string();
}

[[maybe_unused]] bool MayNotReplace(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

std::string ErrorText(int error) {
    char buffer[256];
#ifdef _WIN32
    if (strerror_s(buffer, sizeof buffer, error) != 0) return "Unknown error " + std::to_string(error);
    return buffer;
    // The GNU strerror_r may return a static string instead of filling buffer.
#elif defined(__GLIBC__) && defined(_GNU_SOURCE)
    return strerror_r(error, buffer, sizeof buffer);
#else
    if (strerror_r(error, buffer, sizeof buffer) != 0) return "Unknown error " + std::to_string(error);
    return buffer;
#endif
}

FileWriter::~FileWriter() { Discard(); }

bool FileWriter::Fail(int error) {
    if (!error_) error_ = error ? error : EIO;
    return false;
}

bool FileWriter::Open(const std::string& path) {
    Discard();
    error_ = 0;
    haveOld_ = false;
    if (path.empty()) return Fail(ENOENT);
    target_ = ResolveLink(path);
#ifdef _WIN32
    // No owners, groups or hard links to keep here: a writable file is
    // replaced through a temporary file, a device written as it stands.
    std::error_code ec;
    const fs::file_status status = fs::status(target_, ec);
    if (fs::is_directory(status)) return Fail(EISDIR);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        fd_ = OpenFile(target_.c_str(), kWriteFlags);
        if (fd_ < 0) return Fail(errno);
        ownsFd_ = true;
        mode_ = Mode::Direct;
        return true;
    }
    if (fs::exists(status) && _access(target_.c_str(), 2) != 0) return Fail(errno);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = TempPathBeside(target_);
        tempSlot_ = RegisterTemp(temp_);
        fd_ = OpenFile(temp_.c_str(), kCreateFlags, _S_IREAD | _S_IWRITE);
        if (fd_ >= 0 || errno != EEXIST) break;
        UnregisterTemp(tempSlot_);
    }
    if (fd_ < 0) {
        const int error = errno;
        UnregisterTemp(tempSlot_);
        temp_.clear();
        return Fail(error);
    }
    ownsFd_ = true;
    mode_ = Mode::Replace;
    return true;
#else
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
#endif
}

void FileWriter::OpenDescriptor(int fd) {
    Discard();
    error_ = 0;
    fd_ = fd;
    ownsFd_ = false;
    mode_ = Mode::Direct;
}

bool FileWriter::WriteOut(std::string_view bytes) {
    const int error = WriteFully(fd_, bytes.data(), bytes.size(), 0, false);
    return error ? Fail(error) : true;
}

bool FileWriter::Flush() {
    if (buffer_.empty()) return true;
    const bool ok = WriteOut(buffer_);
    buffer_.clear();
    return ok;
}

bool FileWriter::Write(std::string_view bytes) {
    if (mode_ == Mode::Closed) return Fail(EBADF);
    if (error_) return false;
    // In place, nothing is written before the whole content is known.
    if (mode_ == Mode::InPlace) {
        buffer_.append(bytes);
        return true;
    }
    if (buffer_.size() + bytes.size() <= kBufferSize) {
        if (buffer_.capacity() < kBufferSize) buffer_.reserve(kBufferSize);
        buffer_.append(bytes);
        return true;
    }
    if (!Flush()) return false;
    if (bytes.size() >= kBufferSize) return WriteOut(bytes);
    buffer_.append(bytes);
    return true;
}

bool FileWriter::CommitReplace() {
    if (!Flush()) return false;
#ifndef _WIN32
    if (haveOld_) {
        // fchmod after fchown: a change of owner clears set-user-ID bits.
        if (fchmod(fd_, oldMode_) != 0 && errno != EPERM && errno != ENOTSUP) return Fail(errno);
    }
#endif
    if (sync_ && SyncFile(fd_) != 0 && errno != EINVAL) return Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (CloseFile(fd) != 0 && errno != EINTR) return Fail(errno);
#ifdef _WIN32
    // std::rename does not replace a file on Windows; filesystem::rename does.
    std::error_code ec;
    fs::rename(temp_, target_, ec);
    if (ec) return Fail(ec.default_error_condition().value());
#else
    if (rename(temp_.c_str(), target_.c_str()) != 0) return Fail(errno);
#endif
    UnregisterTemp(tempSlot_);
    temp_.clear();
    return true;
}

bool FileWriter::CommitInPlace() {
#ifndef _WIN32
    struct statvfs disk {};
    struct stat now {};
    if (fstatvfs(fd_, &disk) == 0 && fstat(fd_, &now) == 0 && disk.f_frsize > 0) {
        const unsigned long long blocks = geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
        // The file's own blocks are reused by the overwrite.
        const unsigned long long room =
            blocks * disk.f_frsize + static_cast<unsigned long long>(now.st_blocks) * 512;
        if (buffer_.size() > room) return Fail(ENOSPC);
    }
#endif
    if (const int error = WriteFully(fd_, buffer_.data(), buffer_.size(), 0, true)) return Fail(error);
#ifdef _WIN32
    if (_chsize_s(fd_, static_cast<long long>(buffer_.size())) != 0) return Fail(errno);
#else
    if (ftruncate(fd_, static_cast<off_t>(buffer_.size())) != 0) return Fail(errno);
#endif
    std::string().swap(buffer_);
    if (sync_ && SyncFile(fd_) != 0 && errno != EINVAL) return Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (CloseFile(fd) != 0 && errno != EINTR) return Fail(errno);
    return true;
}

bool FileWriter::Commit() {
    if (mode_ == Mode::Closed) return Fail(EBADF);
    bool ok = !error_;
    if (ok) {
        switch (mode_) {
        case Mode::Replace: ok = CommitReplace(); break;
        case Mode::InPlace: ok = CommitInPlace(); break;
        case Mode::Direct:
            ok = Flush();
            if (ownsFd_) {
                const int fd = fd_;
                fd_ = -1;
                if (CloseFile(fd) != 0 && errno != EINTR) ok = Fail(errno);
            }
            break;
        case Mode::Closed: break;
        }
    }
    if (!ok) {
        Discard();
        return false;
    }
    mode_ = Mode::Closed;
    std::string().swap(buffer_);
    return true;
}

void FileWriter::Discard() {
    if (fd_ >= 0 && ownsFd_) CloseFile(fd_);
    fd_ = -1;
    ownsFd_ = false;
    if (!temp_.empty()) RemoveFile(temp_.c_str());
    temp_.clear();
    UnregisterTemp(tempSlot_);
    std::string().swap(buffer_);
    mode_ = Mode::Closed;
}

bool WriteFileSafely(const std::string& path, std::string_view bytes, int* error, bool sync) {
    FileWriter writer;
    writer.SetSyncOnCommit(sync);
    const bool ok = writer.Open(path) && writer.Write(bytes) && writer.Commit();
    if (error) *error = ok ? 0 : writer.Error();
    return ok;
}

void RemoveTempFilesOnSignals() {
#ifdef _WIN32
    for (int signal : {SIGINT, SIGTERM, SIGABRT})
        if (std::signal(signal, RemoveTempFilesAndEnd) == SIG_IGN) std::signal(signal, SIG_IGN);
#else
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
#endif
}

}  // namespace veltrano
