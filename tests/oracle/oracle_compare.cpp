// SPDX-License-Identifier: GPL-3.0-or-later
// Compares the Pascal scanner with Free Pascal's own (token_dump.pas's
// output on standard input): for each file, the comments, directives,
// strings, numbers and reserved words both find where the oracle read the
// code (not in code its {$IFDEF}s skipped, not past an error that stopped
// it). A difference is either explained below as a place where the
// compiler itself reads the code as we do and fcl-passrc does not, or
// reported with the file's first one. Prints a summary line per kind of
// explained difference, one line per differing file, and the count;
// fails when any file differs.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "convert/pascal_scanner.h"

namespace {

using veltrano::PascalMode;
using veltrano::PascalState;
using veltrano::PascalToken;
using veltrano::TokenKind;

struct Token {
    char kind = 'O';
    std::string text;
    // Ours only: the scanner's state where the token starts.
    bool inAsm = false;
    bool conditional = false;  // behind an {$IF...} or {$ELSE}, or before an {$ELSE} or {$ENDIF}, on its row
};
using Position = std::pair<int, int>;  // row, column: 1-based, as the oracle counts
using Tokens = std::map<Position, Token>;

struct Oracle {
    std::string file;
    Tokens tokens;
    std::set<int> rows;  // rows the oracle read
    int errorRow = 0;    // 0: no error
    std::string error;
};

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

std::string Unescaped(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            out += s[i + 1] == 'n' ? '\n' : s[i + 1];
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The next file's tokens; false at the end of the input.
bool ReadOracle(std::istream& in, std::string& pending, Oracle& oracle) {
    oracle = Oracle();
    if (pending.empty() && !std::getline(in, pending))
        return false;
    oracle.file = pending.substr(2);
    pending.clear();
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("F ")) {
            pending = line;
            break;
        }
        std::istringstream fields(line);
        char tag = 0;
        fields >> tag;
        if (tag == 'O') {
            int row = 0;
            fields >> row;
            oracle.rows.insert(row);
        } else if (tag == 'E') {
            fields >> oracle.errorRow;
            std::getline(fields, oracle.error);
        } else if (tag == 'T') {
            Token token;
            int row = 0, column = 0;
            fields >> token.kind >> row >> column;
            std::string text;
            if (fields.get() == ' ')
                std::getline(fields, text);
            token.text = Unescaped(text);
            const int lines = int(std::count(token.text.begin(), token.text.end(), '\n'));
            for (int r = row; r <= row + lines; ++r)
                oracle.rows.insert(r);
            oracle.tokens[{row, column}] = std::move(token);
        }
    }
    return true;
}

// A comment's or directive's text as the oracle gives it: without its delimiters.
std::string Inside(const std::string& text) {
    if (text.starts_with("//"))
        return text.substr(2);
    if (text.starts_with("{"))
        return text.substr(1, text.size() - (text.size() > 1 && text.ends_with("}") ? 2 : 1));
    if (text.starts_with("(*"))
        return text.substr(2, text.size() - (text.size() > 3 && text.ends_with("*)") ? 4 : 2));
    return text;  // a line of a comment that began on a line before
}

struct Ours {
    Tokens tokens;
    // Each row's mode where it starts, whether an asm block is open at its
    // start or end, and its text; [0] unused.
    std::vector<PascalMode> modes;
    std::vector<bool> asmRows;
    std::vector<std::string> lines;
};

Ours OurTokens(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    PascalState state;
    std::vector<PascalToken> found;
    Ours ours{{}, {PascalMode::ObjFpc}, {false}, {{}}};
    Tokens& tokens = ours.tokens;
    Token* open = nullptr;  // a token that goes on over the next line
    for (int row = 1; std::getline(file, line); ++row) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        found.clear();
        const PascalState before = state;
        ours.modes.push_back(state.mode);
        ScanPascalLine(line, state, found);
        ours.asmRows.push_back(before.inAsm || state.inAsm);
        ours.lines.push_back(line);
        auto directive = [&](const PascalToken& t) {
            return t.kind == TokenKind::Directive ? Lower(Inside(line.substr(t.begin, t.end - t.begin))) : "";
        };
        std::size_t lastEnd = 0;  // tokens before it come before an {$ELSE} or {$ENDIF}
        for (std::size_t i = 0; i < found.size(); ++i)
            if (directive(found[i]).starts_with("$else") || directive(found[i]).starts_with("$endif"))
                lastEnd = i;
        bool conditional = false;
        for (std::size_t i = 0; i < found.size(); ++i) {
            const PascalToken& t = found[i];
            const std::string text = line.substr(t.begin, t.end - t.begin);
            const bool inConditional = conditional || i < lastEnd;
            const std::string d = directive(t);
            if (d.starts_with("$if") || d.starts_with("$else"))
                conditional = true;
            else if (d.starts_with("$endif"))
                conditional = false;
            if (open && i == 0 && t.begin == 0) {
                open->text += "\n" + text;
            } else {
                static constexpr char kKinds[] = {'K', 'C', 'D', 'S', 'N'};
                Token& token = tokens[{row, int(t.begin) + 1}];
                token = {kKinds[int(t.kind)], text, before.inAsm || state.inAsm, inConditional};
                open = &token;
            }
            if (i + 1 < found.size() || state.open == PascalState::Open::None)
                open = nullptr;
        }
        if (found.empty() && state.open == PascalState::Open::None)
            open = nullptr;
        if (found.empty() && open && state.open != PascalState::Open::None)
            open->text += "\n";
    }
    for (auto& [position, token] : tokens)
        if (token.kind == 'C' || token.kind == 'D')
            token.text = Inside(token.text);
    return ours;
}

