// SPDX-License-Identifier: GPL-3.0-or-later
#include "corpus.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "convert/document_text.h"

namespace veltrano::bench {
namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes, so CR LF pairs and any UTF-8 reach the caller unchanged; a file
// that cannot be opened yields an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each search resumes just after the text it inserted, so a replacement that contains the searched
// text is not matched again: "TShape" becoming "TShape3" is replaced once, not endlessly.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

// Statements for generated routine bodies; {n} becomes a number.
const char* const kStatements[] = {
    "  Total := Total + FItems[I].Weight * {n};",
    "  if (Value > {n}) and not FItems[I].Hidden then\r\n    Inc(Count)\r\n  else\r\n    Dec(Count);",
    "  for I := 0 to FItems.Count - 1 do\r\n  begin\r\n    Sum := Sum + FItems[I].Price;\r\n    if Sum > {n} then Break;\r\n  end;",
    "  Name := 'item ' + IntToStr(I); // fallback when the list has no name",
    "  { Row {n} is kept for the report; see TReport.AddRow }",
    "  while (Count > 0) and (Total > {n}) do\r\n    Total := Total / 2;",
    "  case Value mod {n} of\r\n    0: Result := 'zero';\r\n    1: Result := 'one';\r\n  else\r\n    Result := Format('%d items', [Value]);\r\n  end;",
    "  try\r\n    Stream.WriteBuffer(Header, SizeOf(Header));\r\n  finally\r\n    Stream.Free;\r\n  end;",
    "  (* Rounding to {n} places keeps the totals stable between runs. *)",
    "  with FItems[{n} mod FItems.Count] do\r\n    Caption := Format('%s (%d)', [Name, Count]);",
    "  Result := (X shl 2) xor (Y shr {n}) or (Z and $FF);",
    "  repeat\r\n    Dec(Count);\r\n  until Count <= {n};",
};

// Replaces every "{n}" in the statement, for example "Weight * {n};" with n = 42 gives "Weight *
// 42;".
std::string Numbered(std::string statement, unsigned n) {
    ReplaceAll(statement, "{n}", std::to_string(n));
    return statement;
}

// The header declares the locals (I, Count, Sum, Name) that the statements in kStatements use.
// Every draw comes from the caller's generator, so a routine's text depends on how many routines
// were drawn before it with the same generator.
std::string GeneratedRoutine(int unit, int routine, std::mt19937& random) {
    std::string text = "procedure TWorker" + std::to_string(unit) + ".Step" + std::to_string(routine) +
                       "(const Value: Integer; var Total: Double);\r\nvar\r\n"
                       "  I, Count: Integer;\r\n  Sum: Currency;\r\n  Name: string;\r\nbegin\r\n"
                       "  Count := 0;\r\n";
    // Picks any entry of kStatements with equal chance, so the table can grow without changing
    // this line.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kStatements) - 1);
    std::uniform_int_distribution<unsigned> number(2, 9999);
    // Gives 4 to 9 statements per routine.
    const int statements = 4 + static_cast<int>(random() % 6);
    for (int i = 0; i < statements; ++i)
        text += Numbered(kStatements[pick(random)], number(random)) + "\r\n";
    return text + "end;\r\n\r\n";
}

}  // namespace

// The extension test is case-sensitive. Sorting makes the order independent of the directory's
// listing order, so a unit number picks the same example on every run.
std::vector<std::string> ReadExamples(const fs::path& dir) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".pas" || entry.path().extension() == ".dpr")
            paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> texts;
    for (const auto& path : paths)
        texts.push_back(ReadFile(path));
    return texts;
}

std::vector<std::string> TypicalLines() {
    return {
        "unit MainUnit;",
        "interface",
        "uses Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, Dialogs;",
        "  TForm1 = class(TForm)",
        "    procedure Button1Click(Sender: TObject);",
        "    property Items[Index: Integer]: TItem read GetItem write SetItem; default;",
        "  private",
        "    { Private declarations }",
        "var",
        "  Form1: TForm1;",
        "implementation",
        "{$R *.DFM}",
        "procedure TForm1.Button1Click(Sender: TObject);",
        "begin",
        "  if OpenDialog1.Execute then",
        "    Memo1.Lines.LoadFromFile(OpenDialog1.FileName);",
        "  for I := 0 to ListBox1.Items.Count - 1 do",
        "    if Pos('error', LowerCase(ListBox1.Items[I])) > 0 then Inc(Errors);",
        "  ShowMessage(Format('%d errors found', [Errors])); // tell the user",
        "  x := a and b or not c;",
        "  while not Eof(F) do ReadLn(F, S);",
        "  Result := (A < B) and (C > D);",
        "  raise Exception.Create('Cannot open file ' + FileName);",
        "  end;",
        "end.",
        "",
    };
}

