// SPDX-License-Identifier: GPL-3.0-or-later
// The rules follow Free Pascal's compiler (its scanner's readtoken,
// skipcomment and skipoldtpcomment), so that a page shows what the
// compiler reads; where a choice depends on the parser (a ^ as a pointer's
// caret or as a control character) a close guess from the tokens before is
// made, as the header of each step says.
#include "convert/pascal_scanner.h"

#include <array>

namespace veltrano {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsLetter(c) || IsDigit(c); }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool IsBinaryDigit(char c) { return c == '0' || c == '1'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool NestsComments(PascalMode mode) { return mode == PascalMode::ObjFpc || mode == PascalMode::Fpc; }
bool HasBinaryNumbers(PascalMode mode) { return mode == PascalMode::ObjFpc || mode == PascalMode::Fpc; }
bool HasAmpersand(PascalMode mode) { return NestsComments(mode) || mode == PascalMode::Delphi; }

bool EqualsFolded(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i])
            return false;
    }
    return true;
}

// The mode a directive's text (between {$ and }) sets, if it is {$mode NAME}.
bool ModeOfDirective(std::string_view text, PascalMode& mode) {
    std::size_t i = 0;
    auto word = [&] {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && IsIdentChar(text[i]))
            ++i;
        return text.substr(start, i - start);
    };
    if (!EqualsFolded(word(), "mode"))
        return false;
    constexpr std::array<std::pair<std::string_view, PascalMode>, 8> kModes = {{
        {"objfpc", PascalMode::ObjFpc},
        {"fpc", PascalMode::Fpc},
        {"default", PascalMode::Fpc},
        {"delphi", PascalMode::Delphi},
        {"delphiunicode", PascalMode::Delphi},
        {"tp", PascalMode::Tp},
        {"macpas", PascalMode::MacPas},
        {"iso", PascalMode::Iso},
    }};
    const std::string_view name = word();
    for (const auto& [modeName, value] : kModes)
        if (EqualsFolded(name, modeName)) {
            mode = value;
            return true;
        }
    if (EqualsFolded(name, "extendedpascal")) {
        mode = PascalMode::Iso;
        return true;
    }
    return false;
}

class LineScanner {
public:
    LineScanner(std::string_view line, PascalState& state, std::vector<PascalToken>& tokens)
        : line_(line), state_(state), tokens_(tokens) {}

    void Run() {
        std::size_t i = Continue();
        while (i < line_.size())
            i = Token(i);
    }

private:
    void Add(std::size_t begin, std::size_t end, TokenKind kind) { tokens_.push_back({begin, end, kind}); }
    char At(std::size_t i) const { return i < line_.size() ? line_[i] : '\0'; }
    TokenKind OpenKind() const { return state_.directive ? TokenKind::Directive : TokenKind::Comment; }

    // Goes on with what the line before left open; gives where the code starts.
    std::size_t Continue() {
        switch (state_.open) {
            case PascalState::Open::None:
                return 0;
            case PascalState::Open::Brace:
                return BraceBody(0, 0);
            case PascalState::Open::ParenStar:
                return ParenStarBody(0, 0);
            case PascalState::Open::MultiLineString:
                return MultiLineStringBody();
        }
        return 0;
    }

    void Deeper() { state_.depth = NestsComments(state_.mode) ? state_.depth + 1 : 1; }
    void Shallower() { state_.depth = NestsComments(state_.mode) ? state_.depth - 1 : 0; }

    // A { } comment from begin (its token's start) and i (where to read on).
    std::size_t BraceBody(std::size_t begin, std::size_t i) {
        for (; i < line_.size(); ++i) {
            if (line_[i] == '{' && NestsComments(state_.mode)) {
                Deeper();
            } else if (line_[i] == '}') {
                Shallower();
                if (state_.depth == 0)
                    return Closed(begin, i + 1, 1);
            }
        }
        Add(begin, line_.size(), OpenKind());
        return line_.size();
    }

