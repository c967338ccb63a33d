#include "convert/reserved_word_index.h"

#include <array>
#include <bit>

#include "convert/reserved_words.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltrano {
namespace {

constexpr std::size_t kShortest = 2, kLongest = 14; // the table's word lengths
constexpr std::uint8_t kEmpty = 0xFF;

constexpr char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

bool EqualsFolded(const char* text, std::string_view lowerWord) {
    for (std::size_t i = 0; i < lowerWord.size(); ++i)
        if (Lower(text[i]) != lowerWord[i]) return false;
    return true;
}

// 0 to 25 for a letter of either case, 26 for the full stop, else -1.
constexpr int LetterOf(char c) {
    const char lower = Lower(c);
    if (lower >= 'a' && lower <= 'z') return lower - 'a';
    return c == '.' ? 26 : -1;
}

// The words by length, first letter and last character: no more than two
// words share all three, and comparing with those decides.
struct WordIndex {
    static constexpr std::size_t kKeys = (kLongest - kShortest + 1) * 26 * 27;
    std::array<std::array<std::uint8_t, 2>, kKeys> byKey{};
    std::array<std::uint32_t, ReservedWords.size()> letters{};
    // endingWith[w] is words[endingStart[w]..endingStart[w + 1]).
    std::array<std::uint8_t, ReservedWords.size() * 4> words{};
    std::array<std::size_t, ReservedWords.size() + 1> endingStart{};

    static constexpr std::size_t Key(std::size_t length, int first, int last) {
        return ((length - kShortest) * 26 + static_cast<std::size_t>(first)) * 27 + static_cast<std::size_t>(last);
    }

    constexpr WordIndex() {
        for (auto& slot : byKey) slot = {kEmpty, kEmpty};
        std::size_t listed = 0;
        for (std::size_t w = 0; w < ReservedWords.size(); ++w) {
            const std::string_view word = ReservedWords[w];
            auto& slot = byKey[Key(word.size(), LetterOf(word.front()), LetterOf(word.back()))];
            slot[slot[0] == kEmpty ? 0 : 1] = static_cast<std::uint8_t>(w);
            for (char c : word) letters[w] |= std::uint32_t{1} << LetterOf(c);
            endingStart[w] = listed;
            for (std::size_t other = 0; other < ReservedWords.size(); ++other)
                if (ReservedWords[other].ends_with(word)) words[listed++] = static_cast<std::uint8_t>(other);
        }
        endingStart[ReservedWords.size()] = listed;
    }
};

constexpr WordIndex kIndex;

}  // namespace

int ReservedWordIndex(std::string_view identifier) {
    if (identifier.size() < kShortest || identifier.size() > kLongest) return kNoReservedWord;
    const int first = LetterOf(identifier.front()), last = LetterOf(identifier.back());
    if (first < 0 || first == 26 || last < 0) return kNoReservedWord;
    for (std::uint8_t w : kIndex.byKey[WordIndex::Key(identifier.size(), first, last)]) {
        if (w == kEmpty) break;
        if (EqualsFolded(identifier.data(), ReservedWords[w])) return w;
    }
    return kNoReservedWord;
}

std::size_t FindFolded(std::string_view text, std::string_view lowerWord, std::size_t from) {
    const std::size_t length = lowerWord.size();
    if (text.size() < length || from > text.size() - length) return std::string_view::npos;
    const std::size_t lastStart = text.size() - length;
    const char* const p = text.data();
    std::size_t i = from;
#if defined(__SSE2__)
    // Candidates where the first two letters match (OR 0x20 folds A-Z and
    // turns no other byte into a letter), each then compared in full.
    const __m128i fold = _mm_set1_epi8(0x20);
    const __m128i first = _mm_set1_epi8(lowerWord[0]);
    const __m128i second = _mm_set1_epi8(lowerWord[1]);
    for (; i + 17 <= text.size() && i <= lastStart; i += 16) {
        const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), fold);
        const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1)), fold);
        auto found = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second))));
        for (; found; found &= found - 1) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(found));
            if (at > lastStart) return std::string_view::npos;
            if (EqualsFolded(p + at, lowerWord)) return at;
        }
    }
#endif
    for (; i <= lastStart; ++i)
        if (Lower(p[i]) == lowerWord[0] && EqualsFolded(p + i, lowerWord)) return i;
    return std::string_view::npos;
}

std::uint32_t LetterSet(std::string_view text) {
    std::uint32_t set = 0;
    for (char c : text) {
        const int letter = LetterOf(c);
        if (letter >= 0) set |= std::uint32_t{1} << letter;
    }
    return set;
}

std::uint32_t WordLetterSet(std::size_t word) { return kIndex.letters[word]; }

std::span<const std::uint8_t> WordsEndingWith(std::size_t word) {
    return std::span(kIndex.words).subspan(kIndex.endingStart[word], kIndex.endingStart[word + 1] - kIndex.endingStart[word]);
}

}  // namespace veltrano
