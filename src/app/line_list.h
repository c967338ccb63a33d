// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The buffer through which whole texts pass between files and the editor:
// lines of UTF-8 text kept as one text, every line followed by LF, with where
// each line begins. Loading a million lines makes one string of them, not a
// million.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

class LineList {
public:
    LineList() = default;
    // The lines of text as a document's lines are split: at CR LF, a lone CR
    // or a lone LF, a line break at the very end adding no empty line, up to
    // the first NUL.
    explicit LineList(std::string_view text);

    std::size_t size() const { return FStarts.size(); }
    bool empty() const { return FStarts.empty(); }
    std::string_view operator[](std::size_t index) const;
    std::string_view back() const { return (*this)[size() - 1]; }
    void clear() { *this = LineList(); }

    // Every line followed by LF.
    std::string_view Text() const { return FText; }
    // Every line followed by CR LF, as the lines are written to a file.
    std::string TextWithCrLf() const;

    // The same lines (the places follow from the text).
    friend bool operator==(const LineList& a, const LineList& b) { return a.FText == b.FText; }
    friend bool operator==(const LineList& lines, const std::vector<std::string>& strings);
    friend void PrintTo(const LineList& lines, std::ostream* out);

private:
    std::string FText;
    std::vector<std::size_t> FStarts;
};

}  // namespace veltrano
