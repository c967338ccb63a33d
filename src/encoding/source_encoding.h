// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The encoding a user names for a text (the converter's --encoding, the
// window's Reopen with Encoding): UTF-8 and UTF-16 read and written here alike
// on every system, any other name by the system (iconv on Linux, the
// single-byte code pages on Windows).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

class SourceEncoding {
public:
    // None when the system knows no encoding of that name (blanks around it
    // left out), and for a name of no characters or with any outside
    // printable ASCII.
    static std::optional<SourceEncoding> Named(const std::string& name);

    const std::string& Name() const { return name_; }

    // bytes as UTF-8 text, a leading byte-order mark dropped. A byte or
    // sequence that is not valid in the encoding shows as U+FFFD; the
    // 1-based numbers of the lines that hold one go to invalidLines, in
    // order, each once.
    std::string Decode(std::string_view bytes, std::vector<std::size_t>& invalidLines) const;

private:
    friend class SourceEncoder;
    enum class Kind { Utf8, Utf16, Utf16Le, Utf16Be, System };
    SourceEncoding(std::string name, Kind kind, std::string systemName)
        : name_(std::move(name)), kind_(kind), systemName_(std::move(systemName)) {}

    std::string name_;
    Kind kind_;
    std::string systemName_;  // the system's name for it (Kind::System)
};

// The system's half: whether it knows name, and bytes decoded by it into
// out, each invalid byte as U+FFFD with its offset in out put in invalid.
bool SystemKnowsEncoding(const std::string& name);
void SystemDecode(const std::string& name, std::string_view bytes, std::string& out, std::vector<std::size_t>& invalid);

// Writes text in the system encoding it was made for; opened once for all
// the pieces of a text.
class SystemEncoder {
public:
    explicit SystemEncoder(const std::string& name);
    ~SystemEncoder();
    SystemEncoder(const SystemEncoder&) = delete;
    SystemEncoder& operator=(const SystemEncoder&) = delete;
    // As SourceEncoder::Append.
    bool Append(std::string_view utf8, std::string& out, char32_t& unencodable);

private:
    struct Converter;
    std::unique_ptr<Converter> converter_;
};

// Writes UTF-8 text in a SourceEncoding, a piece (a line) at a time, without
// a byte-order mark: a text read in an encoding goes back into it.
class SourceEncoder {
public:
    explicit SourceEncoder(const SourceEncoding& encoding);
    // Appends utf8 (valid UTF-8) to out in the encoding; false, with the
    // first character it cannot hold, when the encoding cannot hold one (out
    // then holds part of the piece).
    bool Append(std::string_view utf8, std::string& out, char32_t& unencodable);

private:
    SourceEncoding::Kind kind_;
    std::unique_ptr<SystemEncoder> system_;
};

// Appends code point c as UTF-8.
void AppendUtf8(char32_t c, std::string& out);
// The code point of valid UTF-8 that starts at text[at]; at moves behind it.
char32_t ReadUtf8(std::string_view text, std::size_t& at);
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

}  // namespace veltrano
