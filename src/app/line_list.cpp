// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/line_list.h"

#include <ostream>

#include "convert/document_text.h"

namespace veltrano {

LineList::LineList(std::string_view text) {
    text = TextBeforeNul(text);
    // A line break at the very end gives no line of its own, so the lines
    // take one byte more than the text at most.
    FText.reserve(text.size() + 1);
    ForEachLine(text, [this](std::string_view line) {
        FStarts.push_back(FText.size());
        FText.append(line);
        FText += '\n';
    });
}

std::string_view LineList::operator[](std::size_t index) const {
    const std::size_t end = index + 1 < FStarts.size() ? FStarts[index + 1] : FText.size();
    return std::string_view(FText).substr(FStarts[index], end - 1 - FStarts[index]);
}

std::string LineList::TextWithCrLf() const {
    std::string text;
    text.reserve(FText.size() + FStarts.size());
    for (std::size_t index = 0; index < size(); ++index)
        text.append((*this)[index]).append("\r\n");
    return text;
}

bool operator==(const LineList& lines, const std::vector<std::string>& strings) {
    if (lines.size() != strings.size())
        return false;
    for (std::size_t index = 0; index < strings.size(); ++index) {
        if (lines[index] != strings[index])
            return false;
    }
    return true;
}

void PrintTo(const LineList& lines, std::ostream* out) {
    *out << lines.size() << " lines:";
    for (std::size_t index = 0; index < lines.size(); ++index)
        *out << "\n  \"" << lines[index] << '"';
}

}  // namespace veltrano
