// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading what is to be converted.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "convert/document_text.h"

namespace veltrano::cli {

// A fingerprint of bytes given a piece at a time, the same however they are
// cut; to tell whether two reads of a file saw the same bytes.
class Fingerprint {
public:
    void Feed(std::string_view bytes);
    std::uint64_t Value() const;

private:
    void Mix(std::uint64_t word);

    std::array<std::uint64_t, 4> lanes_ = {0x9E3779B97F4A7C15u, 0xC2B2AE3D27D4EB4Fu, 0x165667B19E3779F9u,
                                           0x27D4EB2F165667C5u};
    std::uint64_t words_ = 0;  // mixed so far: the next goes to lane words_ % 4
    std::uint64_t length_ = 0;
    unsigned char pending_[8] = {};
};

struct TextSurvey;

// Whether bytes start with a UTF-16 byte-order mark.
bool StartsUtf16(std::string_view bytes);

// A file or standard input ("-") opened for reading.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False, with Error() set, when path cannot be opened for reading (a
    // folder gives EISDIR).
    bool Open(const std::string& path);
    // A regular file: it can be read twice, and its size is known.
    bool Regular() const { return regular_; }
    std::uint64_t Size() const { return size_; }
    // Reads up to size bytes from offset onwards (a stream ignores offset);
    // the count read, 0 at the end, nothing on failure (Error() set).
    std::optional<std::size_t> Read(char* data, std::size_t size, std::uint64_t offset);
    int Error() const { return error_; }

    // From now on the text is read again, from its start, to be converted:
    // a read that finds bytes other than the survey's (the file changed
    // meanwhile) fails with Changed() set, before anything is made of them.
    // So the encoding and the end at a NUL, decided by the survey, are those
    // of the bytes converted.
    void Expect(const TextSurvey& survey);
    bool Changed() const { return changed_; }
    // A regular file whose size or times are no longer those it had when it
    // was opened: written meanwhile, so that what was read of it may mix two
    // states.
    bool ChangedSinceOpened() const;

private:
    bool Verify(std::string_view bytes, std::uint64_t offset);

    const TextSurvey* expected_ = nullptr;
    std::uint64_t verified_ = 0;  // the text's bytes up to here were as surveyed
    Fingerprint fingerprint_;
    Utf8Validator validator_;
    bool changed_ = false;
    int fd_ = -1;
    bool ownsFd_ = false;
    bool regular_ = false;
    std::uint64_t size_ = 0;
    std::array<std::int64_t, 5> stamp_{};
    int error_ = 0;
};

// What a first pass over a regular file tells before it is converted.
struct TextSurvey {
    bool utf16 = false;           // starts with a UTF-16 byte-order mark
    bool utf8 = true;             // the bytes before the first NUL are valid UTF-8
    bool endsAtNul = false;       // the text ends at a NUL
    std::uint64_t textBytes = 0;  // the bytes before the first NUL
    // « or » in the text as it will be decoded (not known for UTF-16).
    bool holdsMarkers = false;
    // The text's bytes, to check a second read against: the first three as
    // they are (a byte-order mark may be read on its own) and a fingerprint
    // of the rest.
    std::string head;
    std::uint64_t fingerprint = 0;
};

// Reads the file through in blocks of buffer's size; false on a read error.
bool SurveyText(InputFile& file, std::string& buffer, TextSurvey& survey);

// The bytes of the file up to where its text ends: a NUL, or for a file that
// starts with a UTF-16 byte-order mark a U+0000. The NUL (or zero unit) is
// kept at the end, so that DecodeText gives the same text as for the whole
// file. With a survey of a file that is not UTF-16, exactly its text is read,
// in one piece; otherwise the file is read up to its end or NUL, so a device
// that never ends stops at its first NUL. Nothing on a read error.
std::optional<std::string> ReadTextBytes(InputFile& file, const TextSurvey* survey);

}  // namespace veltrano::cli
