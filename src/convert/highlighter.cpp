// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/highlighter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

#include "convert/byte_scan.h"
#include "convert/reserved_word_index.h"
#include "convert/reserved_words.h"

// The markup is defined as a chain of text substitutions, each working on what
// the previous ones left. Done literally, the reserved-word step rescans and
// reshuffles the whole line once per further occurrence, which is quadratic.
//
// Here steps 1-7 run together in one left-to-right pass over the line: each
// step's function is called at the characters it reacts to, and the line with
// its escapes and comment tags (called S below) is written as they go, copied
// only from the first change on. What one step finds in the markup the others
// left is found in the line itself: no tag they insert holds or splits "{",
// "}", "{$", "(*", "*)", "//" or an apostrophe behind a brace. Where the rules
// compare positions numerically (the quote test of the brace step, and the
// quote and comment tests of the word step) the positions are counted in
// characters of the markup as the rules see it at that step.
//
// The reserved-word step records bold tags as flags on positions of S instead
// of inserting them: a table word can never match across a bold tag, and the
// tags never make a word whole or not whole, so working on S gives the same
// occurrences and the same decisions. A whole occurrence is a whole
// identifier, so one scan over the identifiers of S tells which words have
// one (an identifier is looked up by its length and ends, whatever the words'
// frequency); occurrences inside longer identifiers only matter for the words
// looked at, and each of those is searched for from where the rules need it.

namespace veltrano {
namespace {

constexpr std::string_view kNavyOpen = "<font color=\"navy\"><i>";
constexpr std::string_view kNavyClose = "</i></font>";
constexpr std::string_view kBoldOpen = "<b>";
constexpr std::string_view kBoldClose = "</b>";
constexpr std::string_view kRedOpen = "<font color=\"red\">";
constexpr std::string_view kRedClose = "</font>";
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// From this length on, a line's markup is measured before it is written.
constexpr std::size_t kLongLine = std::size_t{1} << 16;
// From this length on, a line's identifiers are listed as well.
constexpr std::size_t kListingFrom = 1024;

// The escapes of < and > are written with a placeholder for their "&" while
// the rules run: the placeholder acts in every rule exactly as "&" does (a
// non-word character no rule searches for), and it never occurs in UTF-8
// text, so on output the escapes can be told from ampersands of the source.
constexpr char kEscapeMark = '\xFF';
constexpr std::string_view kEscapedLess =
    "\xFF"
    "lt";
constexpr std::string_view kEscapedGreater =
    "\xFF"
    "gt";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD, for a byte that is never UTF-8

// What a byte of the line is to steps 1 to 7.
enum RuleClass : std::uint8_t {
    kPlain,
    kContinuation,  // continues a UTF-8 character: counted, as positions count characters
    kEscaped,       // <, > and the placeholder's byte
    kQuote,
    kSlash,
    kBraceOpen,
    kBraceClose,
    kStar,  // of "(*" and "*)"
};

constexpr std::array<std::uint8_t, 256> MakeRuleClasses() {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0x80; c < 0xC0; ++c)
        table[c] = kContinuation;
    table['<'] = table['>'] = table[0xFF] = kEscaped;
    table['\''] = kQuote;
    table['/'] = kSlash;
    table['{'] = kBraceOpen;
    table['}'] = kBraceClose;
    table['*'] = kStar;
    return table;
}
constexpr std::array<std::uint8_t, 256> kRuleClass = MakeRuleClasses();

constexpr std::array<bool, 256> MakeWordChars() {
    std::array<bool, 256> table{};
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = true;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = true;
    table['.'] = table['_'] = table['{'] = table['}'] = true;
    return table;
}
constexpr std::array<bool, 256> kWordChar = MakeWordChars();

#if defined(BYTE_SCAN_16)
// The word characters among the sixteen bytes at p, as kWordChar has them.
unsigned WordCharMask16(const char* p) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i folded = _mm_or_si128(chunk, _mm_set1_epi8(0x20));  // A-Z to a-z, no other byte to a letter
    const __m128i letter =
        _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)));
    const __m128i digit =
        _mm_and_si128(_mm_cmpgt_epi8(chunk, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(chunk, _mm_set1_epi8('9' + 1)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(letter, digit))) | BytesMask16<'.', '_', '{', '}'>(p);
}
#endif

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

bool IsWordChar(char c) { return kWordChar[Byte(c)]; }

bool IsLetterOrStop(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// The bytes of s that continue a UTF-8 character, eight at a time.
std::size_t ContinuationBytes(std::string_view s) {
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    std::size_t count = 0, i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t x;
        std::memcpy(&x, s.data() + i, 8);
        count += static_cast<std::size_t>(std::popcount(x & ~(x << 1) & kHigh));  // 10xxxxxx
    }
    for (; i < s.size(); ++i)
        count += (Byte(s[i]) & 0xC0) == 0x80;
    return count;
}

bool WholeAt(std::string_view s, std::size_t pos, std::size_t len) {
    const bool startFree = pos == 0 || !IsWordChar(s[pos - 1]);
    const bool endFree = pos + len >= s.size() || !IsWordChar(s[pos + len]);
    return startFree && endFree;
}

bool EqualsLowered(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Lower(text[i]) != lowerWord[i])
            return false;
    return true;
}

// A set of table words, one bit each.
using WordSet = std::array<std::uint64_t, (ReservedWords.size() + 63) / 64>;

