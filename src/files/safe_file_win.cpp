// SPDX-License-Identifier: GPL-3.0-or-later
// The file writer on Windows. A file is replaced with ReplaceFileW, which
// keeps the old file's attributes, security and creation time; a new one is
// moved into place with MoveFileExW. A file with more than one hard link, or
// a writable one in a folder where no file may be created, is written in
// place. A read-only file, or one the user has no right to write, is refused,
// as a redirect in cmd would refuse it. Devices (NUL, CON, COM1) and pipes
// are written as they stand. Names are UTF-16 on the way to the system.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "files/safe_file.h"
#include "files/safe_file_system.h"
#include "files/utf8_path.h"

namespace veltrano {

namespace {

// Error numbers from here up are Win32 error codes (plus this base); those
// below are errno values. Win32 errors that have an errno of the same meaning
// become that errno, so that the reasons read as on other systems.
constexpr int kWin32ErrorBase = 1 << 16;

int ErrorFromWin32(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_FILE_TOO_LARGE:
            return EFBIG;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
            return EPIPE;
        default:
            return kWin32ErrorBase + static_cast<int>(code);
    }
}

int LastError() { return ErrorFromWin32(GetLastError()); }

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// A descriptor for the handle CreateFileW gave, or -1 with error set (and
// the handle closed).
int Descriptor(HANDLE file, int& error) {
    if (file == INVALID_HANDLE_VALUE) {
        error = LastError();
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (fd < 0) {
        error = errno ? errno : EMFILE;
        CloseHandle(file);
    }
    return fd;
}

bool IsDevice(const std::wstring& fullPath) { return fullPath.starts_with(L"\\\\.\\"); }

// The file a link leads to, so that the link itself stays.
std::wstring FinalPath(HANDLE file, const std::wstring& path) {
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return path;
        if (length < final.size()) {
            final.resize(length);
            return final;
        }
        final.resize(length);
    }
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// ---- Temporary files removed when the process is ended ----------------------

// Ctrl+C, Ctrl+Break, the console window closed, logoff, shutdown. The
// handler runs on a thread of its own; the system's handler after it ends the
// process. The temporary files were opened for sharing deletion, so they go
// even while a writer still has them open.
BOOL WINAPI RemoveTempFilesOnConsoleEvent(DWORD) {
    files::RemoveRegisteredTemps();
    return FALSE;
}

// abort(), as after an uncaught exception.
extern "C" void RemoveTempFilesAndEnd(int signal) {
    files::RemoveRegisteredTemps();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// A crash.
LONG WINAPI RemoveTempFilesOnCrash(EXCEPTION_POINTERS*) {
    files::RemoveRegisteredTemps();
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

namespace files {

int CloseFile(int fd) { return _close(fd); }

void RemoveFile(const char* path) {
    // No allocation: this also runs after a crash.
    wchar_t wide[4096];
    if (WideFromUtf8(path, wide, std::size(wide)))
        DeleteFileW(wide);
}

int WriteFully(int fd, const char* data, std::size_t size, std::int64_t offset, bool positioned) {
    if (positioned && _lseeki64(fd, offset, SEEK_SET) < 0)
        return errno;
    while (size > 0) {
        const int done = _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
        if (done < 0)
            return errno;
        if (done == 0)
            return ENOSPC;  // a short write that names no reason
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return 0;
}

std::size_t FolderLength(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator != std::string::npos)
        return separator + 1;
    return path.size() >= 2 && path[1] == ':' ? 2 : 0;  // "C:page.htm"
}

std::size_t NameMax(const std::string&) {
    // NTFS takes 255 UTF-16 units. 255 bytes of UTF-8 are never more units
    // than that, and they also fit a share whose server keeps names as UTF-8
    // bytes (and wine).
    return 255;
}

unsigned long ProcessId() { return GetCurrentProcessId(); }

namespace {

// When this process started, as the files it finds are dated.
const FILETIME kStart = [] {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return now;
}();

}  // namespace

bool OwnFileFromBefore(const std::string& path) {
    // Only files the user may remove are removed: no owner to compare.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
           CompareFileTime(&data.ftLastWriteTime, &kStart) < 0;
}

bool ProcessEnded(unsigned long pid) {
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

// Links are written as the names they are.
std::string WrittenPath(const std::string& path) { return path; }

}  // namespace files

using namespace files;

std::string ErrorText(int error) {
    if (error == kNotRegularFile)
        return "Not a regular file";
    if (error >= kWin32ErrorBase) {
        const DWORD code = static_cast<DWORD>(error - kWin32ErrorBase);
        wchar_t* text = nullptr;
        const DWORD length =
            FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        std::string message = length ? Utf8FromWide(std::wstring_view(text, length)) : std::string();
        LocalFree(text);
        // Without the closing period and line break, like the other reasons.
        while (!message.empty() && std::strchr(". \r\n", message.back()))
            message.pop_back();
        return message.empty() ? "Windows error " + std::to_string(code) : message;
    }
    char buffer[256];
    if (strerror_s(buffer, sizeof buffer, error) != 0)
        return "Unknown error " + std::to_string(error);
    return buffer;
}

namespace {

// What is at target: nothing, a device or pipe (device set), or a file whose
// information old then holds; target becomes the file a link leads to. 0 or
// the error.
int LookAt(std::wstring& target, bool& device, bool& haveOld, BY_HANDLE_FILE_INFORMATION& old) {
    device = IsDevice(target);
    haveOld = false;
    if (device)
        return 0;
    const HANDLE probe = CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : LastError();
    device = GetFileType(probe) != FILE_TYPE_DISK;
    haveOld = !device && GetFileInformationByHandle(probe, &old);
    const int error = device || haveOld ? 0 : LastError();
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (haveOld && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        target = FinalPath(probe, target);
    CloseHandle(probe);
    return error;
}

// Whether an existing file may be written: 0 or the error.
int MayWrite(const std::wstring& target, const BY_HANDLE_FILE_INFORMATION& old) {
    if (old.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return EISDIR;
    // Checked apart from the right to write: an administrator (and wine)
    // may open a read-only file for writing.
    if (old.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        return EACCES;
    const HANDLE check = CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (check != INVALID_HANDLE_VALUE)
        CloseHandle(check);
    else if (GetLastError() == ERROR_ACCESS_DENIED)
        return EACCES;
    // Open elsewhere without sharing: the replacement says whether it can go.
    return 0;
}

}  // namespace

bool FileWriter::Open(const std::string& path) {
    Discard();
    error_ = 0;
    haveOld_ = false;
    if (path.empty())
        return Fail(ENOENT);
    // The whole name: ReplaceFileW needs one (wine takes no other).
    std::wstring target = SystemPath(path);
    bool device = false;
    BY_HANDLE_FILE_INFORMATION old{};
    if (const int error = LookAt(target, device, haveOld_, old))
        return Fail(error);
    target_ = Utf8FromWide(target);
    if (device) {
        if (regularOnly_)
            return Fail(kNotRegularFile);
        // Replacing a device or pipe by a regular file would break it.
        int error = 0;
        fd_ = Descriptor(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr),
                         error);
        if (fd_ < 0)
            return Fail(error);
        ownsFd_ = true;
        mode_ = Mode::Direct;
        return true;
    }
    if (haveOld_) {
        if (const int error = MayWrite(target, old))
            return Fail(error);
        oldMode_ = old.dwFileAttributes;
    }
    RemoveStaleTempsBeside(target_);
    // More than one link: replacing would cut the others off.
    if (!haveOld_ || old.nNumberOfLinks <= 1) {
        const int error = OpenReplacement();
        if (error == 0)
            return true;
        // A writable file in a folder that is not: write the file itself.
        if (!haveOld_ || error != EACCES)
            return Fail(error);
    }
    return OpenInPlace();
}

int FileWriter::OpenReplacement() {
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
        const std::wstring temp = SystemPath(TempPathBeside(target_));
        temp_ = Utf8FromWide(temp);
        tempSlot_ = RegisterTemp(temp_);
        // Open for sharing deletion, so that a console event can remove it.
        const HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            int failure = 0;
            fd_ = Descriptor(file, failure);
            if (fd_ >= 0) {
                ownsFd_ = true;
                mode_ = Mode::Replace;
                return 0;
            }
            DeleteFileW(temp.c_str());
            UnregisterTemp(tempSlot_);
            temp_.clear();
            return failure;
        }
        error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS)
            error = ERROR_FILE_EXISTS;
        UnregisterTemp(tempSlot_);
        temp_.clear();
    }
    return ErrorFromWin32(error);
}

bool FileWriter::OpenInPlace() {
    int error = 0;
    fd_ = Descriptor(
        CreateFileW(WideFromUtf8(target_).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
        error);
    if (fd_ < 0)
        return Fail(error);
    ownsFd_ = true;
    mode_ = Mode::InPlace;
    return true;
}

bool FileWriter::CommitReplace() {
    if (!Flush())
        return false;
    if (sync_ && !FlushFileBuffers(HandleOf(fd_)))
        return Fail(LastError());
    const int fd = fd_;
    fd_ = -1;
    if (CloseFile(fd) != 0)
        return Fail(errno);
    const std::wstring temp = WideFromUtf8(temp_), target = WideFromUtf8(target_);
    const DWORD moveFlags = MOVEFILE_REPLACE_EXISTING | (sync_ ? MOVEFILE_WRITE_THROUGH : 0);
    bool moved = false;
    if (haveOld_) {
        // Held open by a program that shares no deletion, the file cannot be
        // replaced; said before ReplaceFileW tries, as wine's leaves a file
        // of its own behind when it fails.
        const HANDLE check = CreateFileW(target.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
        if (check != INVALID_HANDLE_VALUE)
            CloseHandle(check);
        else if (GetLastError() != ERROR_FILE_NOT_FOUND)
            return Fail(LastError());
        moved = ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr);
        if (moved) {
            // What ReplaceFileW keeps on NTFS, kept where it does not (wine).
            constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
            const DWORD now = GetFileAttributesW(target.c_str());
            const DWORD wanted = (now & ~kKept) | (oldMode_ & kKept);
            if (now != INVALID_FILE_ATTRIBUTES && now != wanted)
                SetFileAttributesW(target.c_str(), wanted);
        } else if (GetLastError() == ERROR_FILE_NOT_FOUND &&
                   GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
            // Removed since it was opened: the page is a new file after all.
            moved = MoveFileExW(temp.c_str(), target.c_str(), moveFlags);
        }
    } else {
        moved = MoveFileExW(temp.c_str(), target.c_str(), moveFlags);
    }
    if (!moved)
        return Fail(LastError());
    UnregisterTemp(tempSlot_);
    temp_.clear();
    return true;
}

bool FileWriter::CommitInPlace() {
    const HANDLE file = HandleOf(fd_);
    const std::wstring folder = WideFromUtf8(target_.substr(0, FolderLength(target_)));
    ULARGE_INTEGER available{};
    LARGE_INTEGER size{};
    if (GetDiskFreeSpaceExW(folder.empty() ? L"." : folder.c_str(), &available, nullptr, nullptr) &&
        GetFileSizeEx(file, &size)) {
        // The file's own clusters are reused by the overwrite.
        if (buffer_.size() > available.QuadPart + static_cast<unsigned long long>(size.QuadPart))
            return Fail(ENOSPC);
    }
    if (const int error = WriteFully(fd_, buffer_.data(), buffer_.size(), 0, true))
        return Fail(error);
    if (!SetEndOfFile(file))
        return Fail(LastError());
    std::string().swap(buffer_);
    if (sync_ && !FlushFileBuffers(file))
        return Fail(LastError());
    const int fd = fd_;
    fd_ = -1;
    if (CloseFile(fd) != 0)
        return Fail(errno);
    return true;
}

void RemoveTempFilesOnSignals() {
    SetConsoleCtrlHandler(RemoveTempFilesOnConsoleEvent, TRUE);
    if (std::signal(SIGABRT, RemoveTempFilesAndEnd) == SIG_IGN)
        std::signal(SIGABRT, SIG_IGN);
    SetUnhandledExceptionFilter(RemoveTempFilesOnCrash);
}

}  // namespace veltrano
