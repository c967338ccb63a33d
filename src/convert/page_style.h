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

// The colours of the modern and inline pages: those of the reader's system
// (light, and dark when it prefers dark), or always one of them.
enum class ColorScheme { Auto, Light, Dark };

std::optional<ColorScheme> ColorSchemeNamed(std::string_view name);

// A scheme's colours: the page's, the line numbers', a target line's background,
// then those of comments, marks, and the Pascal rules' directives, strings
// and numbers. Auto has the light ones where one set must do (a style
// attribute cannot follow the reader's system).
struct SchemeColours {
    std::string_view text, background, number, target, comment, mark, directive, string, numeral;
};
const SchemeColours& ColoursOf(ColorScheme scheme);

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
// element with the id "L" (the anchor prefix) and its number; a shown number
// is a link to its line, in front of it, and left out when the reader copies
// the code. Their lines end with LF.

// What the modern page's <style> block holds (a fragment's: without the
// page's body), to adapt and link instead.
std::string ModernStyleSheet(const PageOptions& options);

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

// What every line of a modern or inline page starts and ends with: its
// anchor and number link, and LF.
void AppendStyledLineStart(const PageOptions& options, std::int64_t number, std::string& page);
void AppendStyledLineEnd(std::string& page);

// The classic page's tabs: each tab of the markup from from on becomes the
// blanks up to the next multiple of width columns of the characters shown
// from there (a character reference is one; tags none).
void ExpandTabs(std::string& markup, std::size_t from, int width);

}  // namespace veltrano
