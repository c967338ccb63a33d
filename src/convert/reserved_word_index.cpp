// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/reserved_word_index.h"

#include <array>
#include <bit>
#include <cstring>

#include "convert/reserved_words.h"

#include "convert/byte_scan.h"

namespace veltrano {
namespace {

constexpr std::size_t kShortest = 2, kLongest = 14;  // the table's word lengths
constexpr std::uint8_t kEmpty = 0xFF;

constexpr char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

bool EqualsFolded(const char* text, std::string_view lowerWord) {
    for (std::size_t i = 0; i < lowerWord.size(); ++i)
        if (Lower(text[i]) != lowerWord[i])
            return false;
    return true;
}

// 0 to 25 for a letter of either case, 26 for the full stop, else -1.
constexpr int LetterOf(char c) {
    const char lower = Lower(c);
    if (lower >= 'a' && lower <= 'z')
        return lower - 'a';
    return c == '.' ? 26 : -1;
}

// LetterOf for every byte, 0xFF for none.
constexpr std::array<std::uint8_t, 256> kLetterOf = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const int letter = LetterOf(static_cast<char>(c));
        table[static_cast<std::size_t>(c)] = letter < 0 ? 0xFF : static_cast<std::uint8_t>(letter);
    }
    return table;
}();

// The first and the last bytes of a text of length 2 to 16, in two numbers
// read as the processor reads memory: from both ends, overlapping.
struct Ends {
    std::uint64_t head = 0, tail = 0;
    friend bool operator==(const Ends&, const Ends&) = default;
};

std::uint64_t Load(const char* p, std::size_t size) {
    std::uint64_t value = 0;
    std::memcpy(&value, p, size);
    return value;
}

Ends EndsOf(const char* p, std::size_t length) {
    const std::size_t size = length >= 8 ? 8 : length >= 4 ? 4 : 2;
    return {Load(p, size), Load(p + length - size, size)};
}

constexpr std::uint64_t ConstLoad(std::string_view word, std::size_t from, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t shift = std::endian::native == std::endian::little ? 8 * i : 8 * (size - 1 - i);
        value |= std::uint64_t{static_cast<unsigned char>(word[from + i])} << shift;
    }
    return value;
}

// The words by length, first letter and last character: no more than two
// words share all three, and comparing with those decides.
struct WordIndex {
    static constexpr std::size_t kKeys = (kLongest - kShortest + 1) * 26 * 27;
    std::array<std::array<std::uint8_t, 2>, kKeys> byKey{};
    std::array<std::uint32_t, ReservedWords.size()> letters{};
    std::array<Ends, ReservedWords.size()> ends{};
    // endingWith[w] is words[endingStart[w]..endingStart[w + 1]).
    std::array<std::uint8_t, ReservedWords.size() * 4> words{};
    std::array<std::size_t, ReservedWords.size() + 1> endingStart{};

    static constexpr std::size_t Key(std::size_t length, int first, int last) {
        return ((length - kShortest) * 26 + static_cast<std::size_t>(first)) * 27 + static_cast<std::size_t>(last);
    }

    constexpr WordIndex() {
        for (auto& slot : byKey)
            slot = {kEmpty, kEmpty};
        std::size_t listed = 0;
        for (std::size_t w = 0; w < ReservedWords.size(); ++w) {
            const std::string_view word = ReservedWords[w];
            auto& slot = byKey[Key(word.size(), LetterOf(word.front()), LetterOf(word.back()))];
            slot[slot[0] == kEmpty ? 0 : 1] = static_cast<std::uint8_t>(w);
            for (char c : word)
                letters[w] |= std::uint32_t{1} << LetterOf(c);
            const std::size_t size = word.size() >= 8 ? 8 : word.size() >= 4 ? 4 : 2;
            ends[w] = {ConstLoad(word, 0, size), ConstLoad(word, word.size() - size, size)};
            endingStart[w] = listed;
            for (std::size_t other = 0; other < ReservedWords.size(); ++other)
                if (ReservedWords[other].ends_with(word))
                    words[listed++] = static_cast<std::uint8_t>(other);
        }
        endingStart[ReservedWords.size()] = listed;
    }
};

constexpr WordIndex kIndex;

}  // namespace

