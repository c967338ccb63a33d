// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/pascal_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/highlighter.h"

namespace veltrano {
namespace {

// The lines with each token in a tag of its kind: <k> reserved word, <c>
// comment, <d> directive, <s> string, <n> number.
std::string Tagged(const std::vector<std::string>& lines) {
    // One PascalState runs through all the lines, so a comment, string, asm block or mode set on
    // one line governs the next lines.
    PascalState state;
    std::string out;
    std::vector<PascalToken> tokens;
    for (const std::string& line : lines) {
        tokens.clear();
        // Each line is read with what earlier lines left open. In the ''' case, the third line is
        // a string up to its closing quotes, and "begin" after it is a reserved word again.
        ScanPascalLine(line, state, tokens);
        std::size_t at = 0;
        for (const PascalToken& token : tokens) {
            // The tags are picked by the kind's integer value, so their order has to follow the
            // kinds' declared order.
            static constexpr const char* kTags[] = {"k", "c", "d", "s", "n"};
            const std::string tag = kTags[static_cast<int>(token.kind)];
            // Copies the untagged text since the previous token. This relies on tokens arriving
            // sorted by begin and not overlapping, with begin and end as byte offsets into the
            // line.
            out += line.substr(at, token.begin - at);
            out += "<" + tag + ">" + line.substr(token.begin, token.end - token.begin) + "</" + tag + ">";
            at = token.end;
        }
        out += line.substr(at);
        out += '\n';
    }
    // Drops the break after the last line, so a one-line case compares with no trailing newline.
    out.pop_back();
    return out;
}

// Runs the classic highlighter over the same lines with index 0 and numbering off, so no number is
// prefixed; its CommentState carries open comments from line to line.
std::string Classic(const std::vector<std::string>& lines) {
    CommentState state;
    std::string out;
    for (const std::string& line : lines)
        out += HighlightLine(line, 0, false, state) + "\n";
    out.pop_back();
    return out;
}

// Holds one construct's lines with the markup each rule set gives for them.
struct Case {
    std::vector<std::string> lines;
    std::string classic;  // the classic rules' markup, kept to show what they do
    // Gives the same lines as Tagged writes them, which is the reading the scanner is held to.
    std::string pascal;
};

// Every construct the compiler reads, under both rule sets.
const Case kCases[] = {
    {{"const Url = 'http://example.com';"},
     "<b>const</b> Url = 'http:<font color=\"navy\"><i>//example.com';</i></font>",
     "<k>const</k> Url = <s>'http://example.com'</s>;"},
    {{"WriteLn('(* not a comment *)')"},
     "WriteLn('<font color=\"navy\"><i>(* <b>not</b> a comment *)</i></font>')",
     "WriteLn(<s>'(* not a comment *)'</s>)"},
    {{"{ x{$ifndef A} }", "begin"},
     "<font color=\"navy\"><i>{ x<font color=\"navy\"><i>{$ifndef A}</i></font> }</i></font>\n<b>begin</b>",
     "<c>{ x{$ifndef A} }</c>\n<k>begin</k>"},
    {{"var x: Integer; { it's }"},
     "var x: Integer; <font color=\"navy\"><i>{ it's }</i></font>",
     "<k>var</k> x: Integer; <c>{ it's }</c>"},
    {{"a := b; { begin } c := d;                          // e"},
     "a := b; <font color=\"navy\"><i>{ <b>begin</b> }</i></font> c := d;                          "
     "<font color=\"navy\"><i>// e</i></font>",
     "a := b; <c>{ begin }</c> c := d;                          <c>// e</c>"},
    {{"{$inline on} procedure P(Index: Integer); inline;"},
     "<font color=\"navy\"><i>{$<b>inline</b> on}</i></font> <b>procedure</b> P(<b>Index</b>: Integer); <b>inline</b>;",
     "<d>{$inline on}</d> <k>procedure</k> P(Index: Integer); inline;"},
    {{"property Items[Index: Integer]: T read Get write Put; default;"},
     "<b>property</b> Items[<b>Index</b>: Integer]: T <b>read</b> Get <b>write</b> Put; <b>default</b>;",
     "<k>property</k> Items[Index: Integer]: T read Get write Put; default;"},
    // Nesting: FPC and ObjFPC modes count { } levels, Delphi and TP do not.
    {{"{ a { b } c } x := 1;"},
     "<font color=\"navy\"><i>{ a <font color=\"navy\"><i>{ b }</i></font> c }</i></font> x := 1;",
     "<c>{ a { b } c }</c> x := <n>1</n>;"},
    {{"{$mode delphi}", "{ a { b } c } x := 1;"},
     "<font color=\"navy\"><i>{$mode delphi}</i></font>\n"
     "<font color=\"navy\"><i>{ a <font color=\"navy\"><i>{ b }</i></font> c }</i></font> x := 1;",
     "<d>{$mode delphi}</d>\n<c>{ a { b }</c> c } x := <n>1</n>;"},
    {{"{$MODE TP} { a { b } if"},
     "<font color=\"navy\"><i>{$MODE TP}</i></font> <font color=\"navy\"><i>{ a "
     "<font color=\"navy\"><i>{ b }</i></font> <b>if</b>",
     "<d>{$MODE TP}</d> <c>{ a { b }</c> <k>if</k>"},
    {{"(* a (* b *) c *) x", "(* { *) y"},
     "<font color=\"navy\"><i>(* a <font color=\"navy\"><i>(* b *)</i></font> c *)</i></font> x\n"
     "<font color=\"navy\"><i>(* <font color=\"navy\"><i>{ *)</i></font> y",
     "<c>(* a (* b *) c *)</c> x\n<c>(* { *)</c> y"},
    {{"{$mode delphi}(* a (* b *) c *)"},
     "<font color=\"navy\"><i>{$mode delphi}</i></font><font color=\"navy\"><i>(* a <font color=\"navy\"><i>(* b "
     "*)</i></font> c *)</i></font>",
     "<d>{$mode delphi}</d><c>(* a (* b *)</c> c *)"},
    {{"(*) still open", "*) x"},
     "<font color=\"navy\"><i>(*)</i></font> still open\n*)</i></font> x",
     "<c>(*) still open</c>\n<c>*)</c> x"},
    {{"{ one", "  two } begin"},
     "<font color=\"navy\"><i>{ one\n  two }</i></font> begin",
     "<c>{ one</c>\n<c>  two }</c> <k>begin</k>"},
    {{"x := 1; // end of begin"},
     "x := 1; <font color=\"navy\"><i>// end of begin</i></font>",
     "x := <n>1</n>; <c>// end of begin</c>"},
    {{"{$R *.res}(*$H+*) //{"},
     "<font color=\"navy\"><i>{$R *.res}</i></font><font color=\"navy\"><i>(*$H+*)</i></font> "
     "<font color=\"navy\"><i>//<font color=\"navy\"><i>{</i></font>",
     "<d>{$R *.res}</d><d>(*$H+*)</d> <c>//{</c>"},
    // Strings: doubled quotes, control characters, multi-line strings.
    {{"s := 'it''s' + 'a'#13#10'b' + #$0A + #&12 + ^M^J;"},
     "s := 'it''s' + 'a'#13#10'b' + #$0A + #&amp;12 + ^M^J;",
     "s := <s>'it''s'</s> + <s>'a'#13#10'b'</s> + <s>#$0A</s> + <s>#&12</s> + <s>^M^J</s>;"},
    {{"type P = ^T; var q: ^Integer; begin q := p^; c := ^M; end"},
     "<b>type</b> P = ^T; <b>var</b> q: ^Integer; <b>begin</b> q := p^; c := ^M; <b>end</b>",
     "<k>type</k> P = ^T; <k>var</k> q: ^Integer; <k>begin</k> q := p^; c := <s>^M</s>; <k>end</k>"},
    {{"s := '''", "  it's {here}", "  ''';  begin"},
     "s := '''\n  it's <font color=\"navy\"><i>{here}</i></font>\n  ''';  <b>begin</b>",
     "s := <s>'''</s>\n<s>  it's {here}</s>\n<s>  '''</s>;  <k>begin</k>"},
    {{"s := 'open", "begin"}, "s := 'open\n<b>begin</b>", "s := <s>'open</s>\n<k>begin</k>"},
    // Numbers, and & before a word.
    {{"x := $FF + &17 + %101 + 1.5e3 + 2E-3 + 7;"},
     "x := $FF + &amp;17 + %101 + 1.5e3 + 2E-3 + 7;",
     "x := <n>$FF</n> + <n>&17</n> + <n>%101</n> + <n>1.5e3</n> + <n>2E-3</n> + <n>7</n>;"},
    {{"for i := 1..10 do a[1.]; x.e5"},
     "<b>for</b> i := 1..10 <b>do</b> a[1.]; x.e5",
     "<k>for</k> i := <n>1</n>..<n>10</n> <k>do</k> a[<n>1</n>.]; x.e5"},
    {{"&begin := &end + 1;"}, "&amp;<b>begin</b> := &amp;<b>end</b> + 1;", "&begin := &end + <n>1</n>;"},
    {{"{$mode delphi} x := %101;"},
     "<font color=\"navy\"><i>{$mode delphi}</i></font> x := %101;",
     "<d>{$mode delphi}</d> x := %<n>101</n>;"},
    // Reserved words by mode; modifiers and the system unit's names are not reserved.
    {{"try raise except finally class as is operator string self true result"},
     "<b>try</b> <b>raise</b> <b>except</b> <b>finally</b> <b>class</b> as is operator <b>string</b> "
     "self true result",
     "<k>try</k> <k>raise</k> <k>except</k> <k>finally</k> <k>class</k> <k>as</k> <k>is</k> <k>operator</k> "
     "<k>string</k> self true result"},
    {{"{$mode fpc}try class operator"},
     "<font color=\"navy\"><i>{$mode fpc}</i></font><b>try</b> <b>class</b> operator",
     "<d>{$mode fpc}</d>try class <k>operator</k>"},
    {{"{$mode delphi}try class operator"},
     "<font color=\"navy\"><i>{$mode delphi}</i></font><b>try</b> <b>class</b> operator",
     "<d>{$mode delphi}</d><k>try</k> <k>class</k> operator"},
    {{"{$mode tp}try class property"},
     "<font color=\"navy\"><i>{$mode tp}</i></font><b>try</b> <b>class</b> <b>property</b>",
     "<d>{$mode tp}</d>try class property"},
    {{"end. Form1 or BEGIN x.Read"},
     "<b>end.</b> Form1 or <b>BEGIN</b> x.Read",
     "<k>end</k>. Form1 <k>or</k> <k>BEGIN</k> x.Read"},
    // asm blocks: only their end is a word; comments and strings stay.
    {{"asm", "  and eax, $FF  // mask", "  mov al, 'a'", "end; and"},
     "<b>asm</b>\n  <b>and</b> eax, $FF  <font color=\"navy\"><i>// mask</i></font>\n  mov al, 'a'\n<b>end</b>; <b>and</b>",
     "<k>asm</k>\n  and eax, <n>$FF</n>  <c>// mask</c>\n  mov al, <s>'a'</s>\n<k>end</k>; <k>and</k>"},
};

TEST(PascalScanner, ReadsEachConstructAsTheCompilerDoesWhereTheClassicRulesDoNot) {
    for (const Case& c : kCases) {
        // Braces do not nest in Delphi and TP modes, so "{ a { b } c }" ends its comment at the
        // first "}" and leaves " c }" plain. The default mode counts depth and closes at the
        // second brace.
        EXPECT_EQ(Tagged(c.lines), c.pascal) << c.lines.front();
        // Classic markup may span lines: for "{ one" and "  two }" it opens the comment's tags on
        // the first line and closes them on the second, whereas the scanner gives each line its
        // own comment token.
        EXPECT_EQ(Classic(c.lines), c.classic) << c.lines.front();
    }
}

// In the default mode "{ a { b" ends two braces deep, and "} c }" closes both before "asm" sets
// inAsm.
TEST(PascalScanner, CarriesWhatALineLeavesOpenInItsState) {
    PascalState state;
    std::vector<PascalToken> tokens;
    ScanPascalLine("{ a { b", state, tokens);
    EXPECT_EQ(state.open, PascalState::Open::Brace);
    EXPECT_EQ(state.depth, 2);
    ScanPascalLine("} c } asm", state, tokens);
    EXPECT_EQ(state.open, PascalState::Open::None);
    EXPECT_TRUE(state.inAsm);
    // A directive in the (* *) form sets the mode just as the brace form does, and the word end
    // leaves the asm block.
    ScanPascalLine("(*$mode delphi*) end", state, tokens);
    EXPECT_FALSE(state.inAsm);
    EXPECT_EQ(state.mode, PascalMode::Delphi);
}

}  // namespace
}  // namespace veltrano
