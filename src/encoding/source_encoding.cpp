// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding/source_encoding.h"

#include <algorithm>
#include <cctype>

namespace veltrano {
namespace {

// Upper-cases each byte with toupper so that names can be compared without regard to case.
std::string Upper(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The length of the valid UTF-8 sequence at the start of bytes, 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    // Stricter than a bare lead check. C0, C1 and F5 and up are refused as leads, and the second
    // byte's range is narrowed after E0 and F0 (overlong forms), ED (surrogates) and F4 (past
    // U+10FFFF).
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else
        return 0;
    // A sequence cut off at the end of bytes, or a second byte outside [low, high], gives 0. For
    // example, ED A0 80 fails because A0 is above 0x9F.
    if (bytes.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    // Bytes three and four only need the 10xxxxxx form.
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    return length;
}

void DecodeUtf8(std::string_view bytes, std::string& out, std::vector<std::size_t>& invalid) {
    for (std::size_t i = 0; i < bytes.size();) {
        // Valid sequences are copied byte for byte. Each bad byte becomes one U+FFFD and decoding
        // resumes at the very next byte, so E2 82 followed by "a" gives two replacements and then
        // "a".
        if (const std::size_t length = Utf8SequenceLength(bytes.substr(i))) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            // The offset is taken before the replacement is appended, so it points at the
            // replacement's first byte. LinesAt later turns it into a line number.
            invalid.push_back(out.size());
            out += kReplacementCharacter;
            ++i;
        }
    }
}

void DecodeUtf16(std::string_view bytes, bool bigEndian, std::string& out, std::vector<std::size_t>& invalid) {
    // Combines the two bytes at i into one unit in the chosen order.
    const auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? a << 8 | b : b << 8 | a);
    };
    std::size_t i = 0;
    // Steps two bytes at a time; an odd last byte is left for after the loop.
    for (; i + 1 < bytes.size(); i += 2) {
        const char16_t c = unit(i);
        // A high surrogate with at least one full unit after it is tried as a pair. For D83D DE00:
        // (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(low) - 0xDC00), out);
                i += 2;
                continue;
            }
        }
        // A leftover surrogate, either a high one without a low after it or a lone low one, is one
        // invalid unit and one replacement.
        if (c >= 0xD800 && c <= 0xDFFF) {
            invalid.push_back(out.size());
            out += kReplacementCharacter;
        } else {
            AppendUtf8(c, out);
        }
    }
    if (i < bytes.size()) {  // half a unit at the end
        invalid.push_back(out.size());
        out += kReplacementCharacter;
    }
}

// The 1-based lines on which the offsets (rising) of text stand, each once.
std::vector<std::size_t> LinesAt(std::string_view text, const std::vector<std::size_t>& offsets) {
    std::vector<std::size_t> lines;
    // Walks text once, counting breaks up to each offset, and at never moves back because the
    // offsets rise. LF, and a CR not followed by LF, each count as one break, so CR LF counts
    // once, on its LF.
    std::size_t line = 1, at = 0;
    for (const std::size_t offset : offsets) {
        for (; at < offset; ++at) {
            if (text[at] == '\n' || (text[at] == '\r' && (at + 1 >= text.size() || text[at + 1] != '\n')))
                ++line;
        }
        // Several bad characters on one line record that line only once.
        if (lines.empty() || lines.back() != line)
            lines.push_back(line);
    }
    return lines;
}

}  // namespace

void AppendUtf8(char32_t c, std::string& out) {
    // Picks 1 to 4 bytes by range. For example, 0xE9 is below 0x800 and gives 0xC0 | 3 = C3, then
    // 0x80 | 0x29 = A9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t ReadUtf8(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The length comes from the lead byte only, since the text is taken to be valid UTF-8.
    // Continuation bytes past the end of text are not read, but at still moves by the full length.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i)
        c = c << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    at += length;
    return c;
}