int ReservedWordIndex(std::string_view identifier) {
    const std::size_t length = identifier.size();
    if (length < kShortest || length > kLongest)
        return kNoReservedWord;
    const std::uint8_t first = kLetterOf[static_cast<unsigned char>(identifier.front())];
    const std::uint8_t last = kLetterOf[static_cast<unsigned char>(identifier.back())];
    if (first >= 26 || last == 0xFF)
        return kNoReservedWord;
    // OR 0x20 folds A-Z into a-z and turns no other byte into a letter (nor
    // into the full stop, but 0x0E: "end." has its full stop last, and the
    // last byte was checked above).
    Ends ends = EndsOf(identifier.data(), length);
    ends.head |= 0x2020202020202020u;
    ends.tail |= 0x2020202020202020u;
    if (length < 8) {  // only the bytes read count
        const std::uint64_t used = (std::uint64_t{1} << (8 * (length >= 4 ? 4 : 2))) - 1;
        ends.head &= used;
        ends.tail &= used;
    }
    for (std::uint8_t w : kIndex.byKey[WordIndex::Key(length, first, last)]) {
        if (w == kEmpty)
            break;
        if (kIndex.ends[w] == ends)
            return w;
    }
    return kNoReservedWord;
}

std::size_t FindFolded(std::string_view text, std::string_view lowerWord, std::size_t from) {
    const std::size_t length = lowerWord.size();
    if (text.size() < length || from > text.size() - length)
        return std::string_view::npos;
    const std::size_t lastStart = text.size() - length;
    const char* const p = text.data();
#if defined(BYTE_SCAN_16)
    // Candidates where the first two letters match (OR 0x20 folds A-Z and
    // turns no other byte into a letter), each then compared in full. The
    // second letter is read one byte on: a word has two bytes or more, so
    // sixteen places from lastStart - 15 on read no further than the text.
    // Fewer places are looked at a byte at a time.
    const std::size_t places = lastStart + 1;
    if (places - from < 16) {
        for (std::size_t i = from; i <= lastStart; ++i)
            if (Lower(p[i]) == lowerWord[0] && EqualsFolded(p + i, lowerWord))
                return i;
        return std::string_view::npos;
    }
    const __m128i fold = _mm_set1_epi8(0x20);
    const __m128i first = _mm_set1_epi8(lowerWord[0]);
    const __m128i second = _mm_set1_epi8(lowerWord[1]);
    auto candidates = [&](std::size_t at) {
        const __m128i chunk = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), fold);
        const __m128i next = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + 1)), fold);
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(chunk, first), _mm_cmpeq_epi8(next, second))));
    };
    for (std::size_t at = from;; at += 16) {
        // The last piece: the sixteen places before the end, those already
        // looked at left out.
        const std::size_t piece = std::min(at, places - 16);
        unsigned mask = candidates(piece) >> (at - piece) << (at - piece);
        for (; mask; mask &= mask - 1) {
            const std::size_t i = piece + static_cast<std::size_t>(std::countr_zero(mask));
            if (EqualsFolded(p + i, lowerWord))
                return i;
        }
        if (at + 16 >= places)
            return std::string_view::npos;
    }
#else
    for (std::size_t i = from; i <= lastStart; ++i)
        if (Lower(p[i]) == lowerWord[0] && EqualsFolded(p + i, lowerWord))
            return i;
    return std::string_view::npos;
#endif
}

std::uint32_t LetterSet(std::string_view text) {
    // Which bytes occur, a plain store each: no branch and no chain from
    // one byte to the next, as a long line needs.
    std::array<std::uint8_t, 256> seen{};
    for (const char c : text)
        seen[static_cast<unsigned char>(c)] = 1;
    std::uint32_t set = std::uint32_t{seen['.']} << 26;
    for (std::uint32_t letter = 0; letter < 26; ++letter)
        set |= std::uint32_t{static_cast<std::uint8_t>(seen['a' + letter] | seen['A' + letter])} << letter;
    return set;
}

std::array<std::uint64_t, 2> WordsWithin(std::uint32_t letterSet) {
    static_assert(ReservedWords.size() <= 128);
    std::array<std::uint64_t, 2> words{};
    for (std::size_t w = 0; w < ReservedWords.size(); ++w)
        if (!(kIndex.letters[w] & ~letterSet))
            words[w / 64] |= std::uint64_t{1} << (w % 64);
    return words;
}

std::span<const std::uint8_t> WordsEndingWith(std::size_t word) {
    return std::span(kIndex.words)
        .subspan(kIndex.endingStart[word], kIndex.endingStart[word + 1] - kIndex.endingStart[word]);
}

}  // namespace veltrano
