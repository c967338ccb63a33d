// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/utf8_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace veltrano {
namespace {

// Passes each UTF-16 unit of text to emit.
template <class Emit>
void DecodeUtf8(std::string_view text, Emit emit) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // A continuation byte is 10xxxxxx; an index past the end counts as none, so a sequence cut off
    // by the end of text never reads beyond it.
    const auto follows = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = byte(i);
        // A byte that starts no valid sequence becomes U+FFFD on its own and decoding goes on at
        // the next byte; 0xC0, 0xC1 and 0xF5 up are never leads.
        char32_t c = 0xFFFD;
        std::size_t length = 1;
        if (lead < 0x80) {
            c = lead;
        } else if (lead >= 0xC2 && lead < 0xE0 && follows(i + 1)) {
            // For C3 A9: (0x03 << 6) | 0x29 = 0xE9.
            c = (lead & 0x1Fu) << 6 | (byte(i + 1) & 0x3Fu);
            length = 2;
        } else if (lead >= 0xE0 && lead < 0xF0 && follows(i + 1) && follows(i + 2)) {
            // Below 0x800 the form is overlong: c and length keep their defaults, so only the lead
            // is replaced.
            const char32_t decoded = (lead & 0x0Fu) << 12 | (byte(i + 1) & 0x3Fu) << 6 | (byte(i + 2) & 0x3Fu);
            // Surrogates are let through: they are a name's lone surrogates.
            if (decoded >= 0x800) {
                c = decoded;
                length = 3;
            }
        } else if (lead >= 0xF0 && lead < 0xF5 && follows(i + 1) && follows(i + 2) && follows(i + 3)) {
            const char32_t decoded =
                (lead & 0x07u) << 18 | (byte(i + 1) & 0x3Fu) << 12 | (byte(i + 2) & 0x3Fu) << 6 | (byte(i + 3) & 0x3Fu);
            // Overlong forms below 0x10000 and values past 0x10FFFF are replaced the same way.
            if (decoded >= 0x10000 && decoded <= 0x10FFFF) {
                c = decoded;
                length = 4;
            }
        }
        // Above 0xFFFF, a pair: U+1F600 leaves 0xF600, giving 0xD800 + 0x3D and 0xDC00 + 0x200,
        // that is D83D DE00.
        if (c >= 0x10000) {
            emit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            emit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            emit(static_cast<char16_t>(c));
        }
        i += length;
    }
}

// Each unit is read through char16_t, so the same code serves u16string_view and wstring_view.
template <class Unit>
std::string ToUtf8(std::basic_string_view<Unit> text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char16_t>(text[i]);
        // A high surrogate joins only a following low one; a lone surrogate is written as three
        // bytes, which DecodeUtf8 turns back into the same unit.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            const char32_t low = static_cast<char16_t>(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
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
    return out;
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string out;
    // No byte yields more than one unit, and four bytes yield two, so size units is enough room.
    out.reserve(text.size());
    DecodeUtf8(text, [&](char16_t unit) { out += unit; });
    return out;
}

std::string Utf8FromUtf16(std::u16string_view text) { return ToUtf8(text); }

#ifdef _WIN32
std::wstring WideFromUtf8(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    DecodeUtf8(text, [&](char16_t unit) { out += static_cast<wchar_t>(unit); });
    return out;
}

// For callers that may not allocate: units past capacity are counted, not stored, and false means
// the text and its closing null did not fit.
bool WideFromUtf8(std::string_view text, wchar_t* out, std::size_t capacity) {
    std::size_t length = 0;
    DecodeUtf8(text, [&](char16_t unit) {
        if (length < capacity)
            out[length] = static_cast<wchar_t>(unit);
        ++length;
    });
    if (length >= capacity)
        return false;
    out[length] = L'\0';
    return true;
}

std::string Utf8FromWide(std::wstring_view text) { return ToUtf8(text); }

std::wstring SystemPath(std::string_view name) {
    const std::wstring path = WideFromUtf8(name);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        // A buffer too small gets back the size needed, closing null included, and the loop asks
        // again; one that fits gets the length without it.
        const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        // A name that cannot be made full goes to the system as given.
        if (length == 0)
            return path;
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length);
    }
    // Short enough, or in a form that takes any length already.
    if (full.size() < MAX_PATH || full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\"))
        return full;
    // \\server\share becomes \\?\UNC\server\share: substr(1) drops one leading backslash.
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC" + full.substr(1);  // \\server\share
    return L"\\\\?\\" + full;
}

std::filesystem::path PathFromUtf8(std::string_view name) { return WideFromUtf8(name); }

std::string Utf8FromPath(const std::filesystem::path& path) { return Utf8FromWide(path.native()); }

// Upper-cased so that names differing only in case compare equal; if the mapping fails the name is
// kept as it is.
std::filesystem::path ComparablePath(const std::filesystem::path& path) {
    std::wstring name = path.native();
    // The invariant upper case is the one NTFS's case table follows.
    if (!name.empty()) {
        std::wstring upper(name.size(), L'\0');
        const int length =
            LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.data(), static_cast<int>(name.size()),
                          upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0);
        if (length > 0) {
            upper.resize(static_cast<std::size_t>(length));
            name = std::move(upper);
        }
    }
    return name;
}
#else
std::filesystem::path PathFromUtf8(std::string_view name) { return std::string(name); }

std::string Utf8FromPath(const std::filesystem::path& path) { return path.string(); }

// Names compare as they are, case and all.
std::filesystem::path ComparablePath(const std::filesystem::path& path) { return path; }
#endif

}  // namespace veltrano