std::optional<SourceEncoding> SourceEncoding::Named(const std::string& given) {
    // Blanks around a name are no part of it; a name of none, or with a byte
    // no encoding's name has, is no name (the system would take it for the
    // locale's encoding).
    const std::size_t first = given.find_first_not_of(" \t");
    // Only blanks and tabs, or nothing at all, so there is nothing to name.
    if (first == std::string::npos)
        return std::nullopt;
    // Trims spaces and tabs at both ends: "  utf-8 " becomes "utf-8".
    const std::string name = given.substr(first, given.find_last_not_of(" \t") + 1 - first);
    // Any control or non-ASCII byte rules the name out; where char is signed, bytes above 0x7F are
    // negative and fall under c < 0x20.
    if (std::any_of(name.begin(), name.end(), [](char c) { return c < 0x20 || c > 0x7E; }))
        return std::nullopt;
    const std::string upper = Upper(name);
    // The UTF names are matched without regard to case, with or without the hyphen, and the user's
    // own spelling is kept as the name.
    if (upper == "UTF-8" || upper == "UTF8")
        return SourceEncoding(name, Kind::Utf8, {});
    if (upper == "UTF-16" || upper == "UTF16")
        return SourceEncoding(name, Kind::Utf16, {});
    if (upper == "UTF-16LE" || upper == "UTF16LE")
        return SourceEncoding(name, Kind::Utf16Le, {});
    if (upper == "UTF-16BE" || upper == "UTF16BE")
        return SourceEncoding(name, Kind::Utf16Be, {});
    // Any other name goes to the system, and the same string serves as both the shown name and the
    // system's name.
    if (!name.empty() && SystemKnowsEncoding(name))
        return SourceEncoding(name, Kind::System, name);
    return std::nullopt;
}

std::string SourceEncoding::Decode(std::string_view bytes, std::vector<std::size_t>& invalidLines) const {
    std::string text;
    // Reserving half as much again covers text that grows on decoding; it only affects allocation.
    text.reserve(bytes.size() + bytes.size() / 2);
    std::vector<std::size_t> invalid;
    switch (kind_) {
        case Kind::Utf8:
            DecodeUtf8(bytes, text, invalid);
            break;
        case Kind::Utf16: {
            // The byte-order mark decides; without one, Windows' "Unicode" order.
            const bool bigEndian = bytes.starts_with("\xFE\xFF");
            DecodeUtf16(bytes, bigEndian, text, invalid);
            break;
        }
        case Kind::Utf16Le:
            DecodeUtf16(bytes, false, text, invalid);
            break;
        case Kind::Utf16Be:
            DecodeUtf16(bytes, true, text, invalid);
            break;
        case Kind::System:
            SystemDecode(systemName_, bytes, text, invalid);
            break;
    }
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // The mark is removed after decoding, so one check covers every kind. Shifting the invalid
    // offsets back by its three bytes keeps them pointing at their replacements.
    if (text.starts_with(kByteOrderMark)) {
        text.erase(0, kByteOrderMark.size());
        for (std::size_t& offset : invalid)
            offset -= kByteOrderMark.size();
    }
    invalidLines = LinesAt(text, invalid);
    return text;
}

// Only a system encoding needs an encoder object; the UTF kinds are written inline by Append.
SourceEncoder::SourceEncoder(const SourceEncoding& encoding) : kind_(encoding.kind_) {
    if (kind_ == SourceEncoding::Kind::System)
        system_ = std::make_unique<SystemEncoder>(encoding.systemName_);
}

bool SourceEncoder::Append(std::string_view utf8, std::string& out, char32_t& unencodable) {
    using Kind = SourceEncoding::Kind;
    switch (kind_) {
        case Kind::Utf8:
            out.append(utf8);
            return true;
        case Kind::Utf16:
        case Kind::Utf16Le:
        case Kind::Utf16Be: {
            // UTF-16 read without a byte-order mark is Windows' "Unicode" order.
            const bool bigEndian = kind_ == Kind::Utf16Be;
            const auto unit = [&](char32_t u) {
                const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
                out += bigEndian ? high : low;
                out += bigEndian ? low : high;
            };
            for (std::size_t at = 0; at < utf8.size();) {
                const char32_t c = ReadUtf8(utf8, at);
                // The same surrogate split as in decoding: a code point above 0xFFFF becomes a
                // high unit and a low unit.
                if (c >= 0x10000) {
                    unit(0xD800 + ((c - 0x10000) >> 10));
                    unit(0xDC00 + ((c - 0x10000) & 0x3FF));
                } else {
                    unit(c);
                }
            }
            // The UTF kinds never report an unencodable character.
            return true;
        }
        case Kind::System:
            // system_ is only made in the constructor for Kind::System, so it is set whenever this
            // branch runs.
            return system_->Append(utf8, out, unencodable);
    }
    return false;
}

}  // namespace veltrano
