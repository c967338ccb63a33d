// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the page shows each character of a line, for an editor that colours the
// source as the page will: the line's markup is made by the page's own rules
// and read back the way a browser's HTML parser reads it. The page's tags do
// not always nest ("{ a { b }" leaves a comment's font open for the lines
// after; a mark's closing tag can close a comment's font), so a line's look
// depends on the elements the lines before it left open, which StyleState
// carries along with the rules' comment state.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/highlighter.h"
#include "convert/page_style.h"
#include "convert/pascal_page.h"

namespace veltrano {

// Directive, String and Number come from the Pascal rules only.
enum class StyleColour : std::uint8_t { Plain, Navy, Red, Directive, String, Number };

struct CharStyle {
    bool bold = false;
    bool italic = false;
    StyleColour colour = StyleColour::Plain;
    friend bool operator==(const CharStyle&, const CharStyle&) = default;
};

// Characters [begin, end) of a line, counted in code points, in one style.
struct StyleSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    CharStyle style;
    friend bool operator==(const StyleSpan&, const StyleSpan&) = default;
};
// In order, not overlapping, neighbours differing in style; plain characters
// are in no span.
using LineStyles = std::vector<StyleSpan>;

struct ShownRun;

// What a line's look depends on from the lines before it: the comment state
// the rules carry, and the page's elements still open where the line starts.
// The first line of a document starts from a default-made state.
class StyleState {
public:
    CommentState comment;
    PascalLook pascal;

    // A compact encoding, equal exactly when the states are equal: for those
    // that keep a state per line and must tell whether it changed.
    std::string Key() const;
    friend bool operator==(const StyleState& a, const StyleState& b) { return a.Key() == b.Key(); }

private:
    friend class LineStyler;
    friend void ReadPageLines(std::string_view markup, StyleState& state);
    friend void ReadPageLine(std::string_view markup, StyleState& state, std::vector<ShownRun>& runs);
    friend std::string OpenTags(const StyleState& state);
    bool pageFont_ = true;            // the page's own font element is still open
    std::vector<std::uint8_t> open_;  // the elements open inside <pre>, outermost first
};

class LineStyler {
public:
    // The rules lines are coloured by from the next line on (classic at first).
    void SetRules(ColouringRules rules) { rules_ = rules; }
    ColouringRules Rules() const { return rules_; }

    // The look of line (UTF-8, shown without its number) in the page; state
    // goes in as it stands before the line and comes out as it stands after.
    LineStyles Styles(std::string_view line, StyleState& state);

private:
    LineStyles PascalStyles(std::string_view line, PascalLook& look);

    ColouringRules rules_ = ColouringRules::Classic;
    LineHighlighter highlighter_;
    std::string markup_;
    PascalLineWriter pascal_;
};

// Reads the markup of page lines (as the page holds them, each with its line
// break) into state's open elements; the comment state stays as it is. For
// those who have the page's lines already.
void ReadPageLines(std::string_view markup, StyleState& state);

// Characters a page's line shows in one style, as its markup writes them (a
// character reference whole: "&lt;"), tags left out.
struct ShownRun {
    std::string_view text;
    CharStyle style;
};

// Reads the markup of one page line (without its line break) as ReadPageLines
// does, and gives what it shows as runs: views of markup, in order; runs
// next to each other in the markup and in one style are one run. For those
// who write the same look in other markup.
void ReadPageLine(std::string_view markup, StyleState& state, std::vector<ShownRun>& runs);

// The start tags that open, at the start of a page's line, the elements the
// whole page has open there: what a page made of a document's later lines
// puts in front of its first line to show it as the whole page does.
std::string OpenTags(const StyleState& state);

}  // namespace veltrano
