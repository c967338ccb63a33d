// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The encodings a user can reopen a file in, and how the window reads and
// writes text in them: a file reopened in an encoding is written back in it.
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "convert/text_format.h"
#include "encoding/source_encoding.h"

namespace veltrano {

struct EncodingChoice {
    QString label;           // as the menu and the status bar show it
    std::string systemName;  // as the system knows it
};

// The common encodings of Pascal sources, then localeEncoding (the name of
// the locale's own) when it is none of them and the system knows it.
std::vector<EncodingChoice> ReopenEncodings(const std::string& localeEncoding);

// The name of the encoding of the locale the program runs in.
std::string LocaleEncodingName();

// A file's bytes read in a named encoding.
struct NamedText {
    std::string text;  // UTF-8, with U+FFFD for each invalid byte
    // How to write the text back: the encoding (UTF-8 and UTF-16 with their
    // byte-order mark as the file had it), the line breaks as read.
    TextFormat format;
    std::vector<std::size_t> invalidLines;  // 1-based, each once
};
NamedText DecodeNamed(std::string_view bytes, const SourceEncoding& encoding);

// The encoding as the status bar shows it: "UTF-8", "Windows-1251".
QString EncodingLabel(const TextFormat& format);

// What writes format's named encoding; none for the encodings the core
// writes by itself.
NamedEncoder EncoderFor(const TextFormat& format);

}  // namespace veltrano
