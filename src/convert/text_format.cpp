// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/text_format.h"

#include "convert/byte_scan.h"

namespace veltrano {
namespace {

// Maps the format's line break to its bytes. The return after the switch only runs for a value
// outside the three enumerators, and it gives CR LF.
std::string_view BreakOf(LineBreak lineBreak) {
    switch (lineBreak) {
        case LineBreak::Lf:
            return "\n";
        case LineBreak::CrLf:
            return "\r\n";
        case LineBreak::Cr:
            return "\r";
    }
    return "\r\n";
}

// The code point that starts at text[at], and the position behind it. The
// text is the window's own UTF-8; a byte that starts no valid sequence
// stands for U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The length comes from the lead byte alone: below 0x80 is one byte, 0xC0 to 0xDF two, 0xE0 to
    // 0xEF three, and 0xF0 and up four. A continuation byte (0x80 to 0xBF) as a lead gives 0.
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // A bad lead, or a sequence that would run past the end of text, consumes exactly one byte, so
    // the caller's loop always moves on.
    if (length == 0 || at + std::size_t(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    // The lead keeps its low 7 - length bits (length 3 masks with 0x0F), and each following byte
    // adds its low six bits. For E2 82 AC: 0x2, then 0x2 << 6 | 0x02 = 0x82, then 0x82 << 6 | 0x2C
    // = 0x20AC.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        cp = cp << 6 | (byte(at + std::size_t(i)) & 0x3F);
    at += std::size_t(length);
    return cp;
}

void AppendUtf16(std::string& out, char32_t cp, bool bigEndian) {
    // Writes one 16-bit unit as two bytes, high byte first for big-endian and low byte first
    // otherwise.
    const auto unit = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    // A code point above 0xFFFF becomes a surrogate pair. For 0x1F600, 0x1F600 - 0x10000 = 0xF600
    // gives high 0xD800 + 0x3D = 0xD83D and low 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
        unit(0xD800 + ((cp - 0x10000) >> 10));
        unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
        unit(cp);
    }
}

// The Windows-1252 byte of cp, or none.
std::optional<char> Windows1252Byte(char32_t cp) {
    // ASCII and 0xA0 to 0xFF stand for themselves as bytes. Only 0x80 to 0x9F differ, so those 32
    // bytes are searched for the one whose Windows1252Character equals cp.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (unsigned byte = 0x80; byte < 0xA0; ++byte) {
        if (Windows1252Character(static_cast<unsigned char>(byte)) == cp)
            return static_cast<char>(byte);
    }
    return std::nullopt;
}

// Appends one piece of text (a line or a line break) in encoding; false, with
// the character, when the encoding cannot hold one of it.
bool AppendEncoded(std::string& out, std::string_view utf8, TextEncoding encoding, const NamedEncoder& named,
                   char32_t& unencodable) {
    // UTF-8 text is copied as is; the byte-order mark is written once by EncodeText, not per
    // piece.
    switch (encoding) {
        case TextEncoding::Utf8:
        case TextEncoding::Utf8WithBom:
            out.append(utf8);
            return true;
        case TextEncoding::Utf16Le:
        case TextEncoding::Utf16Be:
            // This branch returns true for every input, since each code point NextCodePoint
            // yields, U+FFFD included, is written as one or two units.
            for (std::size_t at = 0; at < utf8.size();)
                AppendUtf16(out, NextCodePoint(utf8, at), encoding == TextEncoding::Utf16Be);
            return true;
        case TextEncoding::Windows1252:
            for (std::size_t at = 0; at < utf8.size();) {
                const char32_t cp = NextCodePoint(utf8, at);
                const std::optional<char> byte = Windows1252Byte(cp);
                // Stops at the first character Windows-1252 lacks. Bytes already appended for this
                // piece stay in out until EncodeText clears it.
                if (!byte) {
                    unencodable = cp;
                    return false;
                }
                out += *byte;
            }
            return true;
        case TextEncoding::Named:
            // A named encoding is wholly up to the caller's encoder, which also reports the
            // character it cannot hold.
            return named(utf8, out, unencodable);
    }
    return false;
}

// Only UTF-8 with BOM and the two UTF-16 orders have a mark. The others get an empty view, so
// appending it adds nothing.
std::string_view ByteOrderMark(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8WithBom:
            return "\xEF\xBB\xBF";
        case TextEncoding::Utf16Le:
            return "\xFF\xFE";
        case TextEncoding::Utf16Be:
            return "\xFE\xFF";
        case TextEncoding::Utf8:
        case TextEncoding::Windows1252:
        case TextEncoding::Named:
            return {};
    }
    return {};
}

}  // namespace