bool IsConditional(const std::string& directive) {
    const std::string d = Lower(directive);
    for (const char* name : {"$if", "$else", "$endif", "$elif"})
        if (d.starts_with(name))
            return true;
    return false;
}

// Whether the characters before column (1-based) of line are letters,
// digits or _ that follow a ^: an identifier of ours that fcl-passrc cut
// after reading ^ and its first letter as a control character.
bool InsideIdentifierAfterCaret(const std::string& line, int column) {
    std::size_t start = std::size_t(column) - 1;
    auto identChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    if (start == 0 || start > line.size() || !identChar(line[start - 1]))
        return false;
    while (start > 0 && identChar(line[start - 1]))
        --start;
    return start > 0 && line[start - 1] == '^';
}

// Whether the oracle's token stands in line at column (1-based) as it
// gives it: a comment or directive by its opening, the rest by its text.
bool InSource(const std::string& line, int column, const Token& token) {
    const std::size_t at = std::size_t(column) - 1;
    if (at >= line.size())
        return false;
    const std::string_view rest = std::string_view(line).substr(at);
    if (token.kind == 'C' || token.kind == 'D')
        return rest.starts_with("{") || rest.starts_with("(*") || rest.starts_with("//");
    if (!rest.starts_with(token.text) &&
        !(token.kind == 'K' && Lower(std::string(rest.substr(0, token.text.size()))) == Lower(token.text)))
        return false;
    // A word is a whole one: not the end of a macro's name (_endSELECT).
    auto identChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    return token.kind != 'K' || ((at == 0 || !identChar(line[at - 1])) &&
                                 (rest.size() == token.text.size() || !identChar(rest[token.text.size()])));
}

// Why the compiler reads a difference at at our way, or "" when it does not.
std::string Explanation(const Ours& ours, const Position& at, const Token* mine, const Token* theirs) {
    const std::size_t row = std::size_t(at.first);
    const PascalMode mode = row < ours.modes.size() ? ours.modes[row] : PascalMode::ObjFpc;
    if (row < ours.asmRows.size() && ours.asmRows[row])
        return "in an asm block, which the compiler's assembler reader reads, not its Pascal scanner";
    if (mine && !theirs && mine->conditional)
        return "code between conditional directives on its line that fcl-passrc skips";
    if (mine && mine->kind == 'D' && !theirs && IsConditional(mine->text))
        return "a conditional directive that starts code fcl-passrc skips, for which it gives no token";
    if (theirs && theirs->kind == 'K' && !mine && !veltrano::IsReservedWord(theirs->text, mode))
        return "a word fcl-passrc reserves and the compiler does not in the file's mode (true, self, inline, class "
               "in FPC mode...)";
    if (mine && mine->kind == 'K' && (!theirs || theirs->kind == 'O'))
        return "a word the compiler reserves in the file's mode and fcl-passrc does not (string, operator...)";
    if (mine && mine->kind == 'S' && mine->text.starts_with("^") && !theirs)
        return "^ and a character after an operator and a blank: the compiler's control character, fcl-passrc's "
               "caret";
    if (theirs && theirs->kind == 'S' && theirs->text.starts_with("^") && !mine)
        return "^ in a type: the compiler's caret, fcl-passrc's control character";
    if (theirs && !mine && row < ours.lines.size() && InsideIdentifierAfterCaret(ours.lines[row], at.second))
        return "part of an identifier behind ^ in a type, which fcl-passrc cut after reading a control character";
    if (mine && theirs && mine->kind == 'C' && theirs->kind == 'D' && mine->text.starts_with("$"))
        return "//$: a comment to the compiler (it warns of a wrongly styled switch), a directive to fcl-passrc";
    if (mine && mine->kind == 'S' && mine->text == "#" && theirs && theirs->text.size() == 2 &&
        !std::isdigit(static_cast<unsigned char>(theirs->text[1])) && theirs->text[1] != '$')
        return "# without a number: the compiler's error at the # alone, fcl-passrc's # with the next character";
    if (theirs && !mine && row < ours.lines.size() && !InSource(ours.lines[row], at.second, *theirs))
        return "a token that is not in the source at its place: a macro's expansion (fcl-passrc expands macros as "
               "the compiler does under {$macro on}; the page shows the macro's name)";
    if (mine && theirs && mine->kind == 'S' && theirs->kind == 'S' && mine->text.size() == 2 && mine->text[0] == '^' &&
        theirs->text == "^")
        return "^ and a character that is not a letter (^_ is #31): a control character to the compiler, a "
               "caret to fcl-passrc";
    if (theirs && !mine && theirs->kind == 'N' && theirs->text == "$")
        return "$ without a digit: an invalid number to the compiler, a number to fcl-passrc";
    if (mine && theirs && mine->kind == 'D' && theirs->kind == 'S' && Lower(mine->text).starts_with("$i %"))
        return "{$I %NAME%}: a directive the compiler puts a string in place of, that string to fcl-passrc";
    return {};
}