void SetBit(WordSet& set, std::size_t w) { set[w / 64] |= std::uint64_t{1} << (w % 64); }
bool TestBit(const WordSet& set, std::size_t w) { return (set[w / 64] >> (w % 64)) & 1; }

// For each word, the words it ends with (itself included).
constexpr std::array<WordSet, ReservedWords.size()> kEndings = [] {
    std::array<WordSet, ReservedWords.size()> sets{};
    for (std::size_t w = 0; w < ReservedWords.size(); ++w)
        for (std::size_t other = 0; other < ReservedWords.size(); ++other)
            if (ReservedWords[w].ends_with(ReservedWords[other]))
                sets[w][other / 64] |= std::uint64_t{1} << (other % 64);
    return sets;
}();

// For each word, the words that occur in it elsewhere than as the whole of
// it (at its start, inside or at its end).
constexpr std::array<WordSet, ReservedWords.size()> kWithin = [] {
    std::array<WordSet, ReservedWords.size()> sets{};
    for (std::size_t w = 0; w < ReservedWords.size(); ++w)
        for (std::size_t other = 0; other < ReservedWords.size(); ++other)
            if (other != w && ReservedWords[w].find(ReservedWords[other]) != std::string_view::npos)
                sets[w][other / 64] |= std::uint64_t{1} << (other % 64);
    return sets;
}();

// A flag for every position of S and the one behind it.
class PositionFlags {
public:
    void Reset(std::size_t size) { words_.assign(size / 64 + 1, 0); }
    void Set(std::size_t pos) { words_[pos / 64] |= std::uint64_t{1} << (pos % 64); }
    bool Test(std::size_t pos) const { return (words_[pos / 64] >> (pos % 64)) & 1; }

    std::size_t Count() const {
        std::size_t count = 0;
        for (const std::uint64_t word : words_)
            count += static_cast<std::size_t>(std::popcount(word));
        return count;
    }

    // How many flags are set from the start up to and including pos.
    std::size_t CountThrough(std::size_t pos) const {
        std::size_t count = 0;
        for (std::size_t w = 0; w < pos / 64; ++w)
            count += static_cast<std::size_t>(std::popcount(words_[w]));
        const std::uint64_t last = words_[pos / 64] << (63 - pos % 64);
        return count + static_cast<std::size_t>(std::popcount(last));
    }

    const std::vector<std::uint64_t>& Words() const { return words_; }

private:
    std::vector<std::uint64_t> words_;
};

// Takes what the page text would be given, to tell its size beforehand.
struct ByteCount {
    std::size_t size = 0;
    void append(std::string_view text) { size += text.size(); }
};

template <class Out>
void AppendLineNumber(Out& out, std::int64_t index) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, index);
    const auto length = static_cast<std::size_t>(result.ptr - digits);
    out.append(std::string_view(digits, length));
    if (length < 6)
        out.append(std::string_view("      ", 6 - length));
}

// Appends text as it goes into the page: « and » become the red font tags,
// the escapes become "&lt;" and "&gt;", and the source's own "&" becomes
// "&amp;", so that the browser shows the source's characters as written.
template <class Out>
void AppendPageText(Out& out, std::string_view text) {
    std::size_t run = 0;
    for (std::size_t i = FindAnyOf<'&', 0xFF, 0xC2>(text, 0); i < text.size();
         i = FindAnyOf<'&', 0xFF, 0xC2>(text, i)) {
        out.append(text.substr(run, i - run));
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '&') {
            out.append("&amp;");
            i += 1;
        } else if (text[i] == kEscapeMark) {
            out.append(next == 'l' ? "&lt;" : "&gt;");
            i += kEscapedLess.size();
        } else if (next == '\xAB' || next == '\xBB') {
            out.append(next == '\xAB' ? kRedOpen : kRedClose);
            i += 2;
        } else {
            out.append(text.substr(i, 1));
            i += 1;
        }
        run = i;
    }
    out.append(text.substr(run));
}

// Room for size bytes in out and an eighth more for what follows, taken at
// once: grown by doubling, a long line would take up to three times its size
// at the moment the page moves.
void ReserveForLongLine(std::string& out, std::size_t size) {
    if (size <= out.capacity())
        return;
    std::string larger;
    larger.reserve(size + size / 8);
    larger.append(out);
    out.swap(larger);
}

}  // namespace

// Short lines lately converted, by a hash of their bytes and the state they
// start in, one per slot (a line takes the slot of an earlier one with the
// same hash): their bytes, their markup (without the line number) and the
// state they leave. The bytes and markup are only written where a slot is
// used, so that a highlighter costs little to make.
class RecentLines {
public:
    static constexpr std::size_t kTextMax = 64, kMarkupMax = 190;

    RecentLines() : texts_(new char[kSlots * kTextMax]), markups_(new char[kSlots * kMarkupMax]) {}

    // The slot of a line short enough to keep, else kNoSlot.
    std::size_t SlotOf(std::string_view line, const CommentState& state) const {
        if (line.size() > kTextMax)
            return kNoSlot;
        std::uint64_t hash = 0x9E3779B97F4A7C15u ^ (line.size() << 2 | Bits(state));
        std::size_t at = 0;
        for (; at + 8 <= line.size(); at += 8)
            hash = Mix(hash, Load(line.data() + at, 8));
        if (at < line.size())
            hash = Mix(hash, Load(line.data() + at, line.size() - at));
        return (hash >> 40) & (kSlots - 1);
    }