    // A (* *) comment, counted as the compiler counts it: a ( * pair deepens
    // it unless a ) follows at once, and a ) after a * closes a level.
    std::size_t ParenStarBody(std::size_t begin, std::size_t i) {
        int found = 0;  // 1: after *, 3: after (, 4: after ( *
        for (; i < line_.size(); ++i) {
            const char c = line_[i];
            if (c == '*') {
                if (found == 4)
                    Deeper();
                found = found == 3 ? 4 : 1;
            } else if (c == ')') {
                if (found == 1 || found == 4) {
                    Shallower();
                    if (state_.depth == 0)
                        return Closed(begin, i + 1, 2);
                }
                found = 0;
            } else {
                if (found == 4)
                    Deeper();
                found = c == '(' ? 3 : 0;
            }
        }
        if (found == 4)
            Deeper();
        Add(begin, line_.size(), OpenKind());
        return line_.size();
    }

    // A comment or directive ends at end; closer is its closing's length.
    std::size_t Closed(std::size_t begin, std::size_t end, std::size_t closer) {
        Add(begin, end, OpenKind());
        if (state_.directive && begin == opening_) {
            const std::size_t textBegin = begin + closer + 1;  // behind {$ or (*$
            if (end >= textBegin + closer)
                ModeOfDirective(line_.substr(textBegin, end - closer - textBegin), state_.mode);
        }
        state_.open = PascalState::Open::None;
        state_.directive = false;
        state_.depth = 0;
        return end;
    }

    std::size_t MultiLineStringBody() {
        std::size_t i = 0;
        while (i < line_.size() && IsBlank(line_[i]))
            ++i;
        std::size_t quotes = 0;
        while (i + quotes < line_.size() && line_[i + quotes] == '\'')
            ++quotes;
        if (quotes >= state_.quotes) {
            const std::size_t end = i + state_.quotes;
            Add(0, end, TokenKind::String);
            state_.open = PascalState::Open::None;
            state_.quotes = 0;
            state_.caretFollows = false;
            return end;
        }
        Add(0, line_.size(), TokenKind::String);
        return line_.size();
    }

    std::size_t Token(std::size_t i);
    std::size_t Word(std::size_t i);
    std::size_t Number(std::size_t i);
    std::size_t Text(std::size_t i);
    std::size_t QuotedPiece(std::size_t i, std::size_t begin);
    std::size_t Symbol(std::size_t i);

    std::string_view line_;
    PascalState& state_;
    std::vector<PascalToken>& tokens_;
    std::size_t opening_ = std::string_view::npos;  // where this line's last comment opened
};

std::size_t LineScanner::Token(std::size_t i) {
    const char c = line_[i];
    if (IsBlank(c))
        return i + 1;
    if (IsLetter(c))
        return Word(i);
    if (IsDigit(c) || c == '$' || c == '%' || c == '&')
        return Number(i);
    if (c == '\'' || c == '#')
        return Text(i);
    if (c == '{') {
        state_.open = PascalState::Open::Brace;
        state_.directive = At(i + 1) == '$';
        state_.depth = 1;
        opening_ = i;
        return BraceBody(i, i + 1);
    }
    if (c == '(' && At(i + 1) == '*') {
        state_.open = PascalState::Open::ParenStar;
        state_.directive = At(i + 2) == '$';
        state_.depth = 1;
        opening_ = i;
        return ParenStarBody(i, i + 2);
    }
    if (c == '/' && At(i + 1) == '/') {
        Add(i, line_.size(), TokenKind::Comment);
        return line_.size();
    }
    return Symbol(i);
}

// An identifier or reserved word. In an asm block only its end is a word.
std::size_t LineScanner::Word(std::size_t i) {
    std::size_t end = i + 1;
    while (end < line_.size() && IsIdentChar(line_[end]))
        ++end;
    const std::string_view word = line_.substr(i, end - i);
    state_.caretFollows = true;
    if (state_.inAsm) {
        if (EqualsFolded(word, "end")) {
            Add(i, end, TokenKind::Word);
            state_.inAsm = false;
        }
        return end;
    }
    const std::optional<WordRole> role = ReservedWordRole(word, state_.mode);
    if (!role)
        return end;
    Add(i, end, TokenKind::Word);
    // The compiler reads ^ after nil and operator as a caret, after other
    // reserved words as a character; "array of ^T" makes of a caret's too.
    state_.caretFollows = *role == WordRole::CaretAfter;
    if (*role == WordRole::Asm)
        state_.inAsm = true;
    else if (*role == WordRole::Type)
        state_.typeSection = true;
    else if (*role == WordRole::EndsType)
        state_.typeSection = false;
    return end;
}

