// SPDX-License-Identifier: GPL-3.0-or-later
// What a first visit opens with: a short program with a marked passage and
// line numbering on, so that Convert shows at once what the page does.
const TEXT = `{ A first program: change it, or open a file of your own. }
program Hello;
var
  Count: Integer;
begin
  for Count := 1 to 3 do
    WriteLn('Hello, world');  // this line is marked: red on the page
end.
`;
const MARKED = "WriteLn('Hello, world');";

export const welcome = {
  text: TEXT,
  marks: [[TEXT.indexOf(MARKED), TEXT.indexOf(MARKED) + MARKED.length]],
  numbering: true,
  hint: "Type or paste Pascal on the left (or Open… a file), select a passage and Mark Selection to make it red, then Convert, Download or Copy as HTML.",
};
