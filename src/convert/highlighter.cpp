#include "convert/highlighter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <vector>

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
// occurrences and the same decisions. One scan finds every occurrence of every
// word, in order, into one list per word; each word then reads its list once.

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

// The escapes of < and > are written with a placeholder for their "&" while
// the rules run: the placeholder acts in every rule exactly as "&" does (a
// non-word character no rule searches for), and it never occurs in UTF-8
// text, so on output the escapes can be told from ampersands of the source.
constexpr char kEscapeMark = '\xFF';
constexpr std::string_view kEscapedLess = "\xFF" "lt";
constexpr std::string_view kEscapedGreater = "\xFF" "gt";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD, for a byte that is never UTF-8

// What a byte of the line is to steps 1 to 7.
enum RuleClass : std::uint8_t {
    kPlain,
    kContinuation, // continues a UTF-8 character: counted, as positions count characters
    kEscaped,      // <, > and the placeholder's byte
    kQuote,
    kSlash,
    kBraceOpen,
    kBraceClose,
    kParenOpen,
    kParenClose,
};

constexpr std::array<std::uint8_t, 256> MakeRuleClasses() {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0x80; c < 0xC0; ++c) table[c] = kContinuation;
    table['<'] = table['>'] = table[0xFF] = kEscaped;
    table['\''] = kQuote;
    table['/'] = kSlash;
    table['{'] = kBraceOpen;
    table['}'] = kBraceClose;
    table['('] = kParenOpen;
    table[')'] = kParenClose;
    return table;
}
constexpr std::array<std::uint8_t, 256> kRuleClass = MakeRuleClasses();

constexpr std::array<bool, 256> MakeWordChars() {
    std::array<bool, 256> table{};
    for (int c = 'a'; c <= 'z'; ++c) table[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
    for (int c = '0'; c <= '9'; ++c) table[c] = true;
    table['.'] = table['_'] = table['{'] = table['}'] = true;
    return table;
}
constexpr std::array<bool, 256> kWordChar = MakeWordChars();

// The bytes the page text writes otherwise than as they are: "&", the
// placeholder, and the first byte of « and ».
constexpr std::array<bool, 256> MakePageSpecials() {
    std::array<bool, 256> table{};
    table['&'] = table[0xFF] = table[0xC2] = true;
    return table;
}
constexpr std::array<bool, 256> kPageSpecial = MakePageSpecials();

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

bool IsWordChar(char c) { return kWordChar[Byte(c)]; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// The bytes of s that continue a UTF-8 character, eight at a time.
std::size_t ContinuationBytes(std::string_view s) {
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    std::size_t count = 0, i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t x;
        std::memcpy(&x, s.data() + i, 8);
        count += static_cast<std::size_t>(std::popcount(x & ~(x << 1) & kHigh)); // 10xxxxxx
    }
    for (; i < s.size(); ++i) count += (Byte(s[i]) & 0xC0) == 0x80;
    return count;
}

bool WholeAt(std::string_view s, std::size_t pos, std::size_t len) {
    const bool startFree = pos == 0 || !IsWordChar(s[pos - 1]);
    const bool endFree = pos + len >= s.size() || !IsWordChar(s[pos + len]);
    return startFree && endFree;
}

bool EqualsLowered(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Lower(text[i]) != lowerWord[i]) return false;
    return true;
}

// An automaton (Aho-Corasick) over the table finds every occurrence of every
// word in one pass, one step per byte. Its alphabet is a-z and '.', the only
// characters the words use, letters of either case alike; any other byte
// leads back to the start.
struct WordTables {
    static constexpr int kClasses = 28; // 0 for any other byte
    std::array<std::uint8_t, 256> byteClass{};
    std::vector<std::int16_t> next;      // state * kClasses + class
    // The same moves for the scan: the target state's row (state *
    // kClasses), and kFinds when words end there.
    static constexpr std::uint16_t kFinds = 0x8000;
    std::vector<std::uint16_t> moves;
    std::vector<std::uint16_t> outStart; // the words found on reaching a state: outWords[outStart[s]..outStart[s + 1])
    std::vector<std::uint8_t> outWords;
    // For each word, the words that end with it (itself included): a bold
    // closing tag behind any of them counts as "the word followed by </".
    std::array<std::vector<std::uint8_t>, ReservedWords.size()> endingWith;

