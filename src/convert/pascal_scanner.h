// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Object Pascal read as Free Pascal's compiler reads it, a line at a time:
// comments, directives, strings, numbers and reserved words. What a line
// leaves open (a comment, a multi-line string, an asm block, the mode) is
// carried in a few bytes of state, so a document is read in one pass, in
// blocks, and an editor can start anywhere a line's state is known.
//
// The mode says which words are reserved and whether { } and (* *) nest. A
// text starts in ObjFPC mode (Lazarus's default, and the compiler's with
// -Mobjfpc); a {$mode NAME} directive that starts and ends on one line
// switches it from there on, as it does for the compiler.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace veltrano {

enum class PascalMode : std::uint8_t { ObjFpc, Fpc, Delphi, Tp, MacPas, Iso };

enum class TokenKind : std::uint8_t {
    Word,       // a reserved word
    Comment,    // { }, (* *) or //, delimiters included
    Directive,  // {$ } or (*$ *)
    String,     // a character string: 'quoted', #13, #$0A, ^M, in any sequence
    Number,     // 12, 1.5e3, $FF, &17, %101
};

// A token's bytes [begin, end) of its line. A comment, directive or string
// over several lines is one token on each of them.
struct PascalToken {
    std::size_t begin = 0;
    std::size_t end = 0;
    TokenKind kind = TokenKind::Word;
    friend bool operator==(const PascalToken&, const PascalToken&) = default;
};

// What the lines before leave open; a document starts from a default-made state.
struct PascalState {
    enum class Open : std::uint8_t { None, Brace, ParenStar, MultiLineString };
    PascalMode mode = PascalMode::ObjFpc;
    Open open = Open::None;
    bool directive = false;     // the open comment is a directive
    bool inAsm = false;         // between asm and its end
    bool typeSection = false;   // in a type section, ^ is a pointer's caret
    bool caretFollows = false;  // the token before makes a ^ a caret, not ^M
    std::uint8_t quotes = 0;    // the quotes that close a multi-line string
    std::uint16_t depth = 0;    // the open comment's nesting level
    friend bool operator==(const PascalState&, const PascalState&) = default;
};

// What a line's look depends on under the Pascal rules: what the scanner
// carries, and how many marks are open.
struct PascalLook {
    PascalState scan;
    std::uint32_t marks = 0;
    friend bool operator==(const PascalLook&, const PascalLook&) = default;
};

// Appends the tokens of line (one line, no line break) to tokens, plain
// text (identifiers, symbols, blanks) left out; state goes in as it stands
// before the line and comes out as it stands after it.
void ScanPascalLine(std::string_view line, PascalState& state, std::vector<PascalToken>& tokens);

// Whether word (letters of either case) is reserved in mode.
bool IsReservedWord(std::string_view word, PascalMode mode);

// What a reserved word does to the reading of what follows it: a ^ after
// it is a caret (nil, operator, of), it opens an asm block, a type section,
// or another section (var, const, begin...).
enum class WordRole : std::uint8_t { Plain, CaretAfter, Asm, Type, EndsType };
// The role of word when it is reserved in mode; none when it is not.
std::optional<WordRole> ReservedWordRole(std::string_view word, PascalMode mode);

}  // namespace veltrano
