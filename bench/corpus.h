// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pascal text for the benchmarks: the shipped examples, code generated in
// their style, and the hard cases the speed targets name.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace veltrano::bench {

// The texts of the *.pas and *.dpr files in dir, in name order.
std::vector<std::string> ReadExamples(const std::filesystem::path& dir);

// Lines as they come in everyday Delphi code, beyond the examples.
std::vector<std::string> TypicalLines();

// Every line of texts, then every typical line.
std::vector<std::string> RealLines(const std::vector<std::string>& examples);

// Unit number `number` of a generated code base: one of the examples, its
// identifiers numbered, followed by generated routines; about 600 lines.
std::string GeneratedUnit(int number, const std::vector<std::string>& examples);

// Generated units one after another until the text holds at least bytes.
std::string SourceCorpus(const std::vector<std::string>& examples, std::size_t bytes);

// A single line of "begin x := 'begin'; end " repeated to bytes.
std::string LongLine(std::size_t bytes);

// A single line of reserved words and little else, repeated to bytes: the
// most occurrences and bold spans a line of that length can hold.
std::string DenseLine(std::size_t bytes);

// count passages of text, as a user would select and mark them: taken at
// even distances through text, 8 to 40 characters long, without line breaks.
std::vector<std::string> MarkedPassages(const std::string& text, std::size_t count);

// count lines taken in turn from lines, each followed by CR LF; with
// openBrace every line starts with an unclosed "{ ".
std::string LinesFile(const std::vector<std::string>& lines, std::size_t count, bool openBrace);

std::size_t CountLines(const std::string& text);

}  // namespace veltrano::bench