// The examples' lines come first, in the examples' order, and the typical lines after them. The
// temporary vector's strings are moved rather than copied.
std::vector<std::string> RealLines(const std::vector<std::string>& examples) {
    std::vector<std::string> lines;
    for (const auto& text : examples)
        ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    for (auto& line : TypicalLines())
        lines.push_back(std::move(line));
    return lines;
}

// The generator is seeded with the unit number, so the same number always gives the same text.
// Examples are taken in turn: with 5 examples, unit 7 is based on example 2. The examples must not
// be empty, because the index is a remainder of their count.
std::string GeneratedUnit(int number, const std::vector<std::string>& examples) {
    std::mt19937 random(static_cast<unsigned>(number));
    std::string text = examples[static_cast<std::size_t>(number) % examples.size()];
    const std::string n = std::to_string(number);
    for (const char* name :
         {"Geometry", "Inventory", "MainForm", "Checksums", "TPolygon", "TShape", "TMainForm", "TArticle"})
        ReplaceAll(text, name, name + n);
    // The example's final "end." closes the unit; the routines go before it.
    const std::size_t end = text.rfind("end.");
    std::string routines;
    for (int routine = 0; routine < 12; ++routine)
        routines += GeneratedRoutine(number, routine, random);
    text.insert(end == std::string::npos ? text.size() : end, routines);
    return text;
}

// Whole units are appended from unit 0 until the size reaches bytes, so the text can overshoot by
// up to one unit. A request for 0 bytes returns an empty string.
std::string SourceCorpus(const std::vector<std::string>& examples, std::size_t bytes) {
    std::string text;
    for (int unit = 0; text.size() < bytes; ++unit)
        text += GeneratedUnit(unit, examples);
    return text;
}

// Only whole 24-byte pieces are added, so the length rounds up to a multiple of 24: 1 MB
// (1,048,576 bytes) becomes 43,691 pieces, or 1,048,584 bytes. Reserving space first avoids
// reallocation while the line grows.
std::string LongLine(std::size_t bytes) {
    const std::string piece = "begin x := 'begin'; end ";
    std::string line;
    line.reserve(bytes + piece.size());
    while (line.size() < bytes)
        line += piece;
    return line;
}

// Adds whole pieces, as LongLine does, and the line contains no line break.
std::string DenseLine(std::size_t bytes) {
    const std::string piece =
        "begin if not a and b or c then while x do for i := 0 to n do with y do case z of end; end. ";
    std::string line;
    line.reserve(bytes + piece.size());
    while (line.size() < bytes)
        line += piece;
    return line;
}

// The fixed seed gives the same passages on every run.
std::vector<std::string> MarkedPassages(const std::string& text, std::size_t count) {
    std::vector<std::string> passages;
    std::mt19937 random(1000);
    std::uniform_int_distribution<std::size_t> length(8, 40);
    // Starts on a character that is no line break, ends before a line break.
    auto skip = [&](std::size_t i) {
        // Starting bytes of the form 10xxxxxx are UTF-8 continuation bytes. Skipping them, along
        // with CR and LF, makes a passage begin at the start of a character.
        const auto c = [&] { return static_cast<unsigned char>(text[i]); };
        while (i < text.size() && ((c() & 0xC0) == 0x80 || c() == '\r' || c() == '\n'))
            ++i;
        return i;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t from = skip(text.size() / count * i);
        // The length is counted in bytes, not characters, and is cut short at the end of the text.
        std::size_t to = std::min(text.size(), from + length(random));
        // Extends the end past continuation bytes, so the last character is never split.
        while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80)
            ++to;
        const std::string passage = text.substr(from, to - from);
        // Keeps only the part before the first line break. A passage whose start reached the end
        // of the text comes out empty.
        passages.push_back(passage.substr(0, passage.find_first_of("\r\n")));
    }
    return passages;
}

// Lines are used cyclically: with 3 lines and count 5, the lines used are 0, 1, 2, 0, 1. The lines
// must not be empty when count is above zero.
std::string LinesFile(const std::vector<std::string>& lines, std::size_t count, bool openBrace) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (openBrace)
            text += "{ ";
        text += lines[i % lines.size()];
        text += "\r\n";
    }
    return text;
}

// Counts lines in the same way that RealLines splits them, because both use ForEachLine.
std::size_t CountLines(const std::string& text) {
    std::size_t count = 0;
    ForEachLine(text, [&](std::string_view) { ++count; });
    return count;
}

}  // namespace veltrano::bench
