// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "cli/command_line.h"
#include "convert/document_text.h"
#include "files/utf8_path.h"

namespace veltrano::cli {
namespace {

constexpr std::size_t kStreamChunk = 1 << 16;

#ifdef _WIN32
constexpr int kStdin = 0;
int CloseFile(int fd) { return _close(fd); }
// The name as UTF-16. A folder cannot be opened at all there; it says so.
int OpenForReading(const std::string& path) {
    const std::wstring name = SystemPath(path);
    const int fd = _wopen(name.c_str(), _O_RDONLY | _O_BINARY);
    if (fd < 0 && errno == EACCES) {
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            errno = EISDIR;
    }
    return fd;
}
// Windows has no pread: a seek and a read do for a file read by one thread.
long long ReadAt(int fd, char* data, std::size_t size, std::uint64_t offset, bool positioned) {
    if (positioned && _lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0)
        return -1;
    return _read(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
#else
constexpr int kStdin = STDIN_FILENO;
int CloseFile(int fd) { return close(fd); }
int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); }
long long ReadAt(int fd, char* data, std::size_t size, std::uint64_t offset, bool positioned) {
    return positioned ? pread(fd, data, size, static_cast<off_t>(offset)) : read(fd, data, size);
}
#endif

// The end of UTF-16 text in bytes (from the byte-order mark on): just past
// the first zero code unit, or npos.
std::size_t Utf16TextEnd(std::string_view bytes, std::size_t from) {
    for (std::size_t i = from & ~std::size_t(1); i + 1 < bytes.size(); i += 2)
        if (bytes[i] == 0 && bytes[i + 1] == 0)
            return i + 2;
    return std::string_view::npos;
}

constexpr std::size_t kHeadBytes = 3;

}  // namespace

bool StartsUtf16(std::string_view bytes) { return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"); }

void Fingerprint::Mix(std::uint64_t word) {
    std::uint64_t& lane = lanes_[words_++ % lanes_.size()];
    lane ^= word * 0xBF58476D1CE4E5B9u;
    lane = std::rotl(lane, 31) * 0x94D049BB133111EBu;
}

void Fingerprint::Feed(std::string_view bytes) {
    std::size_t filled = length_ % 8;
    length_ += bytes.size();
    if (filled) {
        const std::size_t n = std::min(bytes.size(), 8 - filled);
        std::memcpy(pending_ + filled, bytes.data(), n);
        bytes.remove_prefix(n);
        if (filled + n < 8)
            return;
        std::uint64_t word;
        std::memcpy(&word, pending_, 8);
        Mix(word);
    }
    for (; bytes.size() >= 8 && words_ % lanes_.size() != 0; bytes.remove_prefix(8)) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data(), 8);
        Mix(word);
    }
    // A word to each lane in turn: four chains of multiplications that the
    // processor works on side by side, where one would wait for each.
    for (; bytes.size() >= 32; bytes.remove_prefix(32)) {
        std::uint64_t words[4];
        std::memcpy(words, bytes.data(), 32);
        for (std::size_t k = 0; k < 4; ++k) {
            lanes_[k] ^= words[k] * 0xBF58476D1CE4E5B9u;
            lanes_[k] = std::rotl(lanes_[k], 31) * 0x94D049BB133111EBu;
        }
        words_ += 4;
    }
    for (; bytes.size() >= 8; bytes.remove_prefix(8)) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data(), 8);
        Mix(word);
    }
    std::memcpy(pending_, bytes.data(), bytes.size());
}

std::uint64_t Fingerprint::Value() const {
    Fingerprint last = *this;
    std::uint64_t word = 0;
    std::memcpy(&word, pending_, length_ % 8);
    last.Mix(word);
    std::uint64_t value = length_;
    for (const std::uint64_t lane : last.lanes_)
        value = std::rotl((value ^ lane) * 0xBF58476D1CE4E5B9u, 29);
    return value;
}

InputFile::~InputFile() {
    if (ownsFd_)
        CloseFile(fd_);
}

namespace {

// What changes when a file's content is written: its size, the time of the
// write and (unless set back by hand) the time of the change.
#ifdef _WIN32
std::array<std::int64_t, 5> StampOf(const struct _stat64& status) {
    return {status.st_size, status.st_mtime, 0, status.st_ctime, 0};
}
#else
std::array<std::int64_t, 5> StampOf(const struct stat& status) {
    return {status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_ctim.tv_sec,
            status.st_ctim.tv_nsec};
}
#endif

}  // namespace