    WordTables() {
        for (int c = 'a'; c <= 'z'; ++c) byteClass[c] = byteClass[c - 'a' + 'A'] = static_cast<std::uint8_t>(c - 'a' + 1);
        byteClass['.'] = 27;
        // The trie of the words, then its missing edges filled breadth first
        // from the state of the longest suffix that is in the trie.
        std::vector<std::vector<std::uint8_t>> ending(1);
        next.assign(kClasses, -1);
        for (std::size_t w = 0; w < ReservedWords.size(); ++w) {
            std::size_t state = 0;
            for (char c : ReservedWords[w]) {
                std::int16_t& child = next[state * kClasses + byteClass[Byte(c)]];
                if (child < 0) {
                    child = static_cast<std::int16_t>(ending.size());
                    ending.emplace_back();
                    next.resize(next.size() + kClasses, -1);
                }
                state = static_cast<std::size_t>(next[state * kClasses + byteClass[Byte(c)]]);
            }
            ending[state].push_back(static_cast<std::uint8_t>(w));
        }
        std::vector<std::int16_t> fail(ending.size(), 0);
        std::vector<std::size_t> queue;
        for (int c = 0; c < kClasses; ++c) {
            std::int16_t& child = next[c];
            if (child < 0) child = 0;
            else queue.push_back(static_cast<std::size_t>(child));
        }
        for (std::size_t q = 0; q < queue.size(); ++q) {
            const std::size_t state = queue[q];
            const auto& inherited = ending[static_cast<std::size_t>(fail[state])];
            ending[state].insert(ending[state].end(), inherited.begin(), inherited.end());
            for (int c = 0; c < kClasses; ++c) {
                std::int16_t& child = next[state * kClasses + c];
                const std::int16_t viaFail = next[static_cast<std::size_t>(fail[state]) * kClasses + c];
                if (child < 0) {
                    child = viaFail;
                } else {
                    fail[static_cast<std::size_t>(child)] = viaFail;
                    queue.push_back(static_cast<std::size_t>(child));
                }
            }
        }
        for (const auto& words : ending) {
            outStart.push_back(static_cast<std::uint16_t>(outWords.size()));
            outWords.insert(outWords.end(), words.begin(), words.end());
        }
        outStart.push_back(static_cast<std::uint16_t>(outWords.size()));
        for (std::int16_t target : next) {
            const auto to = static_cast<std::size_t>(target);
            moves.push_back(static_cast<std::uint16_t>(to * kClasses | (ending[to].empty() ? 0 : kFinds)));
        }
        for (std::size_t w = 0; w < ReservedWords.size(); ++w)
            for (std::size_t other = 0; other < ReservedWords.size(); ++other)
                if (ReservedWords[other].ends_with(ReservedWords[w]))
                    endingWith[w].push_back(static_cast<std::uint8_t>(other));
    }
};

const WordTables& Tables() {
    static const WordTables tables;
    return tables;
}

// A word's occurrences on a line, left to right, each with whether it is a
// whole word (told while the scan has its neighbours at hand, so that the
// passes need not read the line again). Each is kept as its distance from
// the one before, seven bits to a byte: a long line full of words takes
// about a byte per occurrence.
class Occurrences {
public:
    struct Occurrence {
        std::size_t pos = kNone; // kNone behind the last
        bool whole = false;
    };

    void Clear() {
        bytes_.clear();
        last_ = 0;
    }

