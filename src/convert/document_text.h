#pragma once
// The rules for a document's text: how bytes become text, how text becomes
// lines and how lines become text again.
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

// Bytes of a file as UTF-8 text: kept as they are when they are valid UTF-8
// (a byte-order mark dropped), otherwise read as Windows-1252.
std::string DecodeText(std::string_view bytes);

// The text up to its first NUL character; a document ends there.
std::string_view TextBeforeNul(std::string_view text);

// Calls onLine for every line of text: lines end at CR LF, a lone CR or a lone
// LF, a line break at the very end adds no empty line, and the text ends at its
// first NUL.
template <class OnLine>
void ForEachLine(std::string_view text, OnLine&& onLine) {
    text = TextBeforeNul(text);
    std::size_t start = 0;
    const std::size_t n = text.size();
    while (start < n) {
        std::size_t i = text.find_first_of("\r\n", start);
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
