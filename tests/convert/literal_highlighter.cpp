// SPDX-License-Identifier: GPL-3.0-or-later
#include "literal_highlighter.h"

#include <cstdio>

#include "convert/html_document.h"
#include "convert/reserved_words.h"

namespace veltrano::test {
namespace {

using Text = std::u32string;

// The open pair goes in just before "//", "{" or "(*"; the close pair goes after "}" or "*)", or
// at the end of a line holding "//".
const Text kNavyOpen = U"<font color=\"navy\"><i>";
const Text kNavyClose = U"</i></font>";
// Stand-ins for "&" while the rules run, beyond any character a text can
// hold (the line's own U+FFFE and U+FFFF pass as they are).
const Text kEscape(1, char32_t{0x7FFFFFFF});
const Text kAmpersand(1, char32_t{0x7FFFFFFE});

// 1-based position of the first occurrence of what in text at or after from; 0 when absent.
std::size_t Pos(const Text& what, const Text& text, std::size_t from = 1) {
    if (from > text.size() + 1)
        return 0;
    const std::size_t at = text.find(what, from - 1);
    return at == Text::npos ? 0 : at + 1;
}

// Folds only ASCII A to Z, one code point for one, so every position found in the lowered copy is
// the same position in the original.
Text Lowered(Text t) {
    for (auto& c : t)
        if (c >= U'A' && c <= U'Z')
            c += U'a' - U'A';
    return t;
}

// Besides letters and digits, '.', '_', '{' and '}' count as word characters, so neither "x.begin"
// nor "{begin" holds a whole "begin".
bool WordChar(char32_t c) {
    return c == U'.' || c == U'_' || c == U'{' || c == U'}' || (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') ||
           (c >= U'A' && c <= U'Z');
}

// After every replacement the search starts again from the start, so with must never contain what;
// the final escaping writes "&" as kAmpersand for this reason.
void ReplaceAll(Text& t, const Text& what, const Text& with) {
    while (std::size_t p = Pos(what, t))
        t.replace(p - 1, what.size(), with);
}

}  // namespace

bool IsWholeWord(std::u32string_view text, std::u32string_view word, std::size_t position) {
    // position is 1-based, so text[position - 2] is the character before the word. Example: "a
    // begin", "begin", 3 has a blank before it, and after = 8 lies past the 7 characters, so the
    // result is true.
    const bool before = position == 1 || !WordChar(text[position - 2]);
    const std::size_t after = position + word.size();  // 1-based
    return before && (after > text.size() || !WordChar(text[after - 1]));
}

std::string BuildHtmlDocument(std::string_view fileName, std::string_view body) {
    return DocumentHead(fileName).append(body).append(DocumentFoot());
}

std::string PreviewFileText(std::string_view fileName, std::string_view body) {
    return BuildHtmlDocument(fileName, body) + "\r\n";
}

// The lead byte alone sets how many continuation bytes follow, and each of them adds its low six
// bits. Example: C3 A9 starts at 0x03, then 0x03 << 6 | 0x29 = 0xE9.
std::u32string ToU32(std::string_view s) {
    Text out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= n && i + k < s.size(); ++k)
            cp = (cp << 6) | (s[i + k] & 0x3F);
        out += cp;
        i += n + 1;
    }
    return out;
}

