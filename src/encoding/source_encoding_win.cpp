// SPDX-License-Identifier: GPL-3.0-or-later
// The system's encodings on Windows: its single-byte code pages, by their
// usual names ("windows-1251", "CP866", "ISO-8859-2", "KOI8-R") or as
// "CPnnn"; the three ISO 8859 parts that Windows has no code page for are
// tables of their own.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <map>

#include "encoding/source_encoding.h"

namespace veltrano {
namespace {

using HighHalf = std::array<char16_t, 96>;  // bytes 0xA0 to 0xFF; below them ASCII and C1 controls

// Entry i is the character of byte 0xA0 + i, keyed by ISO 8859 part number. CodePageNamed returns
// these parts negated so they cannot clash with a code page.
const std::map<int, HighHalf> kIsoTables = {
    {10,
     {
         0x00A0, 0x0104, 0x0112, 0x0122, 0x012A, 0x0128, 0x0136, 0x00A7, 0x013B, 0x0110, 0x0160, 0x0166, 0x017D, 0x00AD,
         0x016A, 0x014A, 0x00B0, 0x0105, 0x0113, 0x0123, 0x012B, 0x0129, 0x0137, 0x00B7, 0x013C, 0x0111, 0x0161, 0x0167,
         0x017E, 0x2015, 0x016B, 0x014B, 0x0100, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x012E, 0x010C, 0x00C9,
         0x0118, 0x00CB, 0x0116, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x0145, 0x014C, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x0168,
         0x00D8, 0x0172, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x0101, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5,
         0x00E6, 0x012F, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x0117, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x0146, 0x014D, 0x00F3,
         0x00F4, 0x00F5, 0x00F6, 0x0169, 0x00F8, 0x0173, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x0138,
     }},
    {14,
     {
         0x00A0, 0x1E02, 0x1E03, 0x00A3, 0x010A, 0x010B, 0x1E0A, 0x00A7, 0x1E80, 0x00A9, 0x1E82, 0x1E0B, 0x1EF2, 0x00AD,
         0x00AE, 0x0178, 0x1E1E, 0x1E1F, 0x0120, 0x0121, 0x1E40, 0x1E41, 0x00B6, 0x1E56, 0x1E81, 0x1E57, 0x1E83, 0x1E60,
         0x1EF3, 0x1E84, 0x1E85, 0x1E61, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9,
         0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x0174, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x1E6A,
         0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x0176, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5,
         0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x0175, 0x00F1, 0x00F2, 0x00F3,
         0x00F4, 0x00F5, 0x00F6, 0x1E6B, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x0177, 0x00FF,
     }},
    {16,
     {
         0x00A0, 0x0104, 0x0105, 0x0141, 0x20AC, 0x201E, 0x0160, 0x00A7, 0x0161, 0x00A9, 0x0218, 0x00AB, 0x0179, 0x00AD,
         0x017A, 0x017B, 0x00B0, 0x00B1, 0x010C, 0x0142, 0x017D, 0x201D, 0x00B6, 0x00B7, 0x017E, 0x010D, 0x0219, 0x00BB,
         0x0152, 0x0153, 0x0178, 0x017C, 0x00C0, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0106, 0x00C6, 0x00C7, 0x00C8, 0x00C9,
         0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x0110, 0x0143, 0x00D2, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x015A,
         0x0170, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0118, 0x021A, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x0107,
         0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x0111, 0x0144, 0x00F2, 0x00F3,
         0x00F4, 0x0151, 0x00F6, 0x015B, 0x0171, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0119, 0x021B, 0x00FF,
     }},
};

// Upper-cases each byte with toupper so that names can be compared without regard to case.
std::string Upper(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The number that makes up all of name after prefix: "CP1251" with "CP" gives 1251. "CP1251X"
// gives none because from_chars stops before the X.
std::optional<int> NumberAfter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix))
        return std::nullopt;
    name.remove_prefix(prefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // An empty rest, as in a bare "CP", also gives none.
    if (name.empty() || error != std::errc() || end != name.data() + name.size())
        return std::nullopt;
    return number;
}

// What a name stands for: a code page, or (negative) the part of ISO 8859
// that has a table here.
std::optional<int> CodePageNamed(const std::string& name) {
    const std::string upper = Upper(name);
    // A few names without a number, matched after upper-casing.
    static const std::map<std::string, int> kNames = {
        {"KOI8-R", 20866}, {"KOI8-U", 21866}, {"LATIN1", 28591}, {"US-ASCII", 20127}, {"ASCII", 20127},
    };
    if (const auto found = kNames.find(upper); found != kNames.end())
        return found->second;
    // The first ISO spelling that matches decides, and a part with no mapping gives none without
    // trying any other prefix. Parts 1 to 9, 13 and 15 map to 28590 + part, so ISO-8859-5 gives
    // 28595.
    for (const std::string_view prefix : {"ISO-8859-", "ISO8859-", "ISO_8859-"}) {
        if (const auto part = NumberAfter(upper, prefix)) {
            if (kIsoTables.count(*part))
                return -*part;
            if (*part >= 1 && *part <= 9)
                return 28590 + *part;
            if (*part == 11)
                return 874;
            if (*part == 13 || *part == 15)
                return 28590 + *part;
            return std::nullopt;
        }
    }
    // Any number after WINDOWS-, CP or IBM is taken as the code page itself, so "IBM866" gives
    // 866. Whether Windows has that page is left to SingleByte.
    for (const std::string_view prefix : {"WINDOWS-", "CP", "IBM"}) {
        if (const auto page = NumberAfter(upper, prefix))
            return *page;
    }
    return std::nullopt;
}

// Accepts only positive code pages that Windows knows and whose characters all fit in one byte, so
// ByteTable's per-byte tables cover them.
bool SingleByte(int codePage) {
    CPINFO info;
    return codePage > 0 && IsValidCodePage(static_cast<UINT>(codePage)) &&
           GetCPInfo(static_cast<UINT>(codePage), &info) && info.MaxCharSize == 1;
}

// Every byte's character, 0xFFFF for a byte the code page leaves undefined.
std::array<char16_t, 256> ByteTable(int codePage) {
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        // For a table part, bytes below 0xA0 stand for themselves and the rest come from its
        // table.
        if (codePage < 0) {
            table[byte] = byte < 0xA0 ? char16_t(byte) : kIsoTables.at(-codePage)[byte - 0xA0];
            continue;
        }
        const char in = static_cast<char>(byte);
        wchar_t out = 0;
        // Windows decodes each byte on its own, and MB_ERR_INVALID_CHARS makes an undefined byte
        // fail, which is stored as 0xFFFF.
        table[byte] = MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, &in, 1, &out, 1) == 1
                          ? char16_t(out)
                          : char16_t(0xFFFF);
    }
    return table;
}

}  // namespace

