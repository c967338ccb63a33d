// SPDX-License-Identifier: GPL-3.0-or-later
// The writer's buffering, its temporary names and the registry of temporary
// files; what the system does with them is in safe_file_posix.cpp and
// safe_file_win.cpp.
#include "files/safe_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "files/safe_file_system.h"
#include "files/utf8_path.h"

namespace veltrano {

namespace files {
namespace {

namespace fs = std::filesystem;

// The handler may only touch lock-free atomics and fixed buffers, so the
// registry is a fixed set of slots, one per file being written.
struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<bool> active{false};
    char path[4096];
};

// Made before the program starts, as the zeros it begins with: set at start,
// each slot would be a page touched by every run.
constinit std::array<Slot, kMaxTrackedTempFiles> slots{};

}  // namespace

int RegisterTemp(const std::string& path) {
    if (path.size() >= sizeof(Slot::path))
        return -1;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        bool expected = false;
        if (slots[i].taken.compare_exchange_strong(expected, true)) {
            std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
            slots[i].active.store(true, std::memory_order_release);
            return i;
        }
    }
    return -1;  // more files in flight than slots: this one is not cleaned up on a signal
}

void UnregisterTemp(int& slot) {
    if (slot < 0)
        return;
    slots[slot].active.store(false, std::memory_order_release);
    slots[slot].taken.store(false);
    slot = -1;
}

void RemoveRegisteredTemps() {
    for (Slot& slot : slots)
        if (slot.active.load(std::memory_order_acquire))
            RemoveFile(slot.path);
}

namespace {

// The file's name cut to fit before a suffix of that length.
std::string NameBefore(std::string base, std::size_t suffixSize, std::size_t nameMax) {
    const std::size_t room = nameMax > suffixSize + 1 ? nameMax - suffixSize - 1 : 0;
    if (base.size() > room) {
        std::size_t cut = room;
        // Not inside a UTF-8 sequence, so that the name stays readable.
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        base.resize(cut);
    }
    return base;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Of a name ".NAME.PID-N" + ending: NAME and PID; nothing for another name.
std::optional<std::pair<std::string_view, unsigned long>> SplitBesideName(std::string_view name,
                                                                          std::string_view ending) {
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(ending))
        return std::nullopt;
    name.remove_suffix(ending.size());
    const std::size_t dot = name.rfind('.'), dash = name.rfind('-');
    if (dot == 0 || dot == std::string_view::npos || dash == std::string_view::npos || dash < dot ||
        !AllDigits(name.substr(dot + 1, dash - dot - 1)) || !AllDigits(name.substr(dash + 1)))
        return std::nullopt;
    unsigned long pid = 0;
    const std::string_view digits = name.substr(dot + 1, dash - dot - 1);
    if (std::from_chars(digits.data(), digits.data() + digits.size(), pid).ec != std::errc())
        return std::nullopt;
    return std::pair{name.substr(1, dot - 1), pid};
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(PathFromUtf8(folder.empty() ? "." : folder), ec), end; !ec && it != end;
         it.increment(ec))
        names.push_back(Utf8FromPath(it->path().filename()));
    return names;
}

}  // namespace

// The writer's process id and a counter. The page's name is cut so that the
// whole stays within the file system's limit on a name's length.
std::string TempPathBeside(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = target.substr(0, FolderLength(target));
    std::string suffix = ".";
    suffix += std::to_string(ProcessId());
    suffix += '-';
    suffix += std::to_string(counter++);
    suffix += ".tmp";
    return folder + "." + NameBefore(target.substr(folder.size()), suffix.size(), NameMax(folder)) + suffix;
}

std::string OldCopyPath(const std::string& temp) { return temp.substr(0, temp.size() - 4) + ".old"; }

void RemoveStaleTempsBeside(const std::string& target) {
    static std::mutex mutex;
    static std::set<std::string> done;
    const std::string folder = target.substr(0, FolderLength(target));
    {
        const std::lock_guard lock(mutex);
        if (!done.insert(folder).second)
            return;
    }
    for (const std::string& name : NamesIn(folder))
        if (const auto split = SplitBesideName(name, ".tmp");
            split && OwnFileFromBefore(folder + name) && ProcessEnded(split->second))
            RemoveFile((folder + name).c_str());
}

}  // namespace files