std::string Describe(const Position& at, const Token* ours, const Token* theirs) {
    auto show = [](const Token* t) { return t ? std::string(1, t->kind) + " [" + t->text + "]" : std::string("none"); };
    return std::to_string(at.first) + ":" + std::to_string(at.second) + " ours " + show(ours) + ", oracle " +
           show(theirs);
}

}  // namespace

int main() {
    std::ios::sync_with_stdio(false);
    std::string pending;
    Oracle oracle;
    std::map<std::string, int> explained;
    int files = 0, equal = 0, differing = 0, stopped = 0;
    while (ReadOracle(std::cin, pending, oracle)) {
        ++files;
        stopped += oracle.errorRow > 0;
        const Ours ours = OurTokens(oracle.file);
        auto compared = [&](const Position& at) {
            return oracle.rows.contains(at.first) && (oracle.errorRow == 0 || at.first < oracle.errorRow);
        };
        std::set<Position> places;
        for (const auto& [at, token] : ours.tokens)
            places.insert(at);
        for (const auto& [at, token] : oracle.tokens)
            places.insert(at);
        // Rows where the oracle expanded a macro: what follows the macro's
        // name on its row (a macro of // comments the rest out) is the
        // expansion's, not the source's.
        std::set<int> macroRows;
        for (const auto& [at, token] : oracle.tokens)
            if (std::size_t(at.first) >= ours.lines.size() ||
                !InSource(ours.lines[std::size_t(at.first)], at.second, token))
                macroRows.insert(at.first);
        std::string first;
        bool anyExplained = false;
        for (const Position& at : places) {
            if (!compared(at))
                continue;
            const auto o = ours.tokens.find(at);
            const auto t = oracle.tokens.find(at);
            const Token* mine = o == ours.tokens.end() ? nullptr : &o->second;
            const Token* theirs = t == oracle.tokens.end() ? nullptr : &t->second;
            if (mine && theirs && mine->kind == theirs->kind &&
                (mine->kind == 'K' ? Lower(mine->text) == Lower(theirs->text) : mine->text == theirs->text))
                continue;
            const std::string why = macroRows.contains(at.first)
                                        ? "on a line where fcl-passrc expanded a macro (as the compiler does under "
                                          "{$macro on}; the page shows the macro's name)"
                                        : Explanation(ours, at, mine, theirs);
            if (!why.empty()) {
                ++explained[why];
                anyExplained = true;
                continue;
            }
            if (first.empty())
                first = Describe(at, mine, theirs);
        }
        if (!first.empty()) {
            ++differing;
            std::cout << "DIFFERS " << oracle.file << " " << first << "\n";
        } else if (!anyExplained) {
            ++equal;
        }
    }
    for (const auto& [why, count] : explained)
        std::cout << "EXPLAINED " << count << " x " << why << "\n";
    std::cout << "FILES files " << files << " equal " << equal << " explained " << files - equal - differing
              << " differing " << differing << " stopped " << stopped << "\n";
    return differing == 0 ? 0 : 1;
}