    // Whether the slot holds line, started in state; then appends its markup
    // to out and sets state to what it left.
    bool Recall(std::size_t slot, std::string_view line, CommentState& state, std::string& out) const {
        const Meta& meta = meta_[slot];
        if (meta.stateBits != Bits(state) || meta.textSize != line.size() ||
            std::memcmp(texts_.get() + slot * kTextMax, line.data(), line.size()) != 0)
            return false;
        out.append(markups_.get() + slot * kMarkupMax, meta.markupSize);
        state = meta.after;
        return true;
    }

    void Keep(std::size_t slot, std::string_view line, const CommentState& before, const CommentState& after,
              std::string_view markup) {
        Meta& meta = meta_[slot];
        if (markup.size() > kMarkupMax) {
            meta.stateBits = kEmpty;
            return;
        }
        meta = {Bits(before), static_cast<std::uint8_t>(line.size()), static_cast<std::uint8_t>(markup.size()), after};
        std::memcpy(texts_.get() + slot * kTextMax, line.data(), line.size());
        std::memcpy(markups_.get() + slot * kMarkupMax, markup.data(), markup.size());
    }

    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

private:
    static constexpr std::size_t kSlots = 1024;
    static constexpr std::uint8_t kEmpty = 0xFF;

    struct Meta {
        std::uint8_t stateBits = kEmpty;
        std::uint8_t textSize = 0, markupSize = 0;
        CommentState after;
    };

    static std::uint8_t Bits(const CommentState& state) {
        return static_cast<std::uint8_t>(state.FInComment | state.FCommentOpen << 1);
    }
    static std::uint64_t Load(const char* p, std::size_t size) {
        std::uint64_t value = 0;
        std::memcpy(&value, p, size);
        return value;
    }
    static std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
        hash = (hash ^ word) * 0xBF58476D1CE4E5B9u;
        return hash ^ (hash >> 31);
    }

    std::array<Meta, kSlots> meta_{};
    std::unique_ptr<char[]> texts_, markups_;
};

// The steps of the rules, one function each; see the top of the file.
class LineHighlighter::Work {
public:
    Work() { lastBoldEnd_.fill(kNone); }

    void AppendMarkup(std::string_view line, std::int64_t index, bool numbering, CommentState& state,
                      std::string& out) {
        if (numbering)
            AppendLineNumber(out, index);
        // 0. A line starts outside a comment unless one is still open.
        if (!state.FCommentOpen)
            state.FInComment = false;
        // A line's markup depends on its bytes and the state it starts in
        // alone, and half the lines of real sources repeat one not long
        // before ("end;", "begin", blank lines): those are copied.
        const std::size_t slot = recentLines_.SlotOf(line, state);
        if (slot != RecentLines::kNoSlot && recentLines_.Recall(slot, line, state, out))
            return;
        const CommentState before = state;
        const std::size_t start = out.size();
        const std::string_view s = MarkComments(line);
        UpdateCommentState(state);
        EmboldenReservedWords(s, state);
        AppendResult(s, out);
        if (slot != RecentLines::kNoSlot)
            recentLines_.Keep(slot, line, before, state, std::string_view(out).substr(start));
    }

private:
    // What steps 1 to 7 find on the line, in the units the rules compare.
    struct Facts {
        std::size_t firstQuote = 0, secondQuote = 0;  // 1-based character positions, 0 when absent
        std::size_t commentStart = kNone;             // the byte where the first "//" starts
        std::size_t commentPos = 0;                   // its character position, 0 when absent
        std::size_t escapes = 0;                      // < and > so far, three characters each
        std::size_t continuations = 0;                // bytes so far that continue a character
        std::size_t replaced = 0;                     // bytes that became U+FFFD
        std::size_t braces = 0, braceTags = 0;
        std::size_t lastBrace = 0;  // character position of the last "{" before step 4's tags
        std::size_t doneQuote = 0;  // the first apostrophe's position as step 4 counts it, 0 when absent
        bool firstBraceDirective = false, directive = false, braceClose = false;
        bool parenStarOpen = false, parenStarClose = false;
        std::size_t split = 0;  // in S, behind the last "*)" tag
    };

    // Steps 1 to 7 in one pass. Returns S: the line itself when no step
    // changed it, else the copy made from the first change on.
    std::string_view MarkComments(std::string_view line) {
        line_ = line;
        if (line.size() >= kLongLine) {
            // S gets its whole size at once: grown step by step it would
            // take up to three times that at its peak.
            measuring_ = true;
            Pass();
            measuring_ = false;
            // Nothing to write: the facts are those a second pass would find.
            if (!building_)
                return line;
            if (measured_ > s_.capacity()) {
                std::string().swap(s_);
                s_.reserve(measured_);
            }
        }
        Pass();
        return building_ ? std::string_view(s_) : line;
    }

