// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_error.h"

#include <utility>

#include "files/safe_file.h"

namespace veltrano {
namespace {

// Any action other than Open reads as "create", and the path is always escaped before it is put
// into the message.
std::string Cannot(const FileError& error) {
    return (error.action == FileError::Action::Open ? "Cannot open file " : "Cannot create file ") +
           EscapedForMessage(error.path);
}

// The length of the valid UTF-8 sequence at text[at], 0 when there is none.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    // The cast to unsigned char lets bytes from 0x80 up compare as the values below, even where
    // char is signed.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // The allowed range of the second byte depends on the lead. Lead bytes C0, C1, F5 and above,
    // and lone continuation bytes, keep length 0 and are refused.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 needs A0..BF, which refuses overlong forms, and ED stops at 9F, which refuses
        // surrogates: ED A0 80 gives 0.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 from 90 refuses overlong forms, and F4 up to 8F stops at U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    // The size check comes before any byte past the lead is read, so a sequence cut off at the end
    // gives 0.
    if (length == 0 || at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    return length;
}

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += prefix;
    // Digits go out most significant first: value 0x1b with 2 digits gives "1b".
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xF];
}

}  // namespace

std::string EscapedForMessage(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x20 || c == 0x7F) {
            AppendHex(out, "\\x", c, 2);
            ++at;
        } else if (c < 0x80) {
            out += text[at++];
        } else if (const std::size_t length = Utf8Length(text, at); length == 0) {
            out += '\\';
            out += static_cast<char>('0' + (c >> 6));
            out += static_cast<char>('0' + ((c >> 3) & 7));
            out += static_cast<char>('0' + (c & 7));
            ++at;
        } else if (c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            AppendHex(out, "\\u00", static_cast<unsigned char>(text[at + 1]), 2);
            at += 2;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

std::string LeftoverCopyText(const std::string& path, const std::string& copy) {
    return EscapedForMessage(path) + " was being rewritten when its writer was stopped; its old content is kept in " +
           EscapedForMessage(copy);
}

FileError OpenError(std::string path, int error) {
    return {FileError::Action::Open, std::move(path), ErrorText(error)};
}

FileError CreateError(std::string path, int error) {
    return {FileError::Action::Create, std::move(path), ErrorText(error)};
}

std::string MessageLine(const FileError& error) {
    // With no reason, the colon is left out.
    return error.reason.empty() ? Cannot(error) : Cannot(error) + ": " + error.reason;
}

std::string MessageBoxText(const FileError& error) {
    return error.reason.empty() ? Cannot(error) + "." : Cannot(error) + ".\n" + error.reason;
}

}  // namespace veltrano
