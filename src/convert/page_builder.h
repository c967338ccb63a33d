// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a page is made from a document's lines. The command-line
// converter and the window both come here; they differ only in how they say
// which passages are marked and in what they do while a run goes on.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "convert/highlighter.h"
#include "convert/line_styles.h"
#include "convert/markers.h"
#include "convert/page_style.h"

namespace veltrano {

// Marked passages as texts: « » go around the first occurrence of each text,
// in list order, in the document's line-list text (lines joined with CR LF);
// earlier markers are part of the text that later texts are searched in.
// The text with its markers is split into lines again, so a marker that
// lands between the CR and the LF of a line break (a text that ends with CR
// or begins with LF) stands on a line of its own.
using MarkTexts = std::vector<std::string>;

// A marked passage by place: from (line, column) up to, not including,
// (endLine, endColumn). Lines are 0-based indexes into the lines given,
// columns count characters (code points) of a line; a column past the end
// of its line stands for the line's end. A passage over several lines gets «
// on its first line and » on its last; one that holds no character, or names
// a line that is not there, marks nothing.
struct MarkRange {
    std::size_t line = 0;
    std::size_t column = 0;
    std::size_t endLine = 0;
    std::size_t endColumn = 0;
    friend bool operator==(const MarkRange&, const MarkRange&) = default;
};
// In document order, not overlapping.
using MarkRanges = std::vector<MarkRange>;

// Either form; a document that holds « or » itself uses no marks at all.
using Marks = std::variant<MarkTexts, MarkRanges>;

struct PageOptions {
    bool numbering = false;
    // The index of the first line given: a part of a document keeps the line
    // numbers it has in the whole.
    std::int64_t firstLineIndex = 0;
    // Only the font element with the <pre> block, for pasting into a page of
    // one's own, instead of the whole page.
    bool fragment = false;
    // The number of the document's first line (a compiler counts from 1).
    std::int32_t firstNumber = 0;
    PageStyle style = PageStyle::Classic;
    // Tabs shown this many columns wide (blanks on the classic page, the
    // tab-size property on the others); 0: as the browser shows a tab.
    int tabWidth = 0;
    // The modern and inline pages: the prefix of the lines' anchors (id
    // "L12"), the page's language, its colours, and a style sheet linked
    // instead of the modern page's <style> block.
    std::string anchorPrefix = "L";
    std::string language = "en";
    ColorScheme colorScheme = ColorScheme::Auto;
    std::string styleSheetLink{};
    ColouringRules rules = ColouringRules::Classic;
};

// The line break a page's lines end with: CR LF on the classic page, as its
// program wrote it, LF on the others, as published pages have.
inline std::string_view PageLineBreak(const PageOptions& options) {
    return options.style == PageStyle::Classic ? "\r\n" : "\n";
}

// The highest first number: with it, a page's numbers stay within 32 bits
// for any file of fewer than a billion lines.
inline constexpr std::int32_t kMaxFirstNumber = 1'000'000'000;
inline constexpr int kMaxTabWidth = 64;

// Told before each line is converted: lines done so far and the line count.
// Answering false stops the run.
using PageProgress = std::function<bool(std::size_t done, std::size_t total)>;

// The lines with the markers of runs put in, as a run with marks converts
// them (a run between the CR and the LF that end a line, or behind the last
// line, stands on a line of its own): views of lines, or of storage for the
// lines that got markers. Converted without marks, they give the page the
// marks give, so that they can be converted in parts.
std::vector<std::string_view> LinesWithMarkers(std::span<const std::string_view> lines, std::span<const MarkerRun> runs,
                                               std::string& storage);

// The parts of a page, for those who write it piece by piece (the converter
// streams a large file through AppendPageLines a block at a time).
void AppendPageHead(std::string_view title, const PageOptions& options, std::string& page);
// The markup of every line followed by CR LF; state carries the comment state
// from the line before the first to the line after the last. False when
// progress stopped the run; page then holds the lines done so far.
// The lines hold no line break and no NUL, and stay as they are until the
// call returns (progress may let other code run).
bool AppendPageLines(std::span<const std::string_view> lines, const PageOptions& options, const Marks& marks,
                     CommentState& state, std::string& page, const PageProgress& progress = {});
// The same for a page in any style: state carries, besides the comment
// state, what the classic page's lines left open, which the other styles
// show as the classic page does. The first line given starts a page from a
// default-made state.
bool AppendPageLines(std::span<const std::string_view> lines, const PageOptions& options, const Marks& marks,
                     StyleState& state, std::string& page, const PageProgress& progress = {});
void AppendPageFoot(const PageOptions& options, std::string& page);

// Head, lines and foot in one go: the page as Convert to HTML shows it (no
// line break after the foot). False when progress stopped the run.
bool BuildPage(std::span<const std::string_view> lines, std::string_view title, const PageOptions& options,
               const Marks& marks, CommentState& state, std::string& page, const PageProgress& progress = {});

}  // namespace veltrano