    void Pass() {
        facts_ = Facts{};
        building_ = false;
        copied_ = 0;
#if defined(BYTE_SCAN_16)
        // Sixteen bytes at a time: most hold nothing the rules react to.
        auto ruleBytes = [](const char* p) {
            return BytesMask16<'<', '>', 0xFF, '\'', '/', '{', '}', '*'>(p) | ContinuationMask16(p) << 16;
        };
        std::size_t continuations = 0;
        ForEachMask16(line_, 0, ruleBytes, [&](std::size_t offset, unsigned found) {
            const unsigned continuing = found >> 16;
            for (unsigned rules = found & 0xFFFF; rules; rules &= rules - 1) {
                const auto k = static_cast<unsigned>(std::countr_zero(rules));
                facts_.continuations = continuations;
                if (continuing)
                    facts_.continuations += static_cast<std::size_t>(std::popcount(continuing & ((1u << k) - 1)));
                Step(offset + k);
            }
            if (continuing)
                continuations += static_cast<std::size_t>(std::popcount(continuing));
            return true;
        });
        facts_.continuations = continuations;
#else
        for (std::size_t i = 0; i < line_.size(); ++i) {
            const std::uint8_t cls = kRuleClass[Byte(line_[i])];
            if (cls == kContinuation)
                ++facts_.continuations;
            else if (cls != kPlain)
                Step(i);
        }
#endif
        if (facts_.commentStart != kNone)
            Insert(line_.size(), kNavyClose);
        if (building_)
            CopyUpTo(line_.size());
    }

    // The step that reacts to the line's byte i.
    void Step(std::size_t i) {
        switch (kRuleClass[Byte(line_[i])]) {
            case kEscaped:
                Escape(i);
                break;
            case kQuote:
                NoteQuote(i);
                break;
            case kSlash:
                MarkLineComment(i);
                break;
            case kBraceOpen:
                MarkBraceOpening(i);
                break;
            case kBraceClose:
                MarkBraceClosing(i);
                break;
            case kStar:
                MarkParenStarOpening(i);
                MarkParenStarClosing(i);
                break;
            default:
                break;
        }
    }

    char At(std::size_t i) const { return i < line_.size() ? line_[i] : '\0'; }

    // Character positions (1-based) of the line's byte i in the markup after
    // step 1, and after step 3 (before step 4 inserts anything).
    std::size_t EscapedPosition(std::size_t i) const { return i + 1 + 2 * facts_.escapes - facts_.continuations; }
    std::size_t CommentedPosition(std::size_t i) const {
        return EscapedPosition(i) + (facts_.commentStart != kNone && i >= facts_.commentStart ? kNavyOpen.size() : 0);
    }

    // S gets the line's bytes before i, from where it stands.
    void CopyUpTo(std::size_t i) {
        if (!building_) {
            s_.clear();
            measured_ = 0;
            building_ = true;
        }
        Put(line_.substr(copied_, i - copied_));
        copied_ = i;
    }
    void Insert(std::size_t i, std::string_view text) {
        CopyUpTo(i);
        Put(text);
    }
    void Put(std::string_view text) {
        if (measuring_)
            measured_ += text.size();
        else
            s_.append(text);
    }
    std::size_t Written() const { return measuring_ ? measured_ : s_.size(); }
    void Replace(std::size_t i, std::string_view text) {
        Insert(i, text);
        copied_ = i + 1;
    }

    // 1. < and > become &lt and &gt (the semicolons come on output).
    void Escape(std::size_t i) {
        if (line_[i] == kEscapeMark) {
            Replace(i, kReplacement);
            ++facts_.replaced;
            return;
        }
        Replace(i, line_[i] == '<' ? kEscapedLess : kEscapedGreater);
        ++facts_.escapes;
    }

    // 2. The first two apostrophes.
    void NoteQuote(std::size_t i) {
        if (facts_.firstQuote == 0) {
            facts_.firstQuote = EscapedPosition(i);
            facts_.doneQuote = CommentedPosition(i) + facts_.braceTags * kNavyOpen.size();
        } else if (facts_.secondQuote == 0) {
            facts_.secondQuote = EscapedPosition(i);
        }
    }

    // 3. Navy from the first "//" to the end of the line (closed at the end).
    void MarkLineComment(std::size_t i) {
        if (facts_.commentStart != kNone || At(i + 1) != '/')
            return;
        facts_.commentPos = EscapedPosition(i);
        facts_.commentStart = i;
        Insert(i, kNavyOpen);
    }

    // 4. A "{" gets the tag unless the quote test fails: it stands directly
    // behind the done part's first apostrophe (b counting from the character
    // behind the previous "{", the apostrophe from the start of the done
    // part, as the rules have it), or directly before an apostrophe.
    void MarkBraceOpening(std::size_t i) {
        const char next = At(i + 1);
        if (facts_.braces++ == 0)
            facts_.firstBraceDirective = next == '$';
        if (next == '$')
            facts_.directive = true;
        const std::size_t position = CommentedPosition(i);
        const std::size_t b = position - facts_.lastBrace;
        facts_.lastBrace = position;
        if ((facts_.doneQuote == b - 1 && b != 1) || next == '\'')
            return;
        Insert(i, kNavyOpen);
        ++facts_.braceTags;
    }

    // 5. A "}" gets the closing tag behind it unless an apostrophe follows.
    void MarkBraceClosing(std::size_t i) {
        facts_.braceClose = true;
        if (At(i + 1) != '\'')
            Insert(i + 1, kNavyClose);
    }