// 12, 1.5, 1e3, 1.5e-3, $FF, %101, &17; & before a letter escapes an identifier.
std::size_t LineScanner::Number(std::size_t i) {
    const char c = line_[i];
    std::size_t end = i + 1;
    auto digits = [&](bool (*isDigit)(char)) {
        const std::size_t from = end;
        while (end < line_.size() && isDigit(line_[end]))
            ++end;
        return end > from;
    };
    bool number = true;
    if (c == '$') {
        number = digits(IsHexDigit);
    } else if (c == '%') {
        number = HasBinaryNumbers(state_.mode) && digits(IsBinaryDigit);
    } else if (c == '&') {
        if (HasAmpersand(state_.mode) && IsLetter(At(end))) {
            while (end < line_.size() && IsIdentChar(line_[end]))
                ++end;
            state_.caretFollows = true;  // &begin is an identifier
            return end;
        }
        number = HasAmpersand(state_.mode) && digits(IsOctalDigit);
    } else {
        digits(IsDigit);
        if (At(end) == '.' && IsDigit(At(end + 1))) {
            ++end;
            digits(IsDigit);
        }
        const std::size_t sign = At(end + 1) == '+' || At(end + 1) == '-' ? 1 : 0;
        if ((At(end) == 'e' || At(end) == 'E') && IsDigit(At(end + 1 + sign))) {
            end += 1 + sign;
            digits(IsDigit);
        }
    }
    if (!number)
        return Symbol(i);
    Add(i, end, TokenKind::Number);
    state_.caretFollows = false;
    return end;
}

// A character string: quoted pieces, #codes and ^letters with nothing between.
std::size_t LineScanner::Text(std::size_t i) {
    const std::size_t begin = i;
    while (i < line_.size()) {
        const char c = line_[i];
        if (c == '\'') {
            i = QuotedPiece(i, begin);
            if (state_.open == PascalState::Open::MultiLineString)
                return line_.size();
        } else if (c == '#') {
            ++i;
            const char base = At(i);
            bool (*isDigit)(char) = base == '$'   ? IsHexDigit
                                    : base == '&' ? IsOctalDigit
                                    : base == '%' ? IsBinaryDigit
                                                  : IsDigit;
            if (base == '$' || base == '&' || base == '%')
                ++i;
            while (i < line_.size() && isDigit(line_[i]))
                ++i;
        } else if (c == '^' && i + 1 < line_.size()) {
            i += 2;
        } else {
            break;
        }
    }
    Add(begin, i, TokenKind::String);
    state_.caretFollows = false;
    return i;
}

// 'quoted', its quotes doubled inside; ''' and more, alone at a line's end,
// open a multi-line string (Delphi's; an error to older compilers).
std::size_t LineScanner::QuotedPiece(std::size_t i, std::size_t begin) {
    std::size_t quotes = 0;
    while (i + quotes < line_.size() && line_[i + quotes] == '\'')
        ++quotes;
    if (quotes >= 3 && quotes % 2 == 1) {
        std::size_t rest = i + quotes;
        while (rest < line_.size() && IsBlank(line_[rest]))
            ++rest;
        if (rest == line_.size()) {
            Add(begin, line_.size(), TokenKind::String);
            state_.open = PascalState::Open::MultiLineString;
            state_.quotes = static_cast<std::uint8_t>(quotes < 255 ? quotes : 255);
            return line_.size();
        }
    }
    for (++i; i < line_.size(); ++i) {
        if (line_[i] != '\'')
            continue;
        if (At(i + 1) != '\'')
            return i + 1;
        ++i;
    }
    return line_.size();  // left open: the compiler stops there
}

std::size_t LineScanner::Symbol(std::size_t i) {
    const char c = line_[i];
    if (c == '^') {
        // A caret after an identifier, ) or ], in a type section, or at a
        // line's end; otherwise ^M is a control character, as in #13^J.
        if (!state_.caretFollows && !state_.typeSection && i + 1 < line_.size() && !state_.inAsm)
            return Text(i);
        state_.caretFollows = true;
        return i + 1;
    }
    state_.caretFollows = c == ')' || c == ']' || (c == ':' && At(i + 1) != '=');
    return i + 1;
}

}  // namespace

void ScanPascalLine(std::string_view line, PascalState& state, std::vector<PascalToken>& tokens) {
    LineScanner(line, state, tokens).Run();
}

}  // namespace veltrano
