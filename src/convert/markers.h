// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Marked passages become « » markers around the first occurrence of each
// marked text; the highlighter turns the markers into red font tags.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

inline constexpr std::string_view MarkOpen = "\xC2\xAB";   // «
inline constexpr std::string_view MarkClose = "\xC2\xBB";  // »

// Whether the text, or one of the lines, holds « or » itself. A document
// that does uses its own markers and no marks.
bool HoldsMarkers(std::string_view text);
bool HoldsMarkers(std::span<const std::string_view> lines);

// Puts « and » around the first occurrence of every entry of marks, in list
// order (earlier markers are part of the text searched). A text that already
// holds « or » is returned unchanged: its own markers count instead.
std::string InsertMarkers(std::string text, const std::vector<std::string>& marks);

// Markers to put into a document's lines at one place: the closing ones
// first, then the opening ones. That is the order marks leave there: each
// mark's « goes directly before its text and its » directly behind it.
struct MarkerRun {
    std::size_t line = 0;    // the number of lines for a place behind the last line
    std::size_t offset = 0;  // in bytes; the line's length + 1 is between the CR and LF that end it
    std::size_t closes = 0;
    std::size_t opens = 0;
};

// Runs in document order, one per place, from markers given one by one.
std::vector<MarkerRun> CollectMarkerRuns(std::vector<MarkerRun> markers);

// The runs that InsertMarkers would put into the text of lines (each line
// followed by CR LF; the lines hold no « or »), found without making that
// text. False, with runs untouched, when a mark holds « or » (or, cut
// inside a character, begins with the second byte of one or ends with the
// first): such a mark may match across markers put in before it, which only
// the text itself shows.
//
// both, when given, runs two tasks and returns when both have run (at once,
// on two cores): a long text is then sought in two parts.
using RunBoth = std::function<void(const std::function<void()>&, const std::function<void()>&)>;
bool FindMarkerRuns(std::span<const std::string_view> lines, const std::vector<std::string>& marks,
                    std::vector<MarkerRun>& runs, const RunBoth& both = {});

// FindMarkerRuns in two steps: the search is set up from the marks alone
// (so that it can be made while the lines are read), then it goes through
// the lines. The marks stay as they are while the finder is there.
class MarkerFinder {
public:
    explicit MarkerFinder(const std::vector<std::string>& marks);
    ~MarkerFinder();
    MarkerFinder(const MarkerFinder&) = delete;
    MarkerFinder& operator=(const MarkerFinder&) = delete;

    bool Find(std::span<const std::string_view> lines, std::vector<MarkerRun>& runs, const RunBoth& both = {});

private:
    struct Search;
    const std::vector<std::string>& marks_;
    std::unique_ptr<Search> search_;
};

}  // namespace veltrano
