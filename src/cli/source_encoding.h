// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The encoding a user names for the input (--encoding): UTF-8 and UTF-16 read
// here alike on every system, any other name by the system (iconv on Linux,
// the single-byte code pages on Windows).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano::cli {

class SourceEncoding {
public:
    // None when the system knows no encoding of that name.
    static std::optional<SourceEncoding> Named(const std::string& name);

    const std::string& Name() const { return name_; }

    // bytes as UTF-8 text, a leading byte-order mark dropped. A byte or
    // sequence that is not valid in the encoding shows as U+FFFD; the
    // 1-based numbers of the lines that hold one go to invalidLines, in
    // order, each once.
    std::string Decode(std::string_view bytes, std::vector<std::size_t>& invalidLines) const;

private:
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

// Appends code point c as UTF-8.
void AppendUtf8(char32_t c, std::string& out);
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

}  // namespace veltrano::cli
