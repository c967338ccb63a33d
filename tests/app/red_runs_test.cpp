// SPDX-License-Identifier: GPL-3.0-or-later
// The red passages of a document as places in its lines.
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <string>

#include "app/red_runs.h"

namespace veltrano {

void PrintTo(const MarkRange& r, std::ostream* os) {
    *os << "(" << r.line << "," << r.column << ")-(" << r.endLine << "," << r.endColumn << ")";
}

namespace {

struct Case {
    const char* name;
    std::string text;
    TextRuns marked;  // bytes
    MarkRanges expected;
};

TEST(RedRunsTest, RunsBecomePlacesInTheLines) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // four bytes, one character
    const std::string separator = "\xE2\x80\xA8";  // U+2028: a character like any other
    const Case cases[] = {
        {"none", "begin end", {}, {}},
        {"inside a line", "abc def", {{4, 7}}, {{0, 4, 0, 7}}},
        {"two on a line", "abc def", {{0, 1}, {2, 5}}, {{0, 0, 0, 1}, {0, 2, 0, 5}}},
        {"up to the document's end", "ab\ncd", {{4, 5}}, {{1, 1, 1, 2}}},
        {"over a line break", "ab\ncd", {{1, 4}}, {{0, 1, 1, 1}}},
        {"over several lines", "ab\ncd\nef", {{1, 7}}, {{0, 1, 2, 1}}},
        {"ends on the break", "ab\ncd", {{1, 3}}, {{0, 1, 0, 2}}},
        {"ends on breaks", "ab\n\n\ncd", {{1, 5}}, {{0, 1, 0, 2}}},
        {"begins on the break", "ab\ncd", {{2, 4}}, {{0, 2, 1, 1}}},
        {"breaks only", "ab\n\ncd", {{2, 4}}, {}},
        {"a whole empty line between", "ab\n\ncd", {{1, 5}}, {{0, 1, 2, 1}}},
        {"CR LF is one break", "ab\r\ncd\ref", {{1, 5}, {6, 9}}, {{0, 1, 1, 1}, {1, 2, 2, 2}}},
        {"columns count characters", emoji + "x" + emoji + "y", {{9, 10}}, {{0, 3, 0, 4}}},
        {"a character of four bytes", "a" + emoji + "b", {{1, 5}}, {{0, 1, 0, 2}}},
        {"a line separator is a character", "a" + separator + "bc\nd", {{4, 8}}, {{0, 2, 1, 1}}},
        {"the text ends at a NUL", std::string("ab\0cd\nef", 8), {{0, 8}}, {{0, 0, 0, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RedRuns(c.text, c.marked), c.expected) << c.name;
}

// Random texts with random red pieces, breaks included, against a walk over
// every character with its colour as it was put in.
TEST(RedRunsTest, MatchesACharacterWalk) {
    QRandomGenerator random(14);
    const std::vector<std::string> alphabet = {"a", "b", " ", "{", "}", "\xC3\xA9", "\xF0\x9F\x98\x80", "\n"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        TextRuns runs;
        // Per line, per character (the break at the end included): red?
        std::vector<std::vector<bool>> red(1);
        const int pieces = random.bounded(1, 12);
        for (int p = 0; p < pieces; ++p) {
            const bool isRed = random.bounded(2) == 1;
            const std::size_t start = text.size();
            for (int n = random.bounded(1, 5); n > 0; --n) {
                const std::string& c = alphabet[std::size_t(random.bounded(int(alphabet.size())))];
                text += c;
                red.back().push_back(isRed);
                if (c == "\n")
                    red.emplace_back();
            }
            if (!isRed)
                continue;
            if (!runs.empty() && runs.back().end == start)
                runs.back().end = text.size();
            else
                runs.push_back({start, text.size()});
        }
        red.back().push_back(false);  // the document's end
        MarkRanges expected;
        bool open = false, holdsText = false;
        MarkRange range;
        for (std::size_t line = 0; line < red.size(); ++line) {
            for (std::size_t column = 0; column < red[line].size(); ++column) {
                const bool isBreak = column + 1 == red[line].size();
                if (red[line][column]) {
                    if (!open)
                        range.line = line, range.column = column, open = true;
                    if (!isBreak) {
                        holdsText = true;
                        range.endLine = line;
                        range.endColumn = column + 1;
                    }
                } else {
                    if (open && holdsText)
                        expected.push_back(range);
                    open = holdsText = false;
                }
            }
        }
        ASSERT_EQ(RedRuns(text, runs), expected) << text;
    }
}

}  // namespace
}  // namespace veltrano
