#pragma once
// What the command line asks for, and the texts that describe it.
#include <optional>
#include <string>
#include <vector>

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
    bool fragment = false; // only the <pre> block in its font element
    std::vector<MarkSource> marks; // in command-line order
    std::optional<std::string> outputFile;
    std::optional<std::string> outputDir;
    std::vector<std::string> inputs;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    CommandLine commandLine;
    std::string error; // not empty: a usage error, described for the user
};

// args without the program name.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
std::string VersionText();

}  // namespace veltrano::cli