    void Add(std::size_t pos, bool whole) {
        std::size_t value = (pos - last_) << 1 | whole;
        last_ = pos;
        for (; value >= 0x80; value >>= 7) bytes_.push_back(static_cast<std::uint8_t>(value | 0x80));
        bytes_.push_back(static_cast<std::uint8_t>(value));
    }

    class Reader {
    public:
        explicit Reader(const Occurrences& list) : p_(list.bytes_.data()), end_(p_ + list.bytes_.size()) {}

        Occurrence Next() {
            if (p_ == end_) return {};
            std::size_t value = 0;
            for (int shift = 0;; shift += 7) {
                const std::uint8_t b = *p_++;
                value |= static_cast<std::size_t>(b & 0x7F) << shift;
                if (!(b & 0x80)) break;
            }
            pos_ += value >> 1;
            return {pos_, (value & 1) != 0};
        }

    private:
        const std::uint8_t* p_;
        const std::uint8_t* end_;
        std::size_t pos_ = 0;
    };

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t last_ = 0;
};

// A flag for every position of S and the one behind it.
class PositionFlags {
public:
    void Reset(std::size_t size) { words_.assign(size / 64 + 1, 0); }
    void Set(std::size_t pos) { words_[pos / 64] |= std::uint64_t{1} << (pos % 64); }
    bool Test(std::size_t pos) const { return (words_[pos / 64] >> (pos % 64)) & 1; }

    // How many flags are set from the start up to and including pos.
    std::size_t CountThrough(std::size_t pos) const {
        std::size_t count = 0;
        for (std::size_t w = 0; w < pos / 64; ++w) count += static_cast<std::size_t>(std::popcount(words_[w]));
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
    if (length < 6) out.append(std::string_view("      ", 6 - length));
}

// Appends text as it goes into the page: « and » become the red font tags,
// the escapes become "&lt;" and "&gt;", and the source's own "&" becomes
// "&amp;", so that the browser shows the source's characters as written.
template <class Out>
void AppendPageText(Out& out, std::string_view text) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (!kPageSpecial[Byte(text[i])]) {
            ++i;
            continue;
        }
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
    if (size <= out.capacity()) return;
    std::string larger;
    larger.reserve(size + size / 8);
    larger.append(out);
    out.swap(larger);
}

}  // namespace

// The steps of the rules, one function each; see the top of the file.
class LineHighlighter::Work {
public:
    Work() {
        Tables();
        lastBoldEnd_.fill(kNone);
    }

    void AppendMarkup(std::string_view line, std::int64_t index, bool numbering, CommentState& state,
                      std::string& out) {
        // 0. A line starts outside a comment unless one is still open.
        if (!state.FCommentOpen) state.FInComment = false;
        const std::string_view s = MarkComments(line);
        UpdateCommentState(state);
        EmboldenReservedWords(s, state);
        AppendResult(s, index, numbering, out);
    }

private:
    // What steps 1 to 7 find on the line, in the units the rules compare.
    struct Facts {
        std::size_t firstQuote = 0, secondQuote = 0; // 1-based character positions, 0 when absent
        std::size_t commentStart = kNone;            // the byte where the first "//" starts
        std::size_t commentPos = 0;                  // its character position, 0 when absent
        std::size_t escapes = 0;                     // < and > so far, three characters each
        std::size_t continuations = 0;               // bytes so far that continue a character
        std::size_t replaced = 0;                    // bytes that became U+FFFD
        std::size_t braces = 0, braceTags = 0;
        std::size_t lastBrace = 0; // character position of the last "{" before step 4's tags
        std::size_t doneQuote = 0; // the first apostrophe's position as step 4 counts it, 0 when absent
        bool firstBraceDirective = false, directive = false, braceClose = false;
        bool parenStarOpen = false, parenStarClose = false;
        std::size_t split = 0; // in S, behind the last "*)" tag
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
            if (building_ && measured_ > s_.capacity()) {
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
        for (std::size_t i = 0; i < line_.size(); ++i) {
            const std::uint8_t cls = kRuleClass[Byte(line_[i])];
            if (cls == kPlain) continue;
            switch (cls) {
            case kContinuation: ++facts_.continuations; break;
            case kEscaped: Escape(i); break;
            case kQuote: NoteQuote(i); break;
            case kSlash: MarkLineComment(i); break;
            case kBraceOpen: MarkBraceOpening(i); break;
            case kBraceClose: MarkBraceClosing(i); break;
            case kParenOpen: MarkParenStarOpening(i); break;
            case kParenClose: MarkParenStarClosing(i); break;
            }
        }
        if (facts_.commentStart != kNone) Insert(line_.size(), kNavyClose);
        if (building_) CopyUpTo(line_.size());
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
        if (measuring_) measured_ += text.size();
        else s_.append(text);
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
        if (facts_.commentStart != kNone || At(i + 1) != '/') return;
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
        if (facts_.braces++ == 0) facts_.firstBraceDirective = next == '$';
        if (next == '$') facts_.directive = true;
        const std::size_t position = CommentedPosition(i);
        const std::size_t b = position - facts_.lastBrace;
        facts_.lastBrace = position;
        if ((facts_.doneQuote == b - 1 && b != 1) || next == '\'') return;
        Insert(i, kNavyOpen);
        ++facts_.braceTags;
    }