    // 6. Every "(*" gets the tag (looked at from its star, which is rarer
    // than a parenthesis).
    void MarkParenStarOpening(std::size_t star) {
        if (star == 0 || line_[star - 1] != '(')
            return;
        facts_.parenStarOpen = true;
        Insert(star - 1, kNavyOpen);
    }

    // 7. Every "*)" gets the closing tag; the split point goes behind the last.
    void MarkParenStarClosing(std::size_t star) {
        if (At(star + 1) != ')')
            return;
        facts_.parenStarClose = true;
        Insert(star + 2, kNavyClose);
        facts_.split = Written();
    }

    // The comment flags as steps 3 to 7 leave them, in step order.
    void UpdateCommentState(CommentState& state) const {
        const Facts& f = facts_;
        if (f.commentStart != kNone)
            state.FInComment = true;
        if (f.braces) {
            if (f.firstBraceDirective)
                state.FCommentOpen = false;
            else
                state.FInComment = state.FCommentOpen = true;
        }
        if (f.braceClose)
            state.FCommentOpen = false;
        if (f.directive)
            state.FInComment = false;
        if (f.parenStarOpen)
            state.FInComment = state.FCommentOpen = true;
        if (f.parenStarClose)
            state.FCommentOpen = false;
    }

    // 8. Reserved words, in table order. Only some words need looking at:
    // those with a whole occurrence (the identifiers tell), and those a
    // closing tag can follow ("W</" moves the split point). A word that only
    // occurs inside longer identifiers changes nothing but FInComment, and
    // that only matters where the quote or comment tests rewrite it: there
    // the value a word needs is worked out from the words before it.
    void EmboldenReservedWords(std::string_view s, CommentState& state) {
        bolds_ = 0;
        const Facts& f = facts_;
        const bool rewrites = (f.firstQuote && f.secondQuote) || f.commentPos;
        // Inside a comment, with no quotes or line comment that could end it
        // for a word, every word is skipped: no need to look for any.
        if (state.FInComment && !rewrites)
            return;
        FindWholeWords(s);
        // The "</i>" that closes the line comment: the only closing tag in S
        // that a word can stand directly in front of.
        commentClose_ = f.commentPos ? s.size() - kNavyClose.size() : kNone;
        size_ = s.size();
        possibleKnown_ = false;
        pending_ = wholeFound_;
        if (commentClose_ != kNone)
            AddWordsEndingAt(s, commentClose_);
        std::size_t settled = 0;  // FInComment is the value the words before this leave
        for (std::size_t w = NextPending(0); w < ReservedWords.size(); w = NextPending(w + 1)) {
            const std::size_t first = FirstOccurrence(s, w);
            if (first == std::string_view::npos)
                continue;
            if (rewrites)
                state.FInComment = ValueAfter(s, w, first, settled, state.FInComment);
            settled = w + 1;
            if (state.FInComment)
                continue;
            if (WholeAt(s, first, ReservedWords[w].size()))
                Embolden(w, first);
            EmboldenFurther(s, w);
        }
        if (rewrites)
            state.FInComment = ValueBefore(s, ReservedWords.size(), settled, state.FInComment);
        for (std::size_t half = 0; half < emboldened_.size(); ++half) {
            for (std::uint64_t bits = emboldened_[half]; bits; bits &= bits - 1)
                lastBoldEnd_[half * 64 + static_cast<std::size_t>(std::countr_zero(bits))] = kNone;
            emboldened_[half] = 0;
        }
    }

    // The words that S holds as whole identifiers, and the last place of each.
    // On a long line, where a search costs, the identifiers tell more (see
    // OnlyWhole): they are listed as well.
    void FindWholeWords(std::string_view s) {
        wholeFound_ = {};
        firstIdentifier_ = kNone;
        listing_ = s.size() >= kListingFrom && s.size() <= UINT32_MAX;
        if (!listing_) {
            ScanIdentifiers(s, [&](std::size_t start, std::size_t end) { NoteIdentifier(s, start, end); });
            return;
        }
        withinWords_ = {};
        longestOther_ = 0;
        wholes_.clear();
        // Room for as many as an identifier every four bytes at once: grown
        // step by step, the list would move several times over fresh memory.
        wholes_.reserve(s.size() / 4);
        ScanIdentifiers(s, [&](std::size_t start, std::size_t end) {
            const int w = NoteIdentifier(s, start, end);
            if (w == kNoReservedWord) {
                longestOther_ = std::max(longestOther_, end - start);
                return;
            }
            const auto word = static_cast<std::size_t>(w);
            for (std::size_t half = 0; half < withinWords_.size(); ++half)
                withinWords_[half] |= kWithin[word][half];
            const auto entry = static_cast<std::uint32_t>(wholes_.size());
            if (firstWhole_[word] == start)
                firstEntry_[word] = entry;
            else
                wholes_[lastEntry_[word]].next = entry;
            lastEntry_[word] = entry;
            wholes_.push_back({static_cast<std::uint32_t>(start), kNoEntry});
        });
    }

    // The word the identifier from start to end is, noted; or kNoReservedWord.
    int NoteIdentifier(std::string_view s, std::size_t start, std::size_t end) {
        if (firstIdentifier_ == kNone)
            firstIdentifier_ = start;
        if (end - start < 2 || end - start > 14)
            return kNoReservedWord;  // no word is shorter or longer
        const int w = ReservedWordIndex(s.substr(start, end - start));
        if (w == kNoReservedWord)
            return w;
        if (!TestBit(wholeFound_, static_cast<std::size_t>(w)))
            firstWhole_[static_cast<std::size_t>(w)] = start;
        SetBit(wholeFound_, static_cast<std::size_t>(w));
        lastWhole_[static_cast<std::size_t>(w)] = start;
        return w;
    }

