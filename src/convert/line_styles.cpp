// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/line_styles.h"

#include <algorithm>
#include <array>

// A browser builds the page's elements by the HTML parsing rules for
// formatting elements (b, i and font are all of them): a stack of open
// elements, a list of active formatting elements that is rebuilt before text,
// at most three equal entries in that list, and the "adoption agency" steps
// for end tags. Inside <pre> only these elements occur, none of them special,
// so the steps reduce to the few cases below. The page's own font element
// stands outside <pre>; an end tag that reaches it moves <pre> out of it and
// closes everything open inside <pre>.

namespace veltrano {
namespace {

enum Kind : std::uint8_t { kBold, kItalic, kNavyFont, kRedFont };
constexpr std::uint8_t kKindBits = 3;
constexpr std::uint8_t kActiveBit = 4;  // also in the list of active formatting elements

constexpr std::array<std::string_view, 4> kStartTags = {"<b>", "<i>", "<font color=\"navy\">", "<font color=\"red\">"};

bool IsFont(Kind kind) { return kind == kNavyFont || kind == kRedFont; }
bool SameTagName(Kind a, Kind b) { return a == b || (IsFont(a) && IsFont(b)); }

// Deeper nesting than this only comes from thousands of comment openings that
// are never closed; the oldest elements are then forgotten.
constexpr std::size_t kMaxOpen = 256;

class PageParser {
public:
    PageParser(bool pageFont, const std::vector<std::uint8_t>& open) : pageFont_(pageFont) {
        for (const std::uint8_t entry : open) {
            const Element element{Kind(entry & kKindBits), nextId_++};
            stack_.push_back(element);
            if (entry & kActiveBit)
                active_.push_back(element);
        }
    }

    void StartTag(Kind kind) {
        Reconstruct();
        const Element element{kind, nextId_++};
        stack_.push_back(element);
        // At most three equal entries: the earliest one leaves the list.
        const auto same = [kind](const Element& e) { return e.kind == kind; };
        if (std::count_if(active_.begin(), active_.end(), same) >= 3)
            active_.erase(std::find_if(active_.begin(), active_.end(), same));
        active_.push_back(element);
        styleKnown_ = false;
        Trim();
    }

    void EndTag(Kind kind) {
        styleKnown_ = false;
        if (!stack_.empty() && SameTagName(stack_.back().kind, kind) && !IsActive(stack_.back().id)) {
            stack_.pop_back();
            return;
        }
        for (auto it = active_.rbegin(); it != active_.rend(); ++it) {
            if (!SameTagName(it->kind, kind))
                continue;
            const auto inStack = FindInStack(it->id);
            if (inStack != stack_.end())
                Close(inStack);
            active_.erase(std::next(it).base());
            return;
        }
        if (IsFont(kind) && pageFont_) {
            pageFont_ = false;
            Close(stack_.begin());
            return;
        }
        // Any other end tag: the nearest open element of that name closes,
        // with all inside it; <pre>, a special element, ends the search.
        for (std::size_t i = stack_.size(); i-- > 0;) {
            if (SameTagName(stack_[i].kind, kind)) {
                Close(stack_.begin() + std::ptrdiff_t(i));
                return;
            }
        }
    }

    // Before text, the active elements closed by misnested end tags open
    // again.
    void Reconstruct() {
        if (!mayReconstruct_)
            return;
        mayReconstruct_ = false;
        if (active_.empty() || IsOpen(active_.back().id))
            return;
        std::size_t first = active_.size() - 1;
        while (first > 0 && !IsOpen(active_[first - 1].id))
            --first;
        for (std::size_t i = first; i < active_.size(); ++i) {
            active_[i].id = nextId_++;
            stack_.push_back(active_[i]);
        }
        styleKnown_ = false;
        Trim();
    }