std::vector<std::string> LeftoverOldContent(const std::string& path) {
    using namespace files;
    const std::string target = WrittenPath(path);
    const std::string folder = target.substr(0, FolderLength(target));
    const std::string base = target.substr(folder.size());
    const std::size_t nameMax = NameMax(folder);
    std::vector<std::string> copies;
    for (const std::string& name : NamesIn(folder)) {
        const auto split = SplitBesideName(name, ".old");
        if (!split || !std::string_view(base).starts_with(split->first))
            continue;
        // A name cut to fit is as long as a name may be, give or take a
        // character cut whole.
        if (split->first.size() != base.size() && name.size() + 4 < nameMax)
            continue;
        if (ProcessEnded(split->second))
            copies.push_back(folder + name);
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

namespace {

// Large enough that a page goes out in few system calls, small enough to
// keep a streamed conversion's memory flat.
constexpr std::size_t kBufferSize = 1 << 20;

}  // namespace

FileWriter::~FileWriter() { Discard(); }

bool FileWriter::Fail(int error) {
    if (!error_)
        error_ = error ? error : EIO;
    return false;
}

void FileWriter::OpenDescriptor(int fd) {
    Discard();
    error_ = 0;
    fd_ = fd;
    ownsFd_ = false;
    mode_ = Mode::Direct;
}

bool FileWriter::WriteOut(std::string_view bytes) {
    const int error = files::WriteFully(fd_, bytes.data(), bytes.size(), 0, false);
    return error ? Fail(error) : true;
}

bool FileWriter::Flush() {
    if (buffer_.empty())
        return true;
    const bool ok = WriteOut(buffer_);
    buffer_.clear();
    return ok;
}

bool FileWriter::Write(std::string_view bytes) {
    if (mode_ == Mode::Closed)
        return Fail(EBADF);
    if (error_)
        return false;
    // In place, nothing is written before the whole content is known.
    if (mode_ == Mode::InPlace) {
        buffer_.append(bytes);
        return true;
    }
    if (buffer_.size() + bytes.size() <= kBufferSize) {
        if (buffer_.capacity() < kBufferSize)
            buffer_.reserve(kBufferSize);
        buffer_.append(bytes);
        return true;
    }
    if (!Flush())
        return false;
    if (bytes.size() >= kBufferSize)
        return WriteOut(bytes);
    buffer_.append(bytes);
    return true;
}

bool FileWriter::Commit() {
    if (mode_ == Mode::Closed)
        return Fail(EBADF);
    bool ok = !error_;
    if (ok) {
        switch (mode_) {
            case Mode::Replace:
                ok = CommitReplace();
                break;
            case Mode::InPlace:
                ok = CommitInPlace();
                break;
            case Mode::Direct:
                ok = Flush();
                if (ownsFd_) {
                    const int fd = fd_;
                    fd_ = -1;
                    if (files::CloseFile(fd) != 0 && errno != EINTR)
                        ok = Fail(errno);
                }
                break;
            case Mode::Closed:
                break;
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
    if (fd_ >= 0 && ownsFd_)
        files::CloseFile(fd_);
    fd_ = -1;
    ownsFd_ = false;
    if (!temp_.empty())
        files::RemoveFile(temp_.c_str());
    temp_.clear();
    files::UnregisterTemp(tempSlot_);
    std::string().swap(buffer_);
    mode_ = Mode::Closed;
}

bool WriteFileSafely(const std::string& path, std::string_view bytes, int* error, bool sync) {
    FileWriter writer;
    writer.SetSyncOnCommit(sync);
    writer.SetRegularFilesOnly(true);
    const bool ok = writer.Open(path) && writer.Write(bytes) && writer.Commit();
    if (error)
        *error = ok ? 0 : writer.Error();
    return ok;
}

}  // namespace veltrano
