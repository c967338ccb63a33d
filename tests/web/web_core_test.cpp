// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "convert/document_text.h"
#include "mark_places.h"
#include "page_request.h"
#include "style_cache.h"

namespace veltrano {
namespace {

TEST(PageRequest, NamesAndValues) {
    struct Case {
        std::string text;
        bool ok;
        bool numbering = false, fragment = false;
        std::string title = "Untitled";
        PageStyle style = PageStyle::Classic;
        std::int32_t firstNumber = 0;
        int tabWidth = 0;
        ColouringRules rules = DefaultRules(style);
    };
    const Case cases[] = {
        {"", true},
        {"numbering=1\nfragment=1\ntitle=a=b.pas\n", true, true, true, "a=b.pas"},
        {"numbering=0\n\ntitle=\n", true, false, false, ""},
        {"style=modern\nfirst-number=1\ntab-width=4\n", true, false, false, "Untitled", PageStyle::Modern, 1, 4},
        {"style=inline\nfirst-number=1000000000\ntab-width=64\n", true, false, false, "Untitled", PageStyle::Inline,
         1'000'000'000, 64},
        {"style=modern\nrules=classic\n", true, false, false, "Untitled", PageStyle::Modern, 0, 0,
         ColouringRules::Classic},
        {"rules=pascal\n", true, false, false, "Untitled", PageStyle::Classic, 0, 0, ColouringRules::Pascal},
        {"rules=delphi\n", false},
        {"numbering=yes\n", false},
        {"numbering\n", false},
        {"style=fancy\n", false},
        {"first-number=-1\n", false},
        {"first-number=1000000001\n", false},
        {"tab-width=0\n", false},
        {"tab-width=4x\n", false},
        {"colour=1\n", false},
    };
    for (const Case& c : cases) {
        PageRequest request;
        std::string error;
        EXPECT_EQ(ParsePageRequest(c.text, request, error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_NE(error.find("unknown option: "), std::string::npos) << c.text;
            continue;
        }
        EXPECT_EQ(request.options.numbering, c.numbering) << c.text;
        EXPECT_EQ(request.options.fragment, c.fragment) << c.text;
        EXPECT_EQ(request.title, c.title) << c.text;
        EXPECT_EQ(request.options.style, c.style) << c.text;
        EXPECT_EQ(request.options.firstNumber, c.firstNumber) << c.text;
        EXPECT_EQ(request.options.tabWidth, c.tabWidth) << c.text;
        EXPECT_EQ(request.options.rules, c.rules) << c.text;
    }
}

// Every line's styles as a run over the whole document from its first line gives them.
std::vector<LineStyles> StylesFromScratch(const std::vector<std::string>& lines) {
    LineStyler styler;
    StyleState state;
    std::vector<LineStyles> all;
    for (const std::string& line : lines)
        all.push_back(styler.Styles(line, state));
    return all;
}

// The cache after random edits, each followed by restyling a random stretch
// (as the editor restyles what is in view), must give every line the styles
// a fresh run gives: edits that open and close comments far above the
// lines in view, and several edits before a restyle.
TEST(StyleCache, EditsGiveTheStylesOfAFreshRun) {
    const std::vector<std::string> pieces = {"begin", " end", "{", "}",    "(*",       "*)",
                                             "//",    "'",    "x", "{$i}", "\xC2\xAB", "\xC2\xBB"};
    for (unsigned seed = 0; seed < 40; ++seed) {
        std::mt19937 random(seed);
        const auto below = [&](std::size_t n) { return std::size_t(random() % n); };
        const auto line = [&] {
            std::string text;
            for (std::size_t k = below(5); k > 0; --k)
                text += pieces[below(pieces.size())];
            return text;
        };
        std::vector<std::string> lines(1 + below(60));
        for (std::string& text : lines)
            text = line();
        StyleCache cache;
        cache.Reset(lines.size());
        for (int step = 0; step < 30; ++step) {
            const std::size_t from = below(lines.size());
            const std::size_t removed = 1 + below(std::min<std::size_t>(3, lines.size() - from));
            const std::size_t inserted = 1 + below(3);
            std::vector<std::string> added(inserted);
            for (std::string& text : added)
                text = line();
            lines.erase(lines.begin() + std::ptrdiff_t(from), lines.begin() + std::ptrdiff_t(from + removed));
            lines.insert(lines.begin() + std::ptrdiff_t(from), added.begin(), added.end());
            cache.Edit(from, removed, inserted);
            if (below(3) == 0)
                continue;
            const std::size_t upTo = below(lines.size() + 1);
            while (cache.Known() <= upTo && cache.Known() <= lines.size())
                cache.Style(cache.Known() - 1, lines[cache.Known() - 1]);
        }
        const std::vector<LineStyles> want = StylesFromScratch(lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            while (cache.Known() <= i)
                cache.Style(cache.Known() - 1, lines[cache.Known() - 1]);
            ASSERT_EQ(cache.Style(i, lines[i]), want[i]) << "seed " << seed << " line " << i;
        }
    }
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    ForEachLine(text, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::string Joined(const std::vector<std::string_view>& lines) {
    std::string text;
    for (std::string_view line : lines)
        text.append(line).append("|");
    return text;
}

// Marks by place in a text with « or » of its own: the mark's red is cut
// around each of them, so that a pair of the mark's markers never holds one
// of the text's (whose » would end the mark's red and whose « would be ended
// by the mark's »).
TEST(LinesWithMarks, CutAroundTheTextsOwnMarkers) {
    struct Case {
        std::string text;
        MarkRanges ranges;
        std::string want;
    };
    const Case cases[] = {
        {"a \xC2\xAB b",
         {{0, 0, 0, 5}},
         "\xC2\xAB"
         "a \xC2\xBB\xC2\xAB\xC2\xAB b\xC2\xBB|"},
        {"x\xC2\xBBy",
         {{0, 0, 0, 3}},
         "\xC2\xAB"
         "x\xC2\xBB\xC2\xBB\xC2\xAB"
         "y\xC2\xBB|"},
        // Only the text's own marker: nothing to make red.
        {"\xC2\xAB", {{0, 0, 0, 1}}, "\xC2\xAB|"},
        {"\xC2\xAB\xC2\xBB", {{0, 0, 0, 2}}, "\xC2\xAB\xC2\xBB|"},
        // Over lines, a marker at a line's end and another at the next one's start.
        {"ab\xC2\xAB\n\xC2\xBB"
         "cd",
         {{0, 1, 1, 2}},
         "a\xC2\xAB"
         "b\xC2\xBB\xC2\xAB\xC2\xAB|\xC2\xBB\xC2\xBB\xC2\xAB"
         "c\xC2\xBB"
         "d|"},
        // Columns count characters: é is one, as « is.
        {"\xC3\xA9\xC2\xAB"
         "z",
         {{0, 2, 0, 3}},
         "\xC3\xA9\xC2\xAB\xC2\xAB"
         "z\xC2\xBB|"},
        // A mark past the lines, or empty, marks nothing.
        {"a\xC2\xAB", {{1, 0, 1, 1}, {0, 1, 0, 1}}, "a\xC2\xAB|"},
    };
    for (const Case& c : cases) {
        std::string storage;
        EXPECT_EQ(Joined(LinesWithMarks(SplitLines(c.text), c.ranges, storage)), c.want) << c.text;
    }
}

// Without markers of its own, a text's marks give the page they give as
// places to the page builder, as the window converts them.
TEST(LinesWithMarks, AsThePageBuilderPlacesThem) {
    const std::vector<std::string> pieces = {"begin", " end", "{",  "}",    "x",  "\xC3\xA9",
                                             "\t",    "'",    "\n", "\r\n", "(*", "*)"};
    for (unsigned seed = 0; seed < 200; ++seed) {
        std::mt19937 random(seed);
        const auto below = [&](std::size_t n) { return std::size_t(random() % n); };
        std::string text;
        for (std::size_t k = below(40); k > 0; --k)
            text += pieces[below(pieces.size())];
        const std::vector<std::string_view> lines = SplitLines(text);
        MarkRanges ranges;
        std::size_t line = 0;
        for (std::size_t k = below(4); k > 0 && !lines.empty(); --k) {
            MarkRange range;
            range.line = line + below(2);
            range.column = below(6);
            range.endLine = range.line + below(3);
            range.endColumn = below(8);
            ranges.push_back(range);
            line = range.endLine + 1;
        }
        std::string storage;
        CommentState first, second;
        std::string want, got;
        BuildPage(lines, "t", {}, ranges, first, want);
        BuildPage(LinesWithMarks(lines, ranges, storage), "t", {}, MarkRanges{}, second, got);
        ASSERT_EQ(got, want) << "seed " << seed;
    }
}

}  // namespace
}  // namespace veltrano
