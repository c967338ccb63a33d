// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a file the way a careful Unix tool does, shared by the converter and
// the window (plain C++, no Qt).
//
// A regular file is written to a temporary file beside it that is renamed
// over it at the end, so it holds either its old content or the whole new
// one. The replacement keeps the old file's permission bits, and its owner and
// group where the user may set them. Where renaming would lose something or is
// not allowed, the file is written in place instead: when it has more than
// one hard link, when its folder is not writable while the file is, and when
// the new file cannot take the old one's ACL or extended attributes (user.*).
// That is not atomic, but the whole content is known before the file is
// touched: the free space and the file-size limit are checked first, and a
// write that still fails puts the old content back. A file the user may not
// write is never replaced. A symbolic link is followed (the file it points to
// is written) and stays a link; a pipe or device is written as it stands. A
// name for a descriptor the process has open (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N) writes through that descriptor. Windows follows the same
// rules where it has them (safe_file_win.cpp).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

// The writer's own error number, beside the system's: a pipe, device or
// other special file where only regular files are written.
inline constexpr int kNotRegularFile = -2;

// The system's reason for an error number, as strerror gives it
// ("No space left on device").
std::string ErrorText(int error);

class FileWriter {
public:
    FileWriter() = default;
    ~FileWriter();  // an uncommitted file is discarded
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Prepares to write the file at path. False, with Error() set, when it
    // cannot be written.
    bool Open(const std::string& path);
    // Writes to an open descriptor as it stands (standard output); the
    // descriptor stays open.
    void OpenDescriptor(int fd);

    // Renamed files are synced to disk before the rename when on (the
    // window's saves); a batch of pages does without.
    void SetSyncOnCommit(bool sync) { sync_ = sync; }
    // When on, Open refuses anything but a regular file or a new one with
    // kNotRegularFile, at once: the window never waits for a pipe's reader.
    void SetRegularFilesOnly(bool only) { regularOnly_ = only; }

    // Appends bytes; buffered in large blocks. False on failure.
    bool Write(std::string_view bytes);
    // Makes the written bytes the file's content. False on failure, in which
    // case the old file is left as it was (except for an in-place write that
    // failed part-way) and no temporary file remains.
    bool Commit();
    // Drops what was written; the old file stays as it was.
    void Discard();

    // The errno of the first failure, 0 when none.
    int Error() const { return error_; }
    // What is written goes out as it is written (a descriptor, a pipe or a
    // device), so that it cannot be taken back.
    bool WritesAsItGoes() const { return mode_ == Mode::Direct; }

private:
    enum class Mode { Closed, Replace, InPlace, Direct };
    bool Fail(int error);
    bool Flush();
    bool WriteOut(std::string_view bytes);
    // The temporary file beside the target: 0 when open, an errno when it
    // could not be made, -1 when the target is to be written in place.
    int OpenReplacement();
    bool OpenInPlace();
    bool CommitReplace();
    bool CommitInPlace();
    void Close();

    Mode mode_ = Mode::Closed;
    int fd_ = -1;
    bool ownsFd_ = false;
    int error_ = 0;
    bool sync_ = false;
    bool regularOnly_ = false;
    int tempSlot_ = -1;
    std::string target_, temp_;
    // The replaced file's owner, group and mode (on Windows, its attributes);
    // haveOld_ when there was one.
    bool haveOld_ = false;
    unsigned oldUid_ = 0, oldGid_ = 0, oldMode_ = 0;
    std::string buffer_;
};

// Copies of path's old content that an in-place rewrite of it kept beside
// it and never removed, as its writer was killed before the new content
// was whole (path may hold a mix of new and old): for the next program that
// opens or writes path to tell the user where they are. In name order.
std::vector<std::string> LeftoverOldContent(const std::string& path);

// Creates or replaces the regular file at path with bytes, by the rules above
// (anything else is refused with kNotRegularFile). False when it cannot;
// error (when given) then holds the errno.
[[nodiscard]] bool WriteFileSafely(const std::string& path, std::string_view bytes, int* error = nullptr,
                                   bool sync = false);

// From now on, a signal that would end the process removes the temporary
// files still being written before it ends the process as it would have
// (a signal that was ignored at start stays ignored). SIGXFSZ is ignored, so
// that a write over the file-size limit fails with EFBIG and takes the normal
// error path instead of killing the process. On Windows the same goes for
// Ctrl+C, Ctrl+Break, the console closed, logoff and shutdown, abort() and a
// crash.
void RemoveTempFilesOnSignals();

// How many temporary files can be in flight at once and still be removed by
// a signal; writers beyond that are not cleaned up on a signal.
inline constexpr std::size_t kMaxTrackedTempFiles = 64;

}  // namespace veltrano