std::string ToUtf8(std::u32string_view t) {
    std::string out;
    for (char32_t cp : t) {
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// The steps run in order on one string: escape < and >, tag the comments, bold reserved words
// outside them, escape "&", turn « and » into red font tags, then put the number in front. st
// carries FCommentOpen from line to line; FInComment is set here and read by the word step.
std::u32string LiteralHighlightLine(Text m, int index, bool numbering, CommentState& st) {
    if (!st.FCommentOpen)
        st.FInComment = false;

    // The escapes' "&" is a placeholder that acts as "&" does in every rule;
    // the page gets "&lt;", "&gt;" and "&amp;" at the end.
    ReplaceAll(m, U"<", kEscape + U"lt");
    ReplaceAll(m, U">", kEscape + U"gt");

    // q1, q2 and c are found once, before any tag is inserted; the word step later compares each
    // word's position with them.
    const std::size_t q1 = Pos(U"'", m);
    const std::size_t q2 = q1 ? Pos(U"'", m, q1 + 1) : 0;

    const std::size_t c = Pos(U"//", m);
    if (c) {
        m.insert(c - 1, kNavyOpen);
        m += kNavyClose;
        st.FInComment = true;
    }

    if (std::size_t i = Pos(U"{", m)) {
        // i is 1-based, so m[i] is the character right after the "{"; "{$" clears FCommentOpen
        // instead of setting it.
        if (i < m.size() && m[i] == U'$')
            st.FCommentOpen = false;
        else
            st.FInComment = st.FCommentOpen = true;
        Text done, rem = m;
        // Moves the text up to and including each "{" into done and puts the open tag just before
        // that "{", unless fails holds, as it does for a "{" followed directly by an apostrophe.
        while (std::size_t b = Pos(U"{", rem)) {
            done += rem.substr(0, b);
            rem.erase(0, b);
            const std::size_t a = Pos(U"'", done);
            const bool fails = (a == b - 1 && b != 1) || (!rem.empty() && rem[0] == U'\'');
            if (!fails)
                done.insert(done.size() - 1, kNavyOpen);
        }
        m = done + rem;
    }

    if (Pos(U"}", m))
        st.FCommentOpen = false;
    if (Pos(U"{$", m))
        st.FInComment = false;
    {
        Text done, rem = m;
        while (std::size_t b = Pos(U"}", rem)) {
            done += rem.substr(0, b);
            rem.erase(0, b);
            if (rem.empty() || rem[0] != U'\'')
                done += kNavyClose;
        }
        m = done + rem;
    }

    if (Pos(U"(*", m))
        st.FInComment = st.FCommentOpen = true;
    {
        Text done, rem = m;
        while (std::size_t b = Pos(U"(*", rem)) {
            done += rem.substr(0, b + 1);
            rem.erase(0, b + 1);
            done.insert(done.size() - 2, kNavyOpen);
        }
        m = done + rem;
    }

    if (Pos(U"*)", m))
        st.FCommentOpen = false;
    std::size_t split;  // 1-based position of the tail's first character
    {
        Text done, rem = m;
        while (std::size_t b = Pos(U"*)", rem)) {
            done += rem.substr(0, b + 1);
            rem.erase(0, b + 1);
            done += kNavyClose;
        }
        m = done + rem;
        // split is the first position after the last "*)" and its close tag, or 1 when there is
        // none; later searches for a word start from there.
        split = done.size() + 1;
    }

    for (std::string_view w8 : ReservedWords) {
        const Text w = ToU32(w8);
        const std::size_t h = Pos(w, Lowered(m));
        if (!h)
            continue;
        // The word's first occurrence h decides for the whole line: between the first two
        // apostrophes it counts as comment, before "//" it does not, and after "//" it does;
        // otherwise FInComment keeps its earlier value. A word in comment gets no bold anywhere on
        // the line.
        if (q1 && q2)
            st.FInComment = q1 < h && h < q2;
        if (c) {
            if (h < c)
                st.FInComment = false;
            else if (h > c)
                st.FInComment = true;
        }
        if (st.FInComment)
            continue;
        if (IsWholeWord(m, w, h)) {
            m.insert(h - 1, U"<b>");
            // The +3 steps over the "<b>" just inserted, so "</b>" lands right after the word.
            m.insert(h - 1 + w.size() + 3, U"</b>");
        }
        const std::size_t L = m.size();
        // Each pass finds the last copy of the word followed directly by "</", takes split as the
        // place past its "</b>", and bolds the next whole occurrence after it. Example:
        // "<b>begin</b> begin" gives k = 4 and split = 4 + 5 + 4 = 13; the tail is " begin" and t
        // = 2, so the second word is bolded too.
        for (std::size_t pass = 0; pass <= L; ++pass) {
            const Text lower = Lowered(m);
            for (std::size_t k = m.size(); k >= 1; --k) {
                if (k - 1 + w.size() + 2 <= m.size() && lower.compare(k - 1, w.size(), w) == 0 &&
                    m.compare(k - 1 + w.size(), 2, U"</") == 0) {
                    split = k + w.size() + 4;
                    break;
                }
            }
            const std::size_t cut = std::min(split - 1, m.size());
            const Text head = m.substr(0, cut);
            Text tail = m.substr(cut);
            const std::size_t t = Pos(w, Lowered(tail));
            if (!t)
                break;
            if (!IsWholeWord(tail, w, t))
                break;  // nothing changes: every further pass is the same
            tail.insert(t - 1, U"<b>");
            tail.insert(t - 1 + w.size() + 3, U"</b>");
            m = head + tail;
        }
    }

    // Any "&" from the source becomes "&amp;" here, while the placeholders keep the "&lt;" and
    // "&gt;" escapes out of its reach.
    ReplaceAll(m, U"&", kAmpersand + U"amp;");
    ReplaceAll(m, kEscape + U"lt", U"&lt;");
    ReplaceAll(m, kEscape + U"gt", U"&gt;");
    ReplaceAll(m, kAmpersand, U"&");
    ReplaceAll(m, U"\u00AB", U"<font color=\"red\">");
    ReplaceAll(m, U"\u00BB", U"</font>");

    if (numbering) {
        char buf[32];
        // %-6d pads the number on the right to six columns; a longer number such as 1000000 takes
        // its full width with no blank after it.
        std::snprintf(buf, sizeof buf, "%-6d", index);
        m = ToU32(buf) + m;
    }
    return m;
}

}  // namespace veltrano::test