    // Calls identifier(start, end) for each identifier of S in turn.
    template <class Identifier>
    static void ScanIdentifiers(std::string_view s, Identifier&& identifier) {
        std::size_t start = kNone;  // of the identifier the scan is in
#if defined(BYTE_SCAN_16)
        unsigned before = 0;  // 1 when the byte before the piece is a word character
        ForEachMask16(s, 0, WordCharMask16, [&](std::size_t offset, unsigned word) {
            for (unsigned edges = (word ^ (word << 1 | before)) & 0xFFFF; edges; edges &= edges - 1) {
                const auto k = static_cast<unsigned>(std::countr_zero(edges));
                if (offset + k >= s.size())
                    break;
                if (word >> k & 1) {
                    start = offset + k;
                } else {
                    identifier(start, offset + k);
                    start = kNone;
                }
            }
            before = word >> 15 & 1;
            return true;
        });
#else
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (IsWordChar(s[i]) == (start != kNone))
                continue;
            if (start == kNone) {
                start = i;
            } else {
                identifier(start, i);
                start = kNone;
            }
        }
#endif
        if (start != kNone)
            identifier(start, s.size());
    }

    // Whether every occurrence of word w (a word S holds whole) is a whole
    // identifier: none is longer and holds it, as no other identifier is
    // longer than w and no word on the line holds w. Those are then the
    // places the identifiers gave, and no search is needed.
    bool OnlyWhole(std::size_t w) const { return KnownFromIdentifiers(w) && !TestBit(withinWords_, w); }

    // Whether the identifiers tell where word w occurs: no identifier but
    // words is longer than w, so that it occurs only as a word or in one.
    bool KnownFromIdentifiers(std::size_t w) const { return listing_ && longestOther_ <= ReservedWords[w].size(); }

    // Where word w first occurs, as KnownFromIdentifiers has it: the first
    // of its whole identifiers, or in the first of a word that holds it;
    // npos when neither is there.
    std::size_t FirstFromIdentifiers(std::size_t w) const {
        std::size_t first = TestBit(wholeFound_, w) ? firstWhole_[w] : std::string_view::npos;
        if (!TestBit(withinWords_, w))
            return first;
        for (std::size_t half = 0; half < wholeFound_.size(); ++half) {
            for (std::uint64_t bits = wholeFound_[half]; bits; bits &= bits - 1) {
                const std::size_t v = half * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                if (TestBit(kWithin[v], w))
                    first = std::min(first, firstWhole_[v] + ReservedWords[v].find(ReservedWords[w]));
            }
        }
        return first;
    }

    // Where word w first occurs in S. A word found as an identifier occurs
    // there at the latest, and there when it is the line's first identifier:
    // a word lies within an identifier.
    std::size_t FirstOccurrence(std::string_view s, std::size_t w) const {
        if (KnownFromIdentifiers(w))
            return FirstFromIdentifiers(w);
        if (!TestBit(wholeFound_, w))
            return FindFolded(s, ReservedWords[w], 0);
        if (firstWhole_[w] == firstIdentifier_)
            return firstWhole_[w];
        return FindFolded(s.substr(0, firstWhole_[w] + ReservedWords[w].size()), ReservedWords[w], 0);
    }

    // The words that S holds directly in front of position end: suffixes
    // of the letters (and full stops) there.
    void AddWordsEndingAt(std::string_view s, std::size_t end) {
        std::size_t letters = 0;
        while (letters < std::min<std::size_t>(end, 14) && IsLetterOrStop(s[end - letters - 1]))
            ++letters;
        for (std::size_t length = 2; length <= letters; ++length) {
            const int w = ReservedWordIndex(s.substr(end - length, length));
            if (w != kNoReservedWord)
                SetBit(pending_, static_cast<std::size_t>(w));
        }
    }

    std::size_t NextPending(std::size_t from) const {
        for (std::size_t half = from / 64; half < pending_.size(); ++half) {
            const std::uint64_t bits =
                from / 64 == half ? pending_[half] >> (from % 64) << (from % 64) : pending_[half];
            if (bits)
                return half * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        }
        return ReservedWords.size();
    }

    // 8.2 and 8.3: FInComment as word w, first occurring at S position pos,
    // leaves it. The tests rewrite the flag whole, except when the word
    // stands exactly at the comment position and no quotes count: then it
    // keeps what the words before left, the last of them from settled on.
    bool ValueAfter(std::string_view s, std::size_t w, std::size_t pos, std::size_t settled, bool settledValue) {
        const Facts& f = facts_;
        const bool quotes = f.firstQuote && f.secondQuote;
        const std::size_t h = MarkupPosition(s, pos, std::max(f.secondQuote, f.commentPos));
        bool value = quotes ? f.firstQuote < h && h < f.secondQuote : false;
        if (f.commentPos && h != f.commentPos)
            return h > f.commentPos;
        if (!quotes)
            value = ValueBefore(s, w, settled, settledValue);
        return value;
    }

    // FInComment as the words before word limit leave it: the last of them
    // that occurs decides; words before settled left settledValue. None of
    // the words between added a bold tag, so the tags S has now are those
    // the rules had when they looked at that word.
    bool ValueBefore(std::string_view s, std::size_t limit, std::size_t settled, bool settledValue) {
        // The first word is looked for at once: usually it is "on", which
        // every comment tag holds. Then the line's letters rule words out.
        const bool listing = listing_;
        for (std::size_t w = limit; w-- > settled;) {
            const bool known = listing && KnownFromIdentifiers(w);
            if (!known && w + 1 < limit && !TestBit(PossibleWords(s), w))
                continue;
            const std::size_t pos = known ? FirstFromIdentifiers(w) : FindFolded(s, ReservedWords[w], 0);
            if (pos != std::string_view::npos)
                return ValueAfter(s, w, pos, settled, settledValue);
        }
        return settledValue;
    }

    const WordSet& PossibleWords(std::string_view s) {
        if (!possibleKnown_) {
            possibleWords_ = WordsWithin(LetterSet(s));
            possibleKnown_ = true;
        }
        return possibleWords_;
    }

    // The character position (1-based) in the markup as the rules see it: S
    // plus the bold tags already inserted up to pos. Any value above limit
    // when it lies above limit: that is all the tests need to know.
    std::size_t MarkupPosition(std::string_view s, std::size_t pos, std::size_t limit) const {
        const bool ascii = facts_.continuations == 0 && facts_.replaced == 0;
        // A character takes at most four bytes, and bold tags only add.
        const std::size_t atLeast = ascii ? pos + 1 : pos / 4 + 1;
        if (atLeast > limit)
            return atLeast;
        std::size_t p = ascii ? atLeast : pos + 1 - ContinuationBytes(s.substr(0, pos));
        if (bolds_)
            p += kBoldOpen.size() * boldStarts_.CountThrough(pos) + kBoldClose.size() * boldEnds_.CountThrough(pos);
        return p;
    }

    void Embolden(std::size_t w, std::size_t pos) {
        if (bolds_++ == 0) {  // the flags are cleared for the first bold of a line only
            boldStarts_.Reset(size_);
            boldEnds_.Reset(size_);
        }
        const std::size_t end = pos + ReservedWords[w].size();
        boldStarts_.Set(pos);
        boldEnds_.Set(end);
        lastBoldEnd_[w] = lastBoldEnd_[w] == kNone ? end : std::max(lastBoldEnd_[w], end);
        SetBit(emboldened_, w);
        // The words this one ends with now stand before a "</".
        for (std::size_t half = 0; half < pending_.size(); ++half)
            pending_[half] |= kEndings[w][half];
    }

    // 8.6. The passes: the tail starts behind the last "word</" in the
    // markup, if any, else where the previous word left it; each whole
    // occurrence from there on is emboldened, up to the first that is not
    // whole. No whole one lies behind the word's last identifier.
    void EmboldenFurther(std::string_view s, std::size_t w) {
        const std::string_view word = ReservedWords[w];
        const std::size_t len = word.size();
        std::size_t closeAt = kNone;  // S position of that "</"
        std::size_t split = facts_.split;
        for (std::uint8_t other : WordsEndingWith(w)) {
            const std::size_t end = lastBoldEnd_[other];
            if (end != kNone && (closeAt == kNone || end > closeAt))
                closeAt = split = end;
        }
        if (commentClose_ != kNone && commentClose_ >= len && (closeAt == kNone || commentClose_ > closeAt) &&
            EqualsLowered(s.substr(commentClose_ - len, len), word) && !(bolds_ && boldEnds_.Test(commentClose_))) {
            split = commentClose_ + 4;  // behind "</i>"
        }
        if (TestBit(wholeFound_, w) && OnlyWhole(w)) {
            std::uint32_t e = firstEntry_[w];
            while (e != kNoEntry && wholes_[e].start < split)
                e = wholes_[e].next;
            if (e != kNoEntry) {
                // The first as any bold, the others as more of the same word.
                Embolden(w, wholes_[e].start);
                for (e = wholes_[e].next; e != kNoEntry; e = wholes_[e].next) {
                    boldStarts_.Set(wholes_[e].start);
                    boldEnds_.Set(wholes_[e].start + len);
                    ++bolds_;
                }
                split = lastWhole_[w] + len;
                lastBoldEnd_[w] = std::max(lastBoldEnd_[w], split);
            }
        } else if (TestBit(wholeFound_, w)) {
            const std::string_view upToLast = s.substr(0, lastWhole_[w] + len);
            for (std::size_t at = FindFolded(upToLast, word, split); at != std::string_view::npos;
                 at = FindFolded(upToLast, word, split)) {
                if (!WholeAt(s, at, len))
                    break;
                Embolden(w, at);
                split = at + len;
            }
        }
        facts_.split = split;
    }

    // 9 and 10. Line number, then the markup with bold tags (8), marks (9)
    // and the page's escapes.
    void AppendResult(std::string_view s, std::string& out) const {
        if (s.size() >= kLongLine) {
            // The tags go between words, never inside an escape or a marker,
            // so the text's size and theirs add up.
            ByteCount count;
            AppendPageText(count, s);
            if (bolds_)
                count.size += kBoldOpen.size() * boldStarts_.Count() + kBoldClose.size() * boldEnds_.Count();
            ReserveForLongLine(out, out.size() + count.size);
        }
        WriteResult(s, out);
    }

    void WriteResult(std::string_view s, std::string& out) const {
        if (bolds_ == 0) {
            AppendPageText(out, s);
            return;
        }
        const std::vector<std::uint64_t>& starts = boldStarts_.Words();
        const std::vector<std::uint64_t>& ends = boldEnds_.Words();
        // The text before the first byte the page writes otherwise goes as it is.
        const std::size_t special = FindAnyOf<'&', 0xFF, 0xC2>(s, 0);
        if (special == s.size()) {
            WriteTaggedText(s, out);
            return;
        }
        auto piece = [&](std::size_t from, std::size_t to) {
            if (to <= special)
                out.append(s.substr(from, to - from));
            else
                AppendPageText(out, s.substr(from, to - from));
        };
        std::size_t from = 0;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            for (std::uint64_t bits = starts[k] | ends[k]; bits; bits &= bits - 1) {
                const std::size_t at = k * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                piece(from, at);
                from = at;
                if (boldEnds_.Test(at))
                    out.append(kBoldClose);
                if (boldStarts_.Test(at))
                    out.append(kBoldOpen);
            }
        }
        piece(from, s.size());
    }

    // S as it is, with its bold tags, written in place: the page's size is
    // known, and a line dense with words has a tag every few bytes.
    void WriteTaggedText(std::string_view s, std::string& out) const {
        const std::vector<std::uint64_t>& starts = boldStarts_.Words();
        const std::vector<std::uint64_t>& ends = boldEnds_.Words();
        std::size_t at = out.size();
        out.resize(at + s.size() + kBoldOpen.size() * boldStarts_.Count() + kBoldClose.size() * boldEnds_.Count());
        char* const page = out.data();
        auto put = [&](const char* bytes, std::size_t size) {
#if defined(BYTE_SCAN_16)
            if (size < 16 && size > 0)
                CopyShort(page + at, bytes, size);
            else
#endif
                std::memcpy(page + at, bytes, size);
            at += size;
        };
        std::size_t from = 0;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            for (std::uint64_t bits = starts[k] | ends[k]; bits; bits &= bits - 1) {
                const std::size_t tag = k * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                put(s.data() + from, tag - from);
                from = tag;
                if (ends[k] >> (tag % 64) & 1)
                    put(kBoldClose.data(), kBoldClose.size());
                if (starts[k] >> (tag % 64) & 1)
                    put(kBoldOpen.data(), kBoldOpen.size());
            }
        }
        put(s.data() + from, s.size() - from);
    }

    // Steps 1 to 7.
    RecentLines recentLines_;
    std::string_view line_;
    std::string s_;
    bool building_ = false;   // s_ holds S so far
    bool measuring_ = false;  // a first pass that only counts the bytes S will have
    std::size_t measured_ = 0;
    std::size_t copied_ = 0;  // bytes of the line that are in s_
    Facts facts_;
    // Step 8.
    WordSet wholeFound_{};                                      // words S holds as whole identifiers
    WordSet pending_{};                                         // words to look at, in table order
    WordSet emboldened_{};                                      // words with a bold tag on this line
    std::size_t firstIdentifier_ = kNone;                       // S position of the line's first
    std::array<std::size_t, ReservedWords.size()> firstWhole_;  // per word in wholeFound_: S position
    std::array<std::size_t, ReservedWords.size()> lastWhole_;   // per word in wholeFound_: S position
    // The whole identifiers that are words, in order, each linked to the
    // next of its word; per word in wholeFound_, its first and last.
    struct Whole {
        std::uint32_t start, next;  // a line of 4 GB or more is not listed
    };
    static constexpr std::uint32_t kNoEntry = UINT32_MAX;
    std::vector<Whole> wholes_;
    std::array<std::uint32_t, ReservedWords.size()> firstEntry_, lastEntry_;
    bool listing_ = false;          // wholes_, withinWords_ and longestOther_ are kept
    WordSet withinWords_{};         // words that occur in the line's words elsewhere than as the whole
    std::size_t longestOther_ = 0;  // the longest identifier that is no word
    std::array<std::size_t, ReservedWords.size()> lastBoldEnd_;  // per word, kNone when none
    WordSet possibleWords_{};                                    // words whose letters the line has, once asked for
    bool possibleKnown_ = false;
    PositionFlags boldStarts_, boldEnds_;  // good while bolds_ is not 0
    std::size_t bolds_ = 0;
    std::size_t size_ = 0;  // of S
    std::size_t commentClose_ = kNone;
};

LineHighlighter::LineHighlighter() : work_(std::make_unique<Work>()) {}
LineHighlighter::~LineHighlighter() = default;
LineHighlighter::LineHighlighter(LineHighlighter&&) noexcept = default;
LineHighlighter& LineHighlighter::operator=(LineHighlighter&&) noexcept = default;

void LineHighlighter::AppendMarkup(std::string_view line, std::int64_t index, bool numbering, CommentState& state,
                                   std::string& out) {
    work_->AppendMarkup(line, index, numbering, state, out);
}

std::string HighlightLine(std::string_view line, std::int64_t index, bool numbering, CommentState& state) {
    LineHighlighter highlighter;
    std::string out;
    highlighter.AppendMarkup(line, index, numbering, state, out);
    return out;
}

}  // namespace veltrano
