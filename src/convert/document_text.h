// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules for a document's text: how bytes become text, how text becomes
// lines and how lines become text again.
#include <string>
#include <string_view>
#include <vector>

#include "convert/byte_scan.h"

namespace veltrano {

// The encodings a file can be read in: those the core tells apart by
// itself, and one the user named, which the system converts.
enum class TextEncoding { Utf8, Utf8WithBom, Utf16Le, Utf16Be, Windows1252, Named };

// Bytes of a file as UTF-8 text. A file that starts with a UTF-16 byte-order
// mark is read as UTF-16 (little- or big-endian). Otherwise the bytes up to the
// first NUL are kept as they are when they are valid UTF-8, and read as
// Windows-1252 when not, a UTF-8 byte-order mark dropped either way; what follows a NUL is never
// shown, so it does not decide the encoding. A text that ends at a NUL keeps
// one NUL at its end, so that its readers can tell.
std::string DecodeText(std::string_view bytes);
// The same, telling the encoding the bytes were read in.
std::string DecodeText(std::string_view bytes, TextEncoding& encoding);

// Tells, a piece at a time, whether bytes are valid UTF-8 by the rule that
// DecodeText applies; for readers that see a file in blocks.
class Utf8Validator {
public:
    void Feed(std::string_view bytes);
    // Valid so far, and no sequence left open.
    bool Complete() const { return valid_ && need_ == 0; }
    // Valid so far (a sequence may be left open).
    bool Valid() const { return valid_; }
    // No byte above 0x7F so far: the text reads the same in every encoding
    // the converter knows but UTF-16.
    bool Ascii() const { return ascii_; }

private:
    bool valid_ = true;
    bool ascii_ = true;
    int need_ = 0;                            // continuation bytes still due
    unsigned char low_ = 0x80, high_ = 0xBF;  // the next continuation byte's range
};

// The character a Windows-1252 byte stands for.
char32_t Windows1252Character(unsigned char byte);

// Appends bytes read as Windows-1252, as DecodeText does for text that is not
// UTF-8; byte by byte, so a text may be decoded in pieces.
void AppendWindows1252(std::string_view bytes, std::string& out);

// The text up to its first NUL character; a document ends there.
std::string_view TextBeforeNul(std::string_view text);

// The 1-based number of the line on which text's first NUL stands (the lines
// before it are whole, that line is cut there), or 0 when text holds none.
std::size_t LineOfFirstNul(std::string_view text);

// Calls onLine for every line of text: lines end at CR LF, a lone CR or a lone
// LF, a line break at the very end adds no empty line, and the text ends at its
// first NUL.
template <class OnLine>
void ForEachLine(std::string_view text, OnLine&& onLine) {
    text = TextBeforeNul(text);
    std::size_t start = 0;
    const std::size_t n = text.size();
    while (start < n) {
        std::size_t i = FindLineBreak(text, start);
        if (i == std::string_view::npos) {
            onLine(text.substr(start));
            return;
        }
        onLine(text.substr(start, i - start));
        start = (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ? i + 2 : i + 1;
    }
}

std::vector<std::string> SplitLines(std::string_view text);

// Every line followed by CR LF, the last one too.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace veltrano
