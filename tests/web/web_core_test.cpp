// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace veltrano
