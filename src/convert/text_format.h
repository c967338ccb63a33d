// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a text file was written, so that it can be written back the same way:
// its encoding, its line breaks and whether its last line ends in one.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "convert/document_text.h"

namespace veltrano {

enum class LineBreak { Lf, CrLf, Cr };

struct TextFormat {
    TextEncoding encoding = TextEncoding::Utf8;
    // The file's first line break; a new document, or a file of one line,
    // gets CR LF.
    LineBreak lineBreak = LineBreak::CrLf;
    // The last line ends in a line break; an empty file counts as one that does.
    bool finalLineBreak = true;
    // TextEncoding::Named: the name the system knows the encoding by.
    std::string encodingName = {};

    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

// The encoding's name as the user knows it ("Windows-1252"; a named one's
// own name).
std::string EncodingName(const TextFormat& format);

// A file's text as DecodeText reads it, and the format it was written in.
struct DecodedText {
    std::string text;
    TextFormat format;
};
DecodedText DecodeTextAndFormat(std::string_view bytes);
// format's line breaks := those of a decoded text.
void ReadLineBreaks(std::string_view text, TextFormat& format);

// A character that an encoding cannot hold, and the 1-based line it is on.
struct UnencodableCharacter {
    char32_t character;
    std::size_t line;
};

struct EncodedText {
    std::string bytes;
    // Set when a character could not be written; the bytes are then empty.
    std::optional<UnencodableCharacter> unencodable;
};

// Appends a piece of UTF-8 text in a named encoding; false, with the first
// character the encoding cannot hold, when it cannot hold one.
using NamedEncoder = std::function<bool(std::string_view utf8, std::string& out, char32_t& unencodable)>;

// The lines of text (UTF-8; lines end at CR LF, a lone CR or a lone LF, and a
// break at the very end adds no line) as a file written in format: a
// byte-order mark where the encoding has one, every line but the last
// followed by the format's line break, the last one too when the format
// says so. A named encoding is written by named, a line at a time.
EncodedText EncodeText(std::string_view text, const TextFormat& format, const NamedEncoder& named = {});

}  // namespace veltrano