    // 5. A "}" gets the closing tag behind it unless an apostrophe follows.
    void MarkBraceClosing(std::size_t i) {
        facts_.braceClose = true;
        if (At(i + 1) != '\'') Insert(i + 1, kNavyClose);
    }

    // 6. Every "(*" gets the tag.
    void MarkParenStarOpening(std::size_t i) {
        if (At(i + 1) != '*') return;
        facts_.parenStarOpen = true;
        Insert(i, kNavyOpen);
    }

    // 7. Every "*)" gets the closing tag; the split point goes behind the last.
    void MarkParenStarClosing(std::size_t i) {
        if (i == 0 || line_[i - 1] != '*') return;
        facts_.parenStarClose = true;
        Insert(i + 1, kNavyClose);
        facts_.split = Written();
    }

    // The comment flags as steps 3 to 7 leave them, in step order.
    void UpdateCommentState(CommentState& state) const {
        const Facts& f = facts_;
        if (f.commentStart != kNone) state.FInComment = true;
        if (f.braces) {
            if (f.firstBraceDirective) state.FCommentOpen = false;
            else state.FInComment = state.FCommentOpen = true;
        }
        if (f.braceClose) state.FCommentOpen = false;
        if (f.directive) state.FInComment = false;
        if (f.parenStarOpen) state.FInComment = state.FCommentOpen = true;
        if (f.parenStarClose) state.FCommentOpen = false;
    }

    // 8. Reserved words, in table order, each from its own list.
    void EmboldenReservedWords(std::string_view s, CommentState& state) {
        bolds_ = 0;
        // Inside a comment, with no quotes or line comment that could end it
        // for a word, every word is skipped: no need to look for any.
        if (state.FInComment && !(facts_.firstQuote && facts_.secondQuote) && !facts_.commentPos) return;
        FindOccurrences(s);
        // The "</i>" that closes the line comment: the only closing tag in S
        // that a word can stand directly in front of.
        commentClose_ = facts_.commentPos ? s.size() - kNavyClose.size() : kNone;
        size_ = s.size();
        for (std::size_t half = 0; half < found_.size(); ++half) {
            for (std::uint64_t bits = found_[half]; bits; bits &= bits - 1) {
                const std::size_t w = half * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                EmboldenWord(s, w, state);
            }
        }
        for (std::size_t half = 0; half < found_.size(); ++half) {
            for (std::uint64_t bits = found_[half]; bits; bits &= bits - 1) {
                const std::size_t w = half * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                occurrences_[w].Clear();
                lastBoldEnd_[w] = kNone;
            }
        }
    }