    // The style of a character put in now (after Reconstruct).
    const CharStyle& Style() {
        if (styleKnown_)
            return style_;
        style_ = CharStyle{};
        for (const Element& e : stack_) {
            style_.bold = style_.bold || e.kind == kBold;
            style_.italic = style_.italic || e.kind == kItalic;
            if (e.kind == kNavyFont)
                style_.colour = StyleColour::Navy;
            else if (e.kind == kRedFont)
                style_.colour = StyleColour::Red;
        }
        styleKnown_ = true;
        return style_;
    }

    // The state at the end of a line, after its line break (text, so all
    // active elements are open again).
    void Store(bool& pageFont, std::vector<std::uint8_t>& open) {
        Reconstruct();
        pageFont = pageFont_;
        open.clear();
        for (const Element& e : stack_)
            open.push_back(std::uint8_t(e.kind | (IsActive(e.id) ? kActiveBit : 0)));
    }

private:
    struct Element {
        Kind kind;
        std::uint32_t id;
    };

    void Trim() {
        if (stack_.size() <= kMaxOpen)
            return;
        const std::size_t drop = stack_.size() - kMaxOpen;
        for (std::size_t i = 0; i < drop; ++i)
            std::erase_if(active_, [id = stack_[i].id](const Element& e) { return e.id == id; });
        stack_.erase(stack_.begin(), stack_.begin() + std::ptrdiff_t(drop));
    }

    // Closes the elements from first on; those still active open again
    // before the next text.
    void Close(std::vector<Element>::iterator first) {
        stack_.erase(first, stack_.end());
        mayReconstruct_ = true;
    }
    std::vector<Element>::iterator FindInStack(std::uint32_t id) {
        return std::find_if(stack_.begin(), stack_.end(), [id](const Element& e) { return e.id == id; });
    }
    bool IsOpen(std::uint32_t id) const {
        return std::any_of(stack_.begin(), stack_.end(), [id](const Element& e) { return e.id == id; });
    }
    bool IsActive(std::uint32_t id) const {
        return std::any_of(active_.begin(), active_.end(), [id](const Element& e) { return e.id == id; });
    }

