// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/document_text.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace veltrano {
namespace {

// Windows-1252's 0x80..0x9F; the five unassigned codes map to the C1 controls
// of the same value, as Windows itself does.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// One validator takes the whole string, so Complete() also rejects a sequence cut off at the end:
// "\xC3" alone is invalid, though each byte so far was allowed.
bool IsValidUtf8(std::string_view s) {
    Utf8Validator validator;
    validator.Feed(s);
    return validator.Complete();
}

// The code point's range picks the length. For example, U+20AC (Windows-1252 byte 0x80) is below
// 0x10000, so it becomes E2 82 AC. The caller must pass a code point no higher than 0x10FFFF.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16 after its byte-order mark, up to its first U+0000. A surrogate
// without its partner and an odd last byte become U+FFFD.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t units = bytes.size() / 2;
    // Reads the i-th 16-bit unit in the chosen byte order. For example, the bytes 41 00 read
    // little-endian give 0x0041.
    auto unit = [&](std::size_t i) -> char32_t {
        return bigEndian ? char32_t(p[2 * i] << 8 | p[2 * i + 1]) : char32_t(p[2 * i + 1] << 8 | p[2 * i]);
    };
    std::string out;
    out.reserve(bytes.size() / 2 + bytes.size() / 8);
    for (std::size_t i = 0; i < units; ++i) {
        char32_t cp = unit(i);
        // A U+0000 unit ends the text. One '\0' is kept, as on DecodeText's UTF-8 path, so that
        // readers can tell the text stopped there; later units and an odd last byte are dropped.
        if (cp == 0) {
            out += '\0';
            return out;
        }
        // A high surrogate is combined only when a low one follows, and ++i consumes that low
        // unit. For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(++i) - 0xDC00);
        else if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD;
        AppendUtf8(out, cp);
    }
    if (bytes.size() % 2)
        AppendUtf8(out, 0xFFFD);
    return out;
}

}  // namespace

std::string DecodeText(std::string_view bytes) {
    TextEncoding encoding;
    return DecodeText(bytes, encoding);
}

std::string DecodeText(std::string_view bytes, TextEncoding& encoding) {
    // The UTF-16 checks come before the NUL cut below, because UTF-16 text is full of zero bytes;
    // DecodeUtf16 stops at a zero unit instead.
    if (bytes.starts_with("\xFF\xFE")) {
        encoding = TextEncoding::Utf16Le;
        return DecodeUtf16(bytes.substr(2), false);
    }
    if (bytes.starts_with("\xFE\xFF")) {
        encoding = TextEncoding::Utf16Be;
        return DecodeUtf16(bytes.substr(2), true);
    }
    // The NUL is found before the UTF-8 mark is dropped, so only the bytes before it decide
    // between UTF-8 and Windows-1252.
    const std::size_t nul = bytes.find('\0');
    const bool endsAtNul = nul != std::string_view::npos;
    bytes = bytes.substr(0, nul);
    // A byte-order mark is never text, whatever the rest is read as: in
    // Windows-1252 its last byte would be a mark's ».
    const bool bom = bytes.starts_with("\xEF\xBB\xBF");
    if (bom)
        bytes.remove_prefix(3);
    std::string out;
    if (IsValidUtf8(bytes)) {
        encoding = bom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
        // The extra byte is room for the '\0' that may be appended below.
        out.reserve(bytes.size() + 1);
        out = bytes;
    } else {
        encoding = TextEncoding::Windows1252;
        // Each byte from 0x80 up grows to two or three UTF-8 bytes, so half again the size is
        // reserved, plus one for the NUL.
        out.reserve(bytes.size() + bytes.size() / 2 + 1);
        AppendWindows1252(bytes, out);
    }
    if (endsAtNul)
        out += '\0';
    return out;
}

// need_, low_ and high_ carry over between calls, so a sequence split across two blocks is checked
// as one. Once valid_ is false, later calls read nothing.
void Utf8Validator::Feed(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (valid_ && p < end) {
        if (need_ == 0) {
            // Plain ASCII, eight bytes at a time.
            while (end - p >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p, 8);
                // Any byte with its top bit set ends the fast path, and the byte loop below
                // handles it.
                if (word & 0x8080808080808080u)
                    break;
                p += 8;
            }
            if (p == end)
                break;
            const unsigned char c = *p++;
            if (c < 0x80)
                continue;
            // A lead byte starts with the general continuation range, 0x80..0xBF. The branches
            // below narrow it only for E0, ED, F0 and F4. C0, C1, F5 and above, and a stray
            // continuation byte all fall to invalid.
            ascii_ = false;
            low_ = 0x80;
            high_ = 0xBF;
            // The second byte's range rules out overlong forms, surrogates
            // and code points past U+10FFFF.
            if (c >= 0xC2 && c <= 0xDF)
                need_ = 1;
            else if (c == 0xE0) {
                need_ = 2;
                low_ = 0xA0;
            } else if (c == 0xED) {
                need_ = 2;
                high_ = 0x9F;
            } else if (c >= 0xE1 && c <= 0xEF)
                need_ = 2;
            else if (c == 0xF0) {
                need_ = 3;
                low_ = 0x90;
            } else if (c == 0xF4) {
                need_ = 3;
                high_ = 0x8F;
            } else if (c >= 0xF1 && c <= 0xF3)
                need_ = 3;
            else
                valid_ = false;
            continue;
        }
        const unsigned char c = *p++;
        if (c < low_ || c > high_) {
            valid_ = false;
            break;
        }
        // Only the first continuation byte has the narrowed range; later ones are back to
        // 0x80..0xBF.
        low_ = 0x80;
        high_ = 0xBF;
        --need_;
    }
}

// Only 0x80..0x9F need the table. Any other byte is the code point of the same value, so 0xE9
// gives U+00E9.
char32_t Windows1252Character(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte;
}

void AppendWindows1252(std::string_view bytes, std::string& out) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // ASCII runs go over as they are, in one piece.
        std::size_t run = i;
        while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80)
            ++run;
        out.append(bytes.data() + i, run - i);
        if (run == bytes.size())
            break;
        const auto c = static_cast<unsigned char>(bytes[run]);
        AppendUtf8(out, Windows1252Character(c));
        i = run + 1;
    }
}

std::string_view TextBeforeNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// line starts at 1, so one more than the number of lines before the NUL is the line after the last
// complete one. For "a\nb\0", the lines are "a" and "b", which gives 3; the NUL follows 'b', so
// the result is 2. For "a\n\0", the result stays 2.
std::size_t LineOfFirstNul(std::string_view text) {
    const std::size_t nul = text.find('\0');
    if (nul == std::string_view::npos)
        return 0;
    std::size_t line = 1;
    ForEachLine(text.substr(0, nul), [&](std::string_view) { ++line; });
    // A last line without its break is the line the NUL stands on.
    if (nul > 0 && text[nul - 1] != '\n' && text[nul - 1] != '\r')
        --line;
    return line;
}

// The breaks are not kept, and the text stops at its first NUL. An empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// Exact size: each line plus two bytes for its CR LF.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace veltrano