    // Every occurrence of every word in S, into the words' lists.
    void FindOccurrences(std::string_view s) {
        const WordTables& tables = Tables();
        const std::uint16_t* const moves = tables.moves.data();
        const std::uint8_t* const byteClass = tables.byteClass.data();
        found_ = {};
        std::size_t row = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const std::uint16_t move = moves[row + byteClass[Byte(s[i])]];
            row = move & ~WordTables::kFinds;
            if (move & WordTables::kFinds) AddOccurrences(s, i, row / WordTables::kClasses);
        }
    }

    // The words that end at S position end, reaching state.
    void AddOccurrences(std::string_view s, std::size_t end, std::size_t state) {
        const WordTables& tables = Tables();
        for (std::size_t k = tables.outStart[state]; k < tables.outStart[state + 1]; ++k) {
            const std::size_t w = tables.outWords[k];
            const std::size_t len = ReservedWords[w].size();
            occurrences_[w].Add(end + 1 - len, WholeAt(s, end + 1 - len, len));
            found_[w / 64] |= std::uint64_t{1} << (w % 64);
        }
    }

    // 8.1 to 8.6 for one word.
    void EmboldenWord(std::string_view s, std::size_t w, CommentState& state) {
        Occurrences::Reader reader(occurrences_[w]);
        const Occurrences::Occurrence first = reader.Next();
        if (SkippedAsComment(s, first.pos, state)) return;
        if (first.whole) Embolden(w, first.pos);
        EmboldenFurther(s, w, first, reader);
    }

    // 8.2 to 8.4 for a word whose first occurrence is at S position pos.
    bool SkippedAsComment(std::string_view s, std::size_t pos, CommentState& state) const {
        const Facts& f = facts_;
        const bool quotes = f.firstQuote && f.secondQuote;
        if (quotes || f.commentPos) {
            const std::size_t h = MarkupPosition(s, pos, std::max(f.secondQuote, f.commentPos));
            if (quotes) state.FInComment = f.firstQuote < h && h < f.secondQuote;
            if (f.commentPos) {
                if (h < f.commentPos) state.FInComment = false;
                else if (h > f.commentPos) state.FInComment = true;
            }
        }
        return state.FInComment;
    }

    // The character position (1-based) in the markup as the rules see it: S
    // plus the bold tags already inserted up to pos. Any value above limit
    // when it lies above limit: that is all the tests need to know.
    std::size_t MarkupPosition(std::string_view s, std::size_t pos, std::size_t limit) const {
        const bool ascii = facts_.continuations == 0 && facts_.replaced == 0;
        // A character takes at most four bytes, and bold tags only add.
        const std::size_t atLeast = ascii ? pos + 1 : pos / 4 + 1;
        if (atLeast > limit) return atLeast;
        std::size_t p = ascii ? atLeast : pos + 1 - ContinuationBytes(s.substr(0, pos));
        if (bolds_)
            p += kBoldOpen.size() * boldStarts_.CountThrough(pos) + kBoldClose.size() * boldEnds_.CountThrough(pos);
        return p;
    }

    void Embolden(std::size_t w, std::size_t pos) {
        if (bolds_++ == 0) { // the flags are cleared for the first bold of a line only
            boldStarts_.Reset(size_);
            boldEnds_.Reset(size_);
        }
        const std::size_t end = pos + ReservedWords[w].size();
        boldStarts_.Set(pos);
        boldEnds_.Set(end);
        lastBoldEnd_[w] = lastBoldEnd_[w] == kNone ? end : std::max(lastBoldEnd_[w], end);
    }