    bool pageFont_;
    std::uint32_t nextId_ = 0;
    std::vector<Element> stack_;   // open inside <pre>, outermost first
    std::vector<Element> active_;  // after the page's own font
    bool mayReconstruct_ = true;   // an active element may have been closed
    bool styleKnown_ = false;
    CharStyle style_;
};

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Reads one line of a page's markup into parser: onChar gets the style of
// each character the page shows and its markup (an entity reference is one
// character), onMarker is told of each mark tag, which stands where the line
// had « or ».
template <class OnChar, class OnMarker>
void ReadMarkup(std::string_view m, PageParser& parser, OnChar&& onChar, OnMarker&& onMarker) {
    bool afterItalicClose = false;  // "</i></font>" closes a comment; a lone "</font>" a mark
    for (std::size_t i = 0; i < m.size();) {
        const std::string_view rest = m.substr(i);
        const bool wasAfterItalicClose = afterItalicClose;
        afterItalicClose = false;
        if (rest[0] == '<') {
            const std::size_t length = std::min(rest.find('>'), rest.size() - 1) + 1;
            const std::string_view tag = rest.substr(0, length);
            if (tag == "</b>") {
                parser.EndTag(kBold);
            } else if (tag == "</i>") {
                parser.EndTag(kItalic);
                afterItalicClose = true;
            } else if (tag == "</font>") {
                parser.EndTag(kNavyFont);
                if (!wasAfterItalicClose)
                    onMarker();
            } else if (const auto found = std::find(kStartTags.begin(), kStartTags.end(), tag);
                       found != kStartTags.end()) {
                const auto kind = Kind(found - kStartTags.begin());
                parser.StartTag(kind);
                if (kind == kRedFont)
                    onMarker();
            }
            i += length;
            continue;
        }
        parser.Reconstruct();
        const std::size_t start = i;
        if (rest[0] == '&') {
            i += std::min(rest.find(';'), rest.size() - 1) + 1;  // &lt; &gt; &amp;
        } else {
            ++i;
            while (i < m.size() && IsContinuationByte(m[i]))
                ++i;
        }
        onChar(parser.Style(), m.substr(start, i - start));
    }
}

}  // namespace

std::string StyleState::Key() const {
    std::string key;
    key.reserve(open_.size() + 1);
    key += char((comment.FInComment ? 1 : 0) | (comment.FCommentOpen ? 2 : 0) | (pageFont_ ? 4 : 0));
    key.append(open_.begin(), open_.end());
    if (pascal != PascalLook{}) {
        const PascalState& scan = pascal.scan;
        key += '\xFF';  // no element's code
        key += char(scan.mode);
        key += char(scan.open);
        key += char(scan.directive | scan.inAsm << 1 | scan.typeSection << 2 | scan.caretFollows << 3);
        key += char(scan.quotes);
        key.append(reinterpret_cast<const char*>(&scan.depth), sizeof scan.depth);
        key.append(reinterpret_cast<const char*>(&pascal.marks), sizeof pascal.marks);
    }
    return key;
}

LineStyles LineStyler::PascalStyles(std::string_view line, PascalLook& look) {
    const std::vector<PascalRun>& runs = pascal_.Runs(line, look);
    const std::string_view text = pascal_.text();
    LineStyles styles;
    std::size_t column = 0, at = 0;  // code points and bytes of text
    auto columnOf = [&](std::size_t byte) {
        for (; at < byte; ++at)
            column += (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        return column;
    };
    for (const PascalRun& run : runs) {
        if (!run.token && !run.marked)
            continue;
        CharStyle style;
        if (run.token) {
            style.bold = run.kind == TokenKind::Word;
            style.italic = run.kind == TokenKind::Comment;
            constexpr StyleColour kColours[] = {StyleColour::Plain, StyleColour::Navy, StyleColour::Directive,
                                                StyleColour::String, StyleColour::Number};
            style.colour = kColours[static_cast<std::size_t>(run.kind)];
        }
        if (run.marked)
            style.colour = StyleColour::Red;
        const std::size_t begin = columnOf(run.begin);
        const std::size_t end = columnOf(run.end);
        if (!styles.empty() && styles.back().end == begin && styles.back().style == style)
            styles.back().end = end;
        else
            styles.push_back({begin, end, style});
    }
    return styles;
}

LineStyles LineStyler::Styles(std::string_view line, StyleState& state) {
    if (rules_ == ColouringRules::Pascal)
        return PascalStyles(line, state.pascal);
    markup_.clear();
    highlighter_.AppendMarkup(line, 0, false, state.comment, markup_);

    PageParser parser(state.pageFont_, state.open_);
    LineStyles styles;
    std::size_t column = 0;
    ReadMarkup(
        markup_, parser,
        [&](const CharStyle& style, std::string_view) {
            if (style != CharStyle{}) {
                if (!styles.empty() && styles.back().end == column && styles.back().style == style)
                    ++styles.back().end;
                else
                    styles.push_back({column, column + 1, style});
            }
            ++column;
        },
        [&] { ++column; });
    parser.Store(state.pageFont_, state.open_);
    return styles;
}

void ReadPageLines(std::string_view markup, StyleState& state) {
    PageParser parser(state.pageFont_, state.open_);
    ReadMarkup(
        markup, parser, [](const CharStyle&, std::string_view) {}, [] {});
    parser.Store(state.pageFont_, state.open_);
}

void ReadPageLine(std::string_view markup, StyleState& state, std::vector<ShownRun>& runs) {
    runs.clear();
    PageParser parser(state.pageFont_, state.open_);
    ReadMarkup(
        markup, parser,
        [&](const CharStyle& style, std::string_view text) {
            if (!runs.empty() && runs.back().style == style && runs.back().text.end() == text.begin())
                runs.back().text = std::string_view(runs.back().text.data(), runs.back().text.size() + text.size());
            else
                runs.push_back({text, style});
        },
        [] {});
    parser.Store(state.pageFont_, state.open_);
}

std::string OpenTags(const StyleState& state) {
    std::string tags;
    for (const std::uint8_t entry : state.open_)
        tags += kStartTags[entry & kKindBits];
    return tags;
}

}  // namespace veltrano