// Fixed display names for the built-in encodings; a named encoding shows the name stored in the
// format.
std::string EncodingName(const TextFormat& format) {
    switch (format.encoding) {
        case TextEncoding::Utf8:
            return "UTF-8";
        case TextEncoding::Utf8WithBom:
            return "UTF-8 with BOM";
        case TextEncoding::Utf16Le:
            return "UTF-16 LE";
        case TextEncoding::Utf16Be:
            return "UTF-16 BE";
        case TextEncoding::Windows1252:
            return "Windows-1252";
        case TextEncoding::Named:
            return format.encodingName;
    }
    return {};
}

DecodedText DecodeTextAndFormat(std::string_view bytes) {
    DecodedText decoded;
    // DecodeText fills in the encoding as it decodes, so the line breaks are then read from the
    // decoded UTF-8 rather than from the raw bytes.
    decoded.text = DecodeText(bytes, decoded.format.encoding);
    ReadLineBreaks(decoded.text, decoded.format);
    return decoded;
}

void ReadLineBreaks(std::string_view text, TextFormat& format) {
    // The text is first cut by TextBeforeNul, and both the first break and the last character are
    // taken from what it leaves.
    text = TextBeforeNul(text);
    const std::size_t first = FindLineBreak(text, 0);
    if (first != std::string_view::npos) {
        // The first break decides. A lone LF gives Lf, CR followed by LF gives CrLf, and any other
        // CR gives Cr. A text with no break leaves lineBreak as it was, CrLf for a fresh
        // TextFormat.
        format.lineBreak = text[first] == '\n'                                  ? LineBreak::Lf
                           : first + 1 < text.size() && text[first + 1] == '\n' ? LineBreak::CrLf
                                                                                : LineBreak::Cr;
    }
    // Empty text counts as ending in a break; otherwise the last byte must be LF or CR.
    format.finalLineBreak = text.empty() || text.back() == '\n' || text.back() == '\r';
}

EncodedText EncodeText(std::string_view text, const TextFormat& format, const NamedEncoder& named) {
    EncodedText encoded;
    std::string& out = encoded.bytes;
    // About one sixteenth extra plus room for a mark, since breaks and non-ASCII can make the
    // output grow; the guess only affects allocation.
    out.reserve(text.size() + text.size() / 16 + 4);
    out.append(ByteOrderMark(format.encoding));
    const std::string_view lineBreak = BreakOf(format.lineBreak);
    std::size_t line = 1;
    // Each pass writes one line, and line counts from 1 for the error report. An empty text runs
    // no pass, so it gets only the byte-order mark whatever finalLineBreak says.
    for (std::size_t start = 0; start < text.size(); ++line) {
        const std::size_t end = FindLineBreak(text, start);
        // next skips the break: two bytes for CR LF, one for a lone CR or LF, and with no break
        // the line runs to the end. For "a\r\nb", end is 1 and next is 3.
        const std::size_t next = end == std::string_view::npos                                         ? text.size()
                                 : text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2
                                                                                                       : end + 1;
        char32_t unencodable = 0;
        // On failure the partial output is discarded, and only the character and its line are
        // returned, so the caller never gets part of a file.
        if (!AppendEncoded(out, text.substr(start, end - start), format.encoding, named, unencodable)) {
            encoded.bytes.clear();
            encoded.unencodable = UnencodableCharacter{unencodable, line};
            return encoded;
        }
        // A break follows every line but the last, and the last one too when finalLineBreak is
        // set. A break at the very end of text therefore ends the loop instead of starting an
        // empty line.
        if (next < text.size() || format.finalLineBreak)
            AppendEncoded(out, lineBreak, format.encoding, named, unencodable);
        start = next;
    }
    return encoded;
}

}  // namespace veltrano