bool InputFile::Open(const std::string& path) {
    if (path == kStandardStream) {
        fd_ = kStdin;
    } else {
        fd_ = OpenForReading(path);
        if (fd_ < 0) {
            error_ = errno;
            return false;
        }
        ownsFd_ = true;
    }
#ifdef _WIN32
    struct _stat64 status {};
    if (_fstat64(fd_, &status) != 0) {
#else
    struct stat status {};
    if (fstat(fd_, &status) != 0) {
#endif
        error_ = errno;
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        error_ = EISDIR;
        return false;
    }
    regular_ = S_ISREG(status.st_mode) && lseek(fd_, 0, SEEK_CUR) == 0;
    size_ = regular_ ? static_cast<std::uint64_t>(status.st_size) : 0;
    stamp_ = StampOf(status);
#ifdef POSIX_FADV_SEQUENTIAL
    if (regular_)
        posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    return true;
}

bool InputFile::ChangedSinceOpened() const {
    if (!regular_)
        return false;
#ifdef _WIN32
    struct _stat64 status {};
    if (_fstat64(fd_, &status) != 0)
#else
    struct stat status {};
    if (fstat(fd_, &status) != 0)
#endif
        return true;
    return StampOf(status) != stamp_;
}

std::optional<std::size_t> InputFile::Read(char* data, std::size_t size, std::uint64_t offset) {
    for (;;) {
        const long long got = ReadAt(fd_, data, size, offset, regular_);
        if (got >= 0) {
            if (expected_ && !Verify(std::string_view(data, static_cast<std::size_t>(got)), offset))
                return std::nullopt;
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            error_ = errno;
            return std::nullopt;
        }
    }
}

void InputFile::Expect(const TextSurvey& survey) {
    expected_ = &survey;
    verified_ = survey.head.size();
    fingerprint_ = {};
    validator_ = {};
    validator_.Feed(survey.head);
    changed_ = false;
}

bool InputFile::Verify(std::string_view bytes, std::uint64_t offset) {
    const TextSurvey& survey = *expected_;
    const std::uint64_t end = std::min(offset + bytes.size(), survey.textBytes);
    bool same = bytes.size() > 0 || offset >= survey.textBytes;  // the end comes no sooner than it did
    for (std::uint64_t at = offset; same && at < std::min<std::uint64_t>(end, survey.head.size()); ++at)
        same = bytes[at - offset] == survey.head[at];
    // Past the head, the text is read in order.
    if (same && end > verified_) {
        if (offset > verified_) {
            same = false;
        } else {
            const std::string_view fresh = bytes.substr(verified_ - offset, end - verified_);
            same = fresh.find('\0') == std::string_view::npos;
            if (survey.utf8) {
                validator_.Feed(fresh);
                same = same && validator_.Valid();
            }
            fingerprint_.Feed(fresh);
            verified_ = end;
            if (verified_ == survey.textBytes)
                same = same && fingerprint_.Value() == survey.fingerprint;
        }
    }
    if (!same) {
        changed_ = true;
        error_ = 0;
    }
    return same;
}

bool SurveyText(InputFile& file, std::string& buffer, TextSurvey& survey) {
    survey = {};
    Utf8Validator validator;
    bool afterC2 = false;  // the byte before the block was 0xC2
    bool anyMarkerByte = false, utf8Marker = false;
    Fingerprint fingerprint;
    std::uint64_t offset = 0;
    for (;;) {
        const auto got = file.Read(buffer.data(), buffer.size(), offset);
        if (!got)
            return false;
        std::string_view block(buffer.data(), *got);
        if (offset == 0 && StartsUtf16(block)) {
            survey.utf16 = true;
            return true;
        }
        if (block.empty())
            break;
        if (const auto nul = block.find('\0'); nul != std::string_view::npos) {
            block = block.substr(0, nul);
            survey.endsAtNul = true;
        }
        validator.Feed(block);
        // « and » are 0xAB and 0xBB in Windows-1252, C2 AB and C2 BB in UTF-8;
        // a byte-order mark's 0xBB is neither.
        const std::size_t from = offset == 0 && block.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        for (const char marker : {'\xAB', '\xBB'}) {
            for (std::size_t at = block.find(marker, from); at != std::string_view::npos;
                 at = block.find(marker, at + 1)) {
                anyMarkerByte = true;
                if (at > 0 ? block[at - 1] == '\xC2' : afterC2) {
                    utf8Marker = true;
                    break;
                }
            }
        }
        if (!block.empty())
            afterC2 = block.back() == '\xC2';
        if (offset < kHeadBytes)
            survey.head.append(block.substr(0, kHeadBytes - offset));
        fingerprint.Feed(block.substr(
            std::min<std::size_t>(block.size(), kHeadBytes - std::min<std::uint64_t>(offset, kHeadBytes))));
        offset += block.size();
        if (survey.endsAtNul)
            break;
    }
    survey.textBytes = offset;
    survey.fingerprint = fingerprint.Value();
    survey.utf8 = validator.Complete();
    survey.holdsMarkers = survey.utf8 ? utf8Marker : anyMarkerByte;
    return true;
}

std::optional<std::string> ReadTextBytes(InputFile& file, const TextSurvey* survey) {
    std::string bytes;
    if (survey && !survey->utf16) {
        bytes.resize(survey->textBytes);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const auto got = file.Read(bytes.data() + done, bytes.size() - done, done);
            if (!got)
                return std::nullopt;
            if (*got == 0)
                break;  // the file shrank meanwhile
            done += *got;
        }
        bytes.resize(done);
        if (survey->endsAtNul)
            bytes += '\0';
        return bytes;
    }
    // Sized up front for a regular file, the buffer is never regrown.
    if (file.Regular())
        bytes.reserve(file.Size() + 1);
    bool utf16 = false;
    for (;;) {
        const std::size_t before = bytes.size();
        bytes.resize(before + kStreamChunk);
        const auto got = file.Read(bytes.data() + before, kStreamChunk, before);
        if (!got)
            return std::nullopt;
        bytes.resize(before + *got);
        if (before == 0 || (before < 2 && bytes.size() >= 2))
            utf16 = StartsUtf16(bytes);
        const std::size_t end =
            utf16 ? Utf16TextEnd(bytes, before > 0 ? before - 1 : 2) : std::string_view(bytes).find('\0', before);
        if (end != std::string_view::npos) {
            bytes.resize(utf16 ? end : end + 1);
            break;
        }
        if (*got == 0)
            break;
    }
    return bytes;
}

}  // namespace veltrano::cli
