// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The looks a page can be written in. The classic page is the HTML 3.2 one
// with <font> and <b>; the modern ones show every character exactly as the
// classic page does, in HTML5 with CSS.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrano {

struct PageOptions;
class StyleState;

enum class PageStyle {
    Classic,  // HTML 3.2: <font>, <b>, <i>
    Modern,   // HTML5, CSS classes in one <style> block, a dark scheme
    Inline,   // HTML5, style= attributes only: for mail and sites that drop style sheets
};

// The rules a page is coloured by: the classic page's text substitutions,
// or Pascal read as Free Pascal's compiler reads it (convert/pascal_scanner.h).
enum class ColouringRules {
    Classic,
    Pascal,
};

// The rules a name stands for, as PageStyleNamed reads a style's name.
std::optional<ColouringRules> ColouringRulesNamed(std::string_view name);
// The rules a style is made with unless others are asked for: the classic
// page keeps its rules, the modern and inline pages read Pascal.
ColouringRules DefaultRules(PageStyle style);

// The style a name stands for: its exact name ("modern") or a prefix of only
// one ("mod"); none for any other.
std::optional<PageStyle> PageStyleNamed(std::string_view name);

// The modern and inline pages. Their lines are the classic page's lines
// (made without numbers, tabs as they are) read back as a browser shows
// them and written again: the same decisions, other markup. Every line is an
// element with the id "L" and its number, for links to a line; numbers are
// shown in front of the line and left out when the reader copies the code.

// Up to and with the <pre> start tag: the whole page's head, or for a
// fragment the <style> block (modern) and the <pre> start tag.
void AppendStyledHead(std::string_view title, const PageOptions& options, std::string& page);
// From the </pre> end tag on (no line break after the last tag).
void AppendStyledFoot(const PageOptions& options, std::string& page);
// markup: classic lines, each followed by CR LF; the first is numbered
// firstNumber. look carries what the classic lines left open, as for a
// browser reading the classic page.
void AppendStyledLines(std::string_view markup, const PageOptions& options, std::int64_t firstNumber, StyleState& look,
                       std::string& page);

// What every line of a modern or inline page starts and ends with.
void AppendStyledLineStart(const PageOptions& options, std::int64_t number, std::string& page);
void AppendStyledLineEnd(std::string& page);

// The classic page's tabs: each tab of the markup from from on becomes the
// blanks up to the next multiple of width columns of the characters shown
// from there (a character reference is one; tags none).
void ExpandTabs(std::string& markup, std::size_t from, int width);

}  // namespace veltrano
