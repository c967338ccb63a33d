// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the command line asks for, and the texts that describe it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/line_ranges.h"
#include "convert/page_style.h"

namespace veltrano::cli {

// A mark given on the command line: its text, or a file of marks.
struct MarkSource {
    enum class Kind { Text, File };
    Kind kind;
    std::string value;
};

// "-" names standard input as a FILE and standard output as OUT.
inline constexpr const char* kStandardStream = "-";

struct CommandLine {
    bool numbering = false;
    bool fragment = false;          // only the <pre> block, for pasting into a page of one's own
    std::vector<MarkSource> marks;  // in command-line order
    std::optional<std::string> outputFile;
    std::optional<std::string> outputDir;
    std::vector<std::string> inputs;  // none named: standard input
    std::optional<std::string> title;
    // Not given: 0 on the classic page, 1 on the others (as publishers count).
    std::int32_t firstNumber = 0;
    bool firstNumberGiven = false;
    PageStyle style = PageStyle::Classic;
    std::optional<ColouringRules> rules;  // none: the style's default
    int tabWidth = 0;                     // 0: tabs left as they are
    std::optional<std::string> encoding;
    // Lines by the numbers the page shows: marked whole, and the part converted.
    std::vector<LineNumberRange> markLines;
    std::optional<LineNumberRange> lineRange;
    // The modern and inline pages' anchors, language, colours and linked sheet.
    std::string anchorPrefix = "L";
    std::string language = "en";
    ColorScheme colorScheme = ColorScheme::Auto;
    std::optional<std::string> styleSheetLink;
    // The Pascal files in the folders named, their tree kept under -d.
    bool recursive = false;
    // Replaces a file's extension in its page's name; one that starts with
    // "+" is added to the whole name instead (a.pas.htm beside a.inc.htm).
    std::string suffix = ".htm";
    bool help = false;
    bool version = false;
    bool printStyleSheet = false;
};

struct ParseResult {
    CommandLine commandLine;
    std::string error;  // not empty: a usage error, described for the user
};

// The files a FILE argument stands for (see FilesNamedBy in process_io.h).
using FileNames = std::vector<std::string> (*)(const std::string& argument);

// args without the program name. filesNamedBy, when given, turns every FILE
// argument into the files it stands for, before the count of files is checked;
// option values are left as they are.
ParseResult ParseCommandLine(const std::vector<std::string>& args, FileNames filesNamedBy = nullptr);

std::string UsageText();
std::string VersionText();
// What follows a usage error's one line.
std::string TryHelpText();

}  // namespace veltrano::cli
