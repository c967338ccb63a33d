// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/named_encodings.h"

#include <cctype>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <langinfo.h>
#endif

namespace veltrano {
namespace {

// The encodings that Pascal sources in the wild are written in: Unicode,
// the Windows code pages of Delphi's users, their ISO and DOS cousins.
std::vector<EncodingChoice> CommonEncodings() {
    std::vector<EncodingChoice> choices = {
        {QStringLiteral("UTF-8"), "UTF-8"},
        {QStringLiteral("UTF-16 LE"), "UTF-16LE"},
        {QStringLiteral("UTF-16 BE"), "UTF-16BE"},
    };
    for (int page = 1250; page <= 1258; ++page)
        choices.push_back({QStringLiteral("Windows-%1").arg(page), "Windows-" + std::to_string(page)});
    for (const char* name :
         {"ISO-8859-1", "ISO-8859-2", "ISO-8859-5", "ISO-8859-15", "KOI8-R", "KOI8-U", "CP437", "CP850", "CP866"})
        choices.push_back({QString::fromLatin1(name), name});
    return choices;
}

// A name as spellings of it compare: "utf_8", "UTF8" and "UTF-8" alike, and
// the Windows code pages as "CP1251" (a locale's name) or "Windows-1251".
std::string Plain(std::string_view name) {
    std::string plain;
    for (const char c : name) {
        if (c != '-' && c != '_')
            plain += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (plain.size() == 6 && plain.starts_with("CP125"))
        plain = "WINDOWS" + plain.substr(2);
    return plain;
}

}  // namespace

std::vector<EncodingChoice> ReopenEncodings(const std::string& localeEncoding) {
    std::vector<EncodingChoice> choices = CommonEncodings();
    // The C locale's ASCII (glibc calls it "ANSI_X3.4-1968") is UTF-8's first half.
    const std::string locale = Plain(localeEncoding);
    if (locale == "ANSIX3.41968" || locale == "ASCII" || locale == "USASCII")
        return choices;
    for (const EncodingChoice& choice : choices) {
        if (Plain(choice.systemName) == locale)
            return choices;
    }
    if (!localeEncoding.empty() && SourceEncoding::Named(localeEncoding))
        choices.push_back({QString::fromStdString(localeEncoding), localeEncoding});
    return choices;
}

std::string LocaleEncodingName() {
#ifdef Q_OS_WIN
    return "CP" + std::to_string(GetACP());
#else
    return nl_langinfo(CODESET);
#endif
}

NamedText DecodeNamed(std::string_view bytes, const SourceEncoding& encoding) {
    NamedText named;
    named.text = encoding.Decode(bytes, named.invalidLines);
    const std::string plain = Plain(encoding.Name());
    // The encodings the core writes by itself, with the byte-order mark the
    // file has; any other, also UTF-16 without a mark, through the system.
    if (plain == "UTF8") {
        named.format.encoding = bytes.starts_with("\xEF\xBB\xBF") ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
    } else if (plain == "UTF16LE" && bytes.starts_with("\xFF\xFE")) {
        named.format.encoding = TextEncoding::Utf16Le;
    } else if (plain == "UTF16BE" && bytes.starts_with("\xFE\xFF")) {
        named.format.encoding = TextEncoding::Utf16Be;
    } else {
        named.format.encoding = TextEncoding::Named;
        named.format.encodingName = encoding.Name();
    }
    ReadLineBreaks(named.text, named.format);
    return named;
}

QString EncodingLabel(const TextFormat& format) {
    if (format.encoding == TextEncoding::Named) {
        for (const EncodingChoice& choice : CommonEncodings()) {
            if (Plain(choice.systemName) == Plain(format.encodingName))
                return choice.label;
        }
    }
    return QString::fromStdString(EncodingName(format));
}

NamedEncoder EncoderFor(const TextFormat& format) {
    if (format.encoding != TextEncoding::Named)
        return {};
    // The name was the system's when the file was read in it.
    auto encoder = std::make_shared<SourceEncoder>(SourceEncoding::Named(format.encodingName).value());
    return [encoder](std::string_view utf8, std::string& out, char32_t& unencodable) {
        return encoder->Append(utf8, out, unencodable);
    };
}

}  // namespace veltrano
