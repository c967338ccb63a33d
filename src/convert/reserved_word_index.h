// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lookups over the reserved word table that the highlighter makes per line:
// which word a whole identifier is, where a word next occurs, and which
// words can occur at all in a text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace veltrano {

inline constexpr int kNoReservedWord = -1;

// The table index of the word that identifier is (letters of either case),
// or kNoReservedWord.
int ReservedWordIndex(std::string_view identifier);

// The first position at or after from where lowerWord (a table word) occurs
// in text, letters of either case alike; npos when it does not.
std::size_t FindFolded(std::string_view text, std::string_view lowerWord, std::size_t from);

// The letters (bit c - 'a') and full stop (bit 26) that occur in a text.
std::uint32_t LetterSet(std::string_view text);
// The table words whose letters are all in letterSet, one bit each (word w:
// bit w % 64 of element w / 64): no other word can occur in such a text.
std::array<std::uint64_t, 2> WordsWithin(std::uint32_t letterSet);

// The table words that end with the word at index word, itself included.
std::span<const std::uint8_t> WordsEndingWith(std::size_t word);

}  // namespace veltrano
