// SPDX-License-Identifier: GPL-3.0-or-later
// The highlighter's lookups over the reserved word table: an identifier's
// word and a word's next place, letters of either case alike, with texts
// long and short enough to reach every piece of the sixteen-byte scans.
#include <gtest/gtest.h>

#include <string>

#include "convert/reserved_word_index.h"
#include "convert/reserved_words.h"

namespace veltrano::test {
namespace {

// Searches ReservedWords linearly for the exact, case-sensitive entry, so the expected indices do
// not depend on the lookup under test.
int IndexOf(std::string_view word) {
    for (std::size_t w = 0; w < ReservedWords.size(); ++w)
        if (ReservedWords[w] == word)
            return static_cast<int>(w);
    return kNoReservedWord;
}

// Every table word must be found at its own index, both as written and with its ASCII letters
// upper-cased. The cases after that are near misses by one letter or one character of length, and
// bytes that are not letters.
TEST(ReservedWordIndex, FindsEveryWordInAnyCaseAndNothingElse) {
    for (std::size_t w = 0; w < ReservedWords.size(); ++w) {
        std::string word(ReservedWords[w]);
        EXPECT_EQ(ReservedWordIndex(word), static_cast<int>(w)) << word;
        for (char& c : word)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        EXPECT_EQ(ReservedWordIndex(word), static_cast<int>(w)) << word;
    }
    // The full stop belongs to the entry end., so "End." is that word and not end. The \x0E cases,
    // with that byte in place of one of a word's characters, expect no match.
    const struct {
        std::string_view identifier;
        int word;
    } cases[] = {
        {"End.", IndexOf("end.")},
        {"eNd", IndexOf("end")},
        {"ends", kNoReservedWord},
        {"en", kNoReservedWord},
        {"end\x0E", kNoReservedWord},
        {"e\x4E"
         "d",
         IndexOf("end")},
        {"e\x0End", kNoReservedWord},
        {"export", IndexOf("export")},
        {"except", IndexOf("except")},
        {"exbort", kNoReservedWord},
        {"far", IndexOf("far")},
        {"fur", kNoReservedWord},
        {"o", kNoReservedWord},
        {"", kNoReservedWord},
        {"implementatio_", kNoReservedWord},
        {"i\xC3\xA9", kNoReservedWord},
        {"resourcestrings", kNoReservedWord},
        {"i@", kNoReservedWord},
        {"@f", kNoReservedWord},
        {"wHILE", IndexOf("while")},
        {"wRITE", IndexOf("write")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReservedWordIndex(c.identifier), c.word) << c.identifier;
}

// FindFolded returns the first case-folded match at or after from, or npos. In longText "BeGin" is
// at 37 and "begin" at 62 of 67 bytes, so from 38 gives 62 and from 63 gives npos.
TEST(ReservedWordIndex, FindFoldedGivesTheFirstPlaceFromWhereItStarts) {
    const std::string longText = std::string(37, 'x') + "BeGin" + std::string(20, '.') + "begin";
    // Fifteen b's then "egin": the match starts at 14 and runs over the end of the first
    // sixteen-byte piece.
    const std::string acrossPieces = std::string(15, 'b') + "egin";
    // Forty o's then n: the only match is at 39, the last place a two-letter word fits in 41
    // bytes.
    const std::string lastOfMany = std::string(40, 'o') + "n";
    const struct {
        std::string_view text;
        std::string_view word;
        std::size_t from;
        std::size_t expected;
    } cases[] = {
        {"begin", "begin", 0, 0},
        {"xBEGIN", "begin", 0, 1},
        {"begi", "begin", 0, std::string_view::npos},
        {"bbegin", "begin", 1, 1},
        {"begin", "begin", 1, std::string_view::npos},
        {"END.", "end.", 0, 0},
        {"end\x0E", "end.", 0, std::string_view::npos},  // folding makes no full stop
        {"e\x0End", "end", 0, std::string_view::npos},
        {longText, "begin", 0, 37},
        {longText, "begin", 38, 62},  // in the text's last sixteen bytes
        {longText, "begin", 63, std::string_view::npos},
        {acrossPieces, "begin", 0, 14},  // across the first piece's end
        {lastOfMany, "on", 0, 39},
        {lastOfMany, "on", 24, 39},                   // sixteen places left: one piece
        {"bEbEbEbEbEbEbEbEbEbEgIn", "begin", 1, 18},  // the first two letters, over and over
        {"bxbxbxbxbxbxbxbxbxbxbegi", "begin", 0, std::string_view::npos},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "and", 0, std::string_view::npos},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindFolded(c.text, c.word, c.from), c.expected) << c.text << " " << c.word;
}

// WordsWithin marks every word whose characters all occur in the line, case aside, whether or not
// the line holds the word. "in" and "index" are marked, "on" and "do" are not because no o occurs,
// and end. is marked through the full stop of END.
TEST(ReservedWordIndex, WordsWithinALinesLetters) {
    const auto words = WordsWithin(LetterSet("Begin x; END."));
    auto has = [&](std::string_view word) {
        const auto w = static_cast<std::size_t>(IndexOf(word));
        return ((words[w / 64] >> (w % 64)) & 1) != 0;
    };
    EXPECT_TRUE(has("begin"));
    EXPECT_TRUE(has("end."));
    EXPECT_TRUE(has("in"));
    EXPECT_TRUE(has("index"));
    EXPECT_FALSE(has("on"));
    EXPECT_FALSE(has("do"));
}

}  // namespace
}  // namespace veltrano::test
