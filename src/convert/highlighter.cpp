#include "convert/highlighter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "convert/markers.h"
#include "convert/reserved_words.h"

// The markup is defined as a chain of text substitutions, each working on what
// the previous ones left. Done literally, the reserved-word step rescans and
// reshuffles the whole line once per further occurrence, which is quadratic.
// Here steps 1-7 run as single left-to-right passes that build the line with
// its comment tags (called S below), and the reserved-word step records bold
// spans over S instead of inserting text: a table word can never match across
// a bold tag, and the tags never make a word whole or not whole, so working on
// S gives the same occurrences and the same decisions. Only where the rules
// compare positions numerically (the quote test of the brace step, and the
// quote and comment tests of the word step) are positions converted back to
// character positions in the markup as the rules see it.

namespace veltrano {
namespace {

constexpr std::string_view kNavyOpen = "<font color=\"navy\"><i>";
constexpr std::string_view kNavyClose = "</i></font>";
constexpr std::string_view kBoldOpen = "<b>";
constexpr std::string_view kBoldClose = "</b>";
constexpr std::string_view kRedOpen = "<font color=\"red\">";
constexpr std::string_view kRedClose = "</font>";
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

constexpr std::array<bool, 256> MakeWordChars() {
    std::array<bool, 256> table{};
    for (int c = 'a'; c <= 'z'; ++c) table[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
    for (int c = '0'; c <= '9'; ++c) table[c] = true;
    table['.'] = table['_'] = table['{'] = table['}'] = true;
    return table;
}
constexpr std::array<bool, 256> kWordChar = MakeWordChars();

bool IsWordChar(char c) { return kWordChar[static_cast<unsigned char>(c)]; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CharCount(std::string_view s, bool ascii) {
    if (ascii) return s.size();
    return s.size() - static_cast<std::size_t>(std::count_if(s.begin(), s.end(), IsContinuationByte));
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

// A trie over the table finds every occurrence of every word in one scan.
// Edges are a-z and '.', the only characters the words use.
struct WordTables {
    static constexpr int kEdges = 27;
    std::vector<std::array<std::int16_t, kEdges>> next;
    std::vector<std::int16_t> word; // word ending at a node, or -1
    // For each word, the words that end with it (itself included): a bold
    // closing tag behind any of them counts as "the word followed by </".
    std::array<std::vector<std::uint8_t>, ReservedWords.size()> endingWith;

    static int Edge(char c) {
        if (c >= 'a' && c <= 'z') return c - 'a';
        if (c >= 'A' && c <= 'Z') return c - 'A';
        return c == '.' ? 26 : -1;
    }

    WordTables() {
        next.push_back({});
        next[0].fill(-1);
        word.push_back(-1);
        for (std::size_t w = 0; w < ReservedWords.size(); ++w) {
            int node = 0;
            for (char c : ReservedWords[w]) {
                const int e = Edge(c);
                if (next[node][e] < 0) {
                    next[node][e] = static_cast<std::int16_t>(next.size());
                    next.push_back({});
                    next.back().fill(-1);
                    word.push_back(-1);
                }
                node = next[node][e];
            }
            word[node] = static_cast<std::int16_t>(w);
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

void AppendLineNumber(std::string& out, std::int32_t index) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, index);
    const auto length = static_cast<std::size_t>(result.ptr - digits);
    out.append(digits, length);
    if (length < 6) out.append(6 - length, ' ');
}

// The escapes of < and > are written with a placeholder for their "&" while
// the rules run: the placeholder acts in every rule exactly as "&" does (a
// non-word character no rule searches for), and it never occurs in UTF-8
// text, so on output the escapes can be told from ampersands of the source.
constexpr char kEscapeMark = '\xFF';

// Appends text as it goes into the page: « and » become the red font tags,
// the escapes become "&lt;" and "&gt;", and the source's own "&" becomes
// "&amp;", so that the browser shows the source's characters as written.
void AppendPageText(std::string& out, std::string_view text) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find_first_of("\xC2\xFF&", from);
        if (at == std::string_view::npos) break;
        out.append(text.substr(from, at - from));
        const char c = text[at];
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (c == '&') {
            out.append("&amp;");
            from = at + 1;
        } else if (c == kEscapeMark) {
            out.append(next == 'l' ? "&lt;" : "&gt;");
            from = at + 3;
        } else if (next == '\xAB' || next == '\xBB') {
            out.append(next == '\xAB' ? kRedOpen : kRedClose);
            from = at + 2;
        } else {
            out += c;
            from = at + 1;
        }
    }
    out.append(text.substr(from));
}

}  // namespace

// The steps of the rules, one function each, on the markup as the step
// before left it. Steps 1 and 3 to 7 hand on a view of their result, which
// lies in one of two buffers (or is the line itself when nothing changed).
class LineHighlighter::Work {
public:
    Work() : lastBoldEnd_(ReservedWords.size(), kNone) { Tables(); }

    void AppendMarkup(std::string_view line, std::int32_t index, bool numbering, CommentState& state,
                      std::string& out) {
        ascii_ = std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        // 0. A line starts outside a comment unless one is still open.
        if (!state.FCommentOpen) state.FInComment = false;
        std::string_view m = Escape(line);
        FindQuotes(m);
        m = MarkLineComment(m, state);
        m = MarkBraceOpenings(m, state);
        m = MarkBraceClosings(m, state);
        m = MarkParenStarOpenings(m, state);
        m = MarkParenStarClosings(m, state);
        EmboldenReservedWords(m, state);
        AppendResult(m, index, numbering, out);
    }

private:
    struct Bold {
        std::size_t begin;
        std::size_t end;
    };
    struct Occurrence {
        std::uint32_t word;
        std::uint32_t pos;
    };

    std::size_t Chars(std::string_view s) const { return CharCount(s, ascii_); }

    // The buffer that does not hold current, emptied, for the next step's result.
    std::string& Spare(std::string_view current) {
        std::string& spare = current.data() == buffers_[0].data() ? buffers_[1] : buffers_[0];
        spare.clear();
        return spare;
    }

    // 1. Escapes: < and > become &lt and &gt (the semicolons are added on output).
    std::string_view Escape(std::string_view m) {
        if (m.find_first_of("<>\xFF") == std::string_view::npos) return m;
        std::string& done = Spare(m);
        for (char c : m) {
            if (c == '<') done.append({kEscapeMark, 'l', 't'});
            else if (c == '>') done.append({kEscapeMark, 'g', 't'});
            else if (c == kEscapeMark) done.append("\xEF\xBF\xBD"); // not UTF-8: U+FFFD
            else done += c;
        }
        return done;
    }

    // 2. Quotes, as 1-based character positions of the markup so far.
    void FindQuotes(std::string_view m) {
        firstQuote_ = secondQuote_ = 0;
        if (const std::size_t q = m.find('\''); q != std::string_view::npos) {
            firstQuote_ = Chars(m.substr(0, q)) + 1;
            if (const std::size_t q2 = m.find('\'', q + 1); q2 != std::string_view::npos)
                secondQuote_ = Chars(m.substr(0, q2)) + 1;
        }
    }

    // 3. Line comment: navy from the first // to the end of the line.
    std::string_view MarkLineComment(std::string_view m, CommentState& state) {
        commentPos_ = 0;
        const std::size_t c = m.find("//");
        if (c == std::string_view::npos) return m;
        commentPos_ = Chars(m.substr(0, c)) + 1;
        state.FInComment = true;
        std::string& done = Spare(m);
        done.append(m.substr(0, c)).append(kNavyOpen).append(m.substr(c)).append(kNavyClose);
        return done;
    }

    // 4. Brace openings; a brace written inside a string literal gets no tag.
    std::string_view MarkBraceOpenings(std::string_view m, CommentState& state) {
        const std::size_t first = m.find('{');
        if (first == std::string_view::npos) return m;
        if (first + 1 < m.size() && m[first + 1] == '$') {
            state.FCommentOpen = false;
        } else {
            state.FInComment = true;
            state.FCommentOpen = true;
        }
        std::string& done = Spare(m);
        std::size_t restStart = 0, doneChars = 0, doneQuote = 0;
        for (std::size_t brace = first; brace != std::string_view::npos; brace = m.find('{', restStart)) {
            const std::string_view moved = m.substr(restStart, brace - restStart + 1);
            const std::size_t b = Chars(moved); // the brace's position in the rest
            if (doneQuote == 0) {
                if (const std::size_t a = moved.find('\''); a != std::string_view::npos)
                    doneQuote = doneChars + Chars(moved.substr(0, a)) + 1;
            }
            const bool quoted = (doneQuote == b - 1 && b != 1) || (brace + 1 < m.size() && m[brace + 1] == '\'');
            done.append(moved.substr(0, moved.size() - 1));
            if (!quoted) {
                done.append(kNavyOpen);
                doneChars += kNavyOpen.size();
            }
            done += '{';
            doneChars += b;
            restStart = brace + 1;
        }
        done.append(m.substr(restStart));
        return done;
    }

    // 5. Brace closings.
    std::string_view MarkBraceClosings(std::string_view m, CommentState& state) {
        const std::size_t first = m.find('}');
        if (first != std::string_view::npos) state.FCommentOpen = false;
        if (m.find("{$") != std::string_view::npos) state.FInComment = false;
        if (first == std::string_view::npos) return m;
        std::string& done = Spare(m);
        std::size_t restStart = 0;
        for (std::size_t brace = first; brace != std::string_view::npos; brace = m.find('}', restStart)) {
            done.append(m.substr(restStart, brace + 1 - restStart));
            restStart = brace + 1;
            if (restStart >= m.size() || m[restStart] != '\'') done.append(kNavyClose);
        }
        done.append(m.substr(restStart));
        return done;
    }

    // 6. Paren-star openings.
    std::string_view MarkParenStarOpenings(std::string_view m, CommentState& state) {
        std::size_t at = m.find("(*");
        if (at == std::string_view::npos) return m;
        state.FInComment = true;
        state.FCommentOpen = true;
        std::string& done = Spare(m);
        std::size_t restStart = 0;
        for (; at != std::string_view::npos; at = m.find("(*", restStart)) {
            done.append(m.substr(restStart, at - restStart)).append(kNavyOpen).append("(*");
            restStart = at + 2;
        }
        done.append(m.substr(restStart));
        return done;
    }

    // 7. Paren-star closings; the split point goes behind the last one.
    std::string_view MarkParenStarClosings(std::string_view m, CommentState& state) {
        split_ = 0;
        std::size_t at = m.find("*)");
        if (at == std::string_view::npos) return m;
        state.FCommentOpen = false;
        std::string& done = Spare(m);
        std::size_t restStart = 0;
        for (; at != std::string_view::npos; at = m.find("*)", restStart)) {
            done.append(m.substr(restStart, at + 2 - restStart)).append(kNavyClose);
            restStart = at + 2;
        }
        split_ = done.size();
        done.append(m.substr(restStart));
        return done;
    }

    // 8. Reserved words, over S: the markup with its comment tags (see the
    // top of the file). Bold spans are recorded, not inserted.
    void EmboldenReservedWords(std::string_view s, CommentState& state) {
        bolds_.clear();
        // The "</i>" that closes the line comment: the only closing tag in S
        // that a word can stand directly in front of.
        commentClose_ = commentPos_ ? s.size() - kNavyClose.size() : kNone;
        // Inside a comment, with no quotes or line comment that could end it
        // for a word, every word is skipped: no need to look for any.
        if (state.FInComment && !(firstQuote_ && secondQuote_) && !commentPos_) return;
        FindOccurrences(s);
        for (std::size_t group = 0; group < occurrences_.size();) {
            const std::size_t w = occurrences_[group].word;
            std::size_t groupEnd = group;
            while (groupEnd < occurrences_.size() && occurrences_[groupEnd].word == w) ++groupEnd;
            const std::uint32_t* occ = positions_.data() + group;
            const std::uint32_t* occEnd = positions_.data() + groupEnd;
            group = groupEnd;
            if (SkippedAsComment(s, *occ, state)) continue;
            if (WholeAt(s, *occ, ReservedWords[w].size())) Embolden(w, *occ);
            EmboldenFurther(s, w, occ, occEnd);
        }
        for (const auto& o : occurrences_) lastBoldEnd_[o.word] = kNone;
    }

    // Every occurrence of every word in S, grouped by word in table order,
    // each word's occurrences left to right.
    void FindOccurrences(std::string_view s) {
        const WordTables& tables = Tables();
        occurrences_.clear();
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (WordTables::Edge(s[i]) < 0 || s[i] == '.') continue;
            int node = 0;
            for (std::size_t j = i; j < s.size(); ++j) {
                const int e = WordTables::Edge(s[j]);
                if (e < 0) break;
                node = tables.next[node][e];
                if (node < 0) break;
                if (tables.word[node] >= 0)
                    occurrences_.push_back(
                        {static_cast<std::uint32_t>(tables.word[node]), static_cast<std::uint32_t>(i)});
            }
        }
        std::sort(occurrences_.begin(), occurrences_.end(), [](const Occurrence& a, const Occurrence& b) {
            return a.word != b.word ? a.word < b.word : a.pos < b.pos;
        });
        positions_.clear();
        for (const auto& o : occurrences_) positions_.push_back(o.pos);
    }

    // 8.2 to 8.4 for a word whose first occurrence is at S position pos.
    bool SkippedAsComment(std::string_view s, std::size_t pos, CommentState& state) const {
        if ((firstQuote_ && secondQuote_) || commentPos_) {
            const std::size_t h = MarkupPosition(s, pos);
            if (firstQuote_ && secondQuote_) state.FInComment = firstQuote_ < h && h < secondQuote_;
            if (commentPos_) {
                if (h < commentPos_) state.FInComment = false;
                else if (h > commentPos_) state.FInComment = true;
            }
        }
        return state.FInComment;
    }

    // Character position (1-based) in the markup as the rules see it: S plus
    // the bold tags already inserted before that point.
    std::size_t MarkupPosition(std::string_view s, std::size_t pos) const {
        std::size_t p = Chars(s.substr(0, pos)) + 1;
        for (const Bold& b : bolds_) {
            if (b.begin <= pos) p += kBoldOpen.size();
            if (b.end <= pos) p += kBoldClose.size();
        }
        return p;
    }

    void Embolden(std::size_t w, std::size_t pos) {
        const std::size_t end = pos + ReservedWords[w].size();
        bolds_.push_back({pos, end});
        lastBoldEnd_[w] = std::max(lastBoldEnd_[w] == kNone ? 0 : lastBoldEnd_[w], end);
    }

    // 8.6. The passes: the tail starts behind the last "word</" in the
    // markup, if any, else where the previous word left it.
    void EmboldenFurther(std::string_view s, std::size_t w, const std::uint32_t* occ, const std::uint32_t* occEnd) {
        const std::string_view word = ReservedWords[w];
        const std::size_t len = word.size();
        std::size_t closeAt = kNone; // S position of that "</"
        std::size_t tailStart = split_;
        for (std::uint8_t other : Tables().endingWith[w]) {
            const std::size_t end = lastBoldEnd_[other];
            if (end != kNone && (closeAt == kNone || end > closeAt)) {
                closeAt = end;
                tailStart = end;
            }
        }
        if (commentClose_ != kNone && commentClose_ >= len && (closeAt == kNone || commentClose_ > closeAt) &&
            EqualsLowered(s.substr(commentClose_ - len, len), word) && !BoldEndsAt(commentClose_)) {
            tailStart = commentClose_ + 4; // behind "</i>"
        }
        split_ = tailStart;
        const std::uint32_t* next = std::lower_bound(occ, occEnd, split_);
        while (next != occEnd && WholeAt(s, *next, len)) {
            Embolden(w, *next);
            split_ = *next + len;
            next = std::lower_bound(next, occEnd, split_);
        }
    }

    bool BoldEndsAt(std::size_t pos) const {
        return std::any_of(bolds_.begin(), bolds_.end(), [pos](const Bold& b) { return b.end == pos; });
    }

    // 9 and 10. Line number, then the markup with bold tags (8), marks (9)
    // and the page's escapes.
    void AppendResult(std::string_view s, std::int32_t index, bool numbering, std::string& out) {
        if (numbering) AppendLineNumber(out, index);
        std::sort(bolds_.begin(), bolds_.end(), [](const Bold& a, const Bold& b) { return a.begin < b.begin; });
        std::size_t from = 0;
        for (const Bold& b : bolds_) {
            AppendPageText(out, s.substr(from, b.begin - from));
            out.append(kBoldOpen).append(s.substr(b.begin, b.end - b.begin)).append(kBoldClose);
            from = b.end;
        }
        AppendPageText(out, s.substr(from));
    }

    bool ascii_ = true;
    std::size_t firstQuote_ = 0, secondQuote_ = 0; // 1-based character positions, 0 when absent
    std::size_t commentPos_ = 0;                   // of the first "//", 0 when absent
    std::size_t split_ = 0;                        // S position that divides head and tail
    std::size_t commentClose_ = kNone;
    std::string buffers_[2];
    std::vector<Occurrence> occurrences_;
    std::vector<std::uint32_t> positions_; // occurrences_' positions, same order
    std::vector<Bold> bolds_;
    std::vector<std::size_t> lastBoldEnd_; // per word; only set while a line is worked on
};

LineHighlighter::LineHighlighter() : work_(std::make_unique<Work>()) {}
LineHighlighter::~LineHighlighter() = default;
LineHighlighter::LineHighlighter(LineHighlighter&&) noexcept = default;
LineHighlighter& LineHighlighter::operator=(LineHighlighter&&) noexcept = default;

void LineHighlighter::AppendMarkup(std::string_view line, std::int32_t index, bool numbering,
                                   CommentState& state, std::string& out) {
    work_->AppendMarkup(line, index, numbering, state, out);
}

std::string HighlightLine(std::string_view line, std::int32_t index, bool numbering,
                          CommentState& state) {
    LineHighlighter highlighter;
    std::string out;
    highlighter.AppendMarkup(line, index, numbering, state, out);
    return out;
}

}  // namespace veltrano
