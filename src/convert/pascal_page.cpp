// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/pascal_page.h"

#include <algorithm>
#include <array>

#include "convert/markers.h"
#include "convert/page_builder.h"
#include "convert/page_style.h"

namespace veltrano {
namespace {

// Indexed by a TokenKind's value at AppendStyled, so this order follows the enumeration's. The
// names are kClassRules' classes.
constexpr std::array<std::string_view, 5> kClasses = {"k", "c", "d", "s", "num"};

// Copies stretches without special bytes in one append each. <, > and & become references, and
// byte FF becomes U+FFFD's UTF-8 bytes. "a<b" becomes "a&lt;b".
void AppendEscaped(std::string_view text, std::string& page) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '<' && c != '>' && c != '&' && c != '\xFF')
            continue;
        page.append(text, from, i - from);
        page += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : "\xEF\xBF\xBD";  // U+FFFD: never UTF-8
        from = i + 1;
    }
    page.append(text, from);
}

// A run's look as a style attribute, in the scheme's colours.
void AppendInlineLook(const PascalRun& run, const SchemeColours& colours, std::string& page) {
    const auto colour = [&](std::string_view name) {
        page += "color: ";
        page += name;
        page += ';';
    };
    if (!run.token) {
        colour(colours.mark);
        return;
    }
    if (run.kind == TokenKind::Word)
        page += "font-weight: bold; ";
    else if (run.kind == TokenKind::Comment)
        page += "font-style: italic; ";
    if (run.marked)
        colour(colours.mark);
    else if (run.kind == TokenKind::Comment)
        colour(colours.comment);
    else if (run.kind == TokenKind::Directive)
        colour(colours.directive);
    else if (run.kind == TokenKind::String)
        colour(colours.string);
    else if (run.kind == TokenKind::Number)
        colour(colours.numeral);
    else
        page.pop_back();
}

}  // namespace

// Strips « and » from the line, recording where each falls in the stripped text and whether it
// opens. Other C2 bytes are kept. "a«b»c" gives text "abc" with marks (1, open) and (2, close).
// The stripped text is then cut into runs at token bounds and marks.
const std::vector<PascalRun>& PascalLineWriter::Runs(std::string_view line, PascalLook& look) {
    text_.clear();
    marks_.clear();
    tokens_.clear();
    runs_.clear();
    // « and » both start with the byte C2.
    for (std::size_t from = 0;;) {
        const std::size_t at = line.find('\xC2', from);
        if (at == std::string_view::npos) {
            text_.append(line, from);
            break;
        }
        // At the line's end this holds a single byte, which matches neither marker.
        const std::string_view marker = line.substr(at, 2);
        const bool isMark = marker == MarkOpen || marker == MarkClose;
        text_.append(line, from, at - from + (isMark ? 0 : 1));
        if (isMark)
            marks_.emplace_back(text_.size(), marker == MarkOpen);
        from = at + (isMark ? 2 : 1);
    }
    ScanPascalLine(text_, look.scan, tokens_);

    // pos walks the stripped text, t indexes the tokens, and g indexes the next mark not yet
    // applied.
    std::size_t pos = 0, t = 0, g = 0;
    auto passMarks = [&] {
        for (; g < marks_.size() && marks_[g].first <= pos; ++g)
            look.marks = marks_[g].second ? look.marks + 1 : std::max<std::uint32_t>(look.marks, 1) - 1;
    };
    while (pos < text_.size()) {
        passMarks();
        while (t < tokens_.size() && tokens_[t].end <= pos)
            ++t;
        const bool inToken = t < tokens_.size() && tokens_[t].begin <= pos;
        // A run ends at its token's end, or for a gap at the next token's start or the line's end.
        // It is cut at the next mark so it has one marked state.
        std::size_t end = inToken ? tokens_[t].end : t < tokens_.size() ? tokens_[t].begin : text_.size();
        if (g < marks_.size())
            end = std::min(end, marks_[g].first);
        const PascalRun run{pos, end, inToken, inToken ? tokens_[t].kind : TokenKind::Word, look.marks > 0};
        PascalRun* last = runs_.empty() ? nullptr : &runs_.back();
        // Runs of kind Word, which include text outside tokens, are never merged.
        if (last && last->token == run.token && last->kind == run.kind && last->marked == run.marked &&
            run.kind != TokenKind::Word)
            last->end = end;
        else
            runs_.push_back(run);
        pos = end;
    }
    // Applies marks at the line's end, such as the » in "a»", so the depth carries into the next
    // line.
    passMarks();
    return runs_;
}

void PascalLineWriter::Append(std::string_view line, const PageOptions& options, std::int64_t number, PascalLook& look,
                              std::string& page) {
    Runs(line, look);
    if (options.style == PageStyle::Classic)
        AppendClassic(options, number, page);
    else
        AppendStyled(options, number, page);
}

// Plain, unmarked text is written without a span. For modern pages, a marked comment gets class "c
// m" and a marked gap "m".
void PascalLineWriter::AppendStyled(const PageOptions& options, std::int64_t number, std::string& page) {
    AppendStyledLineStart(options, number, page);
    for (const PascalRun& run : runs_) {
        const std::string_view text = std::string_view(text_).substr(run.begin, run.end - run.begin);
        if (!run.token && !run.marked) {
            AppendEscaped(text, page);
            continue;
        }
        if (options.style == PageStyle::Modern) {
            page += "<span class=\"";
            if (run.token)
                page += kClasses[static_cast<std::size_t>(run.kind)];
            if (run.marked)
                page += run.token ? " m" : "m";
        } else {
            page += "<span style=\"";
            AppendInlineLook(run, ColoursOf(options.colorScheme), page);
        }
        page += "\">";
        AppendEscaped(text, page);
        page += "</span>";
    }
    AppendStyledLineEnd(page);
}

// The classic page's markup: bold words, navy italic comments and
// directives, red marks; strings and numbers as they are.
void PascalLineWriter::AppendClassic(const PageOptions& options, std::int64_t number, std::string& page) {
    if (options.numbering) {
        std::string shown = std::to_string(number);
        // Pads the number with blanks to at least 6 characters, for example 12 becomes "12    ".
        shown.resize(std::max<std::size_t>(shown.size(), 6), ' ');
        page += shown;
    }
    // Tabs are expanded from here on, so their columns do not count the number.
    const std::size_t code = page.size();
    for (const PascalRun& run : runs_) {
        const bool bold = run.token && run.kind == TokenKind::Word;
        const bool navy = run.token && (run.kind == TokenKind::Comment || run.kind == TokenKind::Directive);
        if (run.marked)
            page += "<font color=\"red\">";
        page += bold ? "<b>" : navy ? "<font color=\"navy\"><i>" : "";
        AppendEscaped(std::string_view(text_).substr(run.begin, run.end - run.begin), page);
        page += bold ? "</b>" : navy ? "</i></font>" : "";
        if (run.marked)
            page += "</font>";
    }
    if (options.tabWidth > 0 && text_.find('\t') != std::string::npos)
        ExpandTabs(page, code, options.tabWidth);
    // Classic lines end in CR LF, which AppendStyledLines and AppendPartOfPage split on.
    page += "\r\n";
}

}  // namespace veltrano