    // 8.6. The passes: the tail starts behind the last "word</" in the
    // markup, if any, else where the previous word left it. at and reader
    // stand at the word's first occurrence.
    void EmboldenFurther(std::string_view s, std::size_t w, Occurrences::Occurrence at, Occurrences::Reader& reader) {
        const std::string_view word = ReservedWords[w];
        const std::size_t len = word.size();
        std::size_t closeAt = kNone; // S position of that "</"
        std::size_t split = facts_.split;
        for (std::uint8_t other : Tables().endingWith[w]) {
            const std::size_t end = lastBoldEnd_[other];
            if (end != kNone && (closeAt == kNone || end > closeAt)) closeAt = split = end;
        }
        if (commentClose_ != kNone && commentClose_ >= len && (closeAt == kNone || commentClose_ > closeAt) &&
            EqualsLowered(s.substr(commentClose_ - len, len), word) && !(bolds_ && boldEnds_.Test(commentClose_))) {
            split = commentClose_ + 4; // behind "</i>"
        }
        for (; at.pos != kNone; at = reader.Next()) {
            if (at.pos < split) continue;
            if (!at.whole) break;
            Embolden(w, at.pos);
            split = at.pos + len;
        }
        facts_.split = split;
    }

    // 9 and 10. Line number, then the markup with bold tags (8), marks (9)
    // and the page's escapes.
    void AppendResult(std::string_view s, std::int64_t index, bool numbering, std::string& out) const {
        if (s.size() >= kLongLine) {
            ByteCount count;
            WriteResult(s, index, numbering, count);
            ReserveForLongLine(out, out.size() + count.size);
        }
        WriteResult(s, index, numbering, out);
    }

    template <class Out>
    void WriteResult(std::string_view s, std::int64_t index, bool numbering, Out& out) const {
        if (numbering) AppendLineNumber(out, index);
        if (bolds_ == 0) {
            AppendPageText(out, s);
            return;
        }
        const std::vector<std::uint64_t>& starts = boldStarts_.Words();
        const std::vector<std::uint64_t>& ends = boldEnds_.Words();
        std::size_t from = 0;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            for (std::uint64_t bits = starts[k] | ends[k]; bits; bits &= bits - 1) {
                const std::size_t at = k * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                AppendPageText(out, s.substr(from, at - from));
                from = at;
                if (boldEnds_.Test(at)) out.append(kBoldClose);
                if (boldStarts_.Test(at)) out.append(kBoldOpen);
            }
        }
        AppendPageText(out, s.substr(from));
    }

    // Steps 1 to 7.
    std::string_view line_;
    std::string s_;
    bool building_ = false;  // s_ holds S so far
    bool measuring_ = false; // a first pass that only counts the bytes S will have
    std::size_t measured_ = 0;
    std::size_t copied_ = 0; // bytes of the line that are in s_
    Facts facts_;
    // Step 8.
    std::array<Occurrences, ReservedWords.size()> occurrences_;
    std::array<std::uint64_t, (ReservedWords.size() + 63) / 64> found_{}; // words with occurrences
    std::array<std::size_t, ReservedWords.size()> lastBoldEnd_;             // per word, kNone when none
    PositionFlags boldStarts_, boldEnds_; // good while bolds_ is not 0
    std::size_t bolds_ = 0;
    std::size_t size_ = 0; // of S
    std::size_t commentClose_ = kNone;
};

LineHighlighter::LineHighlighter() : work_(std::make_unique<Work>()) {}
LineHighlighter::~LineHighlighter() = default;
LineHighlighter::LineHighlighter(LineHighlighter&&) noexcept = default;
LineHighlighter& LineHighlighter::operator=(LineHighlighter&&) noexcept = default;

void LineHighlighter::AppendMarkup(std::string_view line, std::int64_t index, bool numbering,
                                   CommentState& state, std::string& out) {
    work_->AppendMarkup(line, index, numbering, state, out);
}

std::string HighlightLine(std::string_view line, std::int64_t index, bool numbering,
                          CommentState& state) {
    LineHighlighter highlighter;
    std::string out;
    highlighter.AppendMarkup(line, index, numbering, state, out);
    return out;
}

}  // namespace veltrano