// A name is known if it is a table part or a single-byte code page that Windows has.
bool SystemKnowsEncoding(const std::string& name) {
    const auto page = CodePageNamed(name);
    return page && (*page < 0 || SingleByte(*page));
}

void SystemDecode(const std::string& name, std::string_view bytes, std::string& out,
                  std::vector<std::size_t>& invalid) {
    // A System encoding is only made after SystemKnowsEncoding accepts its name, so CodePageNamed
    // yields a value here.
    const std::array<char16_t, 256> table = ByteTable(*CodePageNamed(name));
    for (const char byte : bytes) {
        // Each byte gives exactly one UTF-16 unit, appended as UTF-8, and a byte the page leaves
        // undefined becomes U+FFFD.
        const char16_t c = table[static_cast<unsigned char>(byte)];
        if (c == 0xFFFF) {
            invalid.push_back(out.size());
            out += kReplacementCharacter;
        } else {
            AppendUtf8(c, out);
        }
    }
}

// Each character's byte, the reverse of the byte table.
struct SystemEncoder::Converter {
    // Maps each character to the byte that writes it.
    std::map<char32_t, char> bytes;
};

SystemEncoder::SystemEncoder(const std::string& name) : converter_(std::make_unique<Converter>()) {
    const std::array<char16_t, 256> table = ByteTable(*CodePageNamed(name));
    // Filling from 255 down means the lowest byte wins when two bytes give the same character,
    // because its write comes last.
    for (int byte = 255; byte >= 0; --byte) {
        if (table[byte] != 0xFFFF)
            converter_->bytes[table[byte]] = static_cast<char>(byte);
    }
}
SystemEncoder::~SystemEncoder() = default;

// Each character is looked up in the reverse map. The first one that is missing stops the piece,
// leaving out partly written.
bool SystemEncoder::Append(std::string_view utf8, std::string& out, char32_t& unencodable) {
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = ReadUtf8(utf8, at);
        const auto found = converter_->bytes.find(c);
        if (found == converter_->bytes.end()) {
            unencodable = c;
            return false;
        }
        out += found->second;
    }
    return true;
}

}  // namespace veltrano
