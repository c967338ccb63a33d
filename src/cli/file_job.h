// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One input file's way to its page.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "encoding/source_encoding.h"

namespace veltrano::cli {

struct FileJob {
    std::string input;   // "-": standard input
    std::string output;  // "-": standard output
    std::string title;   // the page's title: the input's file name as text
    // Not empty: why output may not be written (it would replace an input or
    // another job's page).
    std::string refusal;
    // The page's folder is made first (a tree kept under -d).
    bool makeFolder = false;
};

// A job for every input of the command line, in order; with --recursive, a
// folder stands for its Pascal files and those of the folders under it.
std::vector<FileJob> PlanJobs(const CommandLine& commandLine);

struct JobOptions {
    bool numbering = false;
    bool fragment = false;
    std::int32_t firstNumber = 0;
    PageStyle style = PageStyle::Classic;
    ColouringRules rules = ColouringRules::Classic;
    int tabWidth = 0;
    std::string anchorPrefix = "L";
    std::string language = "en";
    ColorScheme colorScheme = ColorScheme::Auto;
    std::string styleSheetLink;
    // Lines marked whole, and the part of the text converted, by the
    // numbers the page shows; either needs the whole text.
    std::vector<LineNumberRange> markLines;
    std::optional<LineNumberRange> lineRange;
    // Given: the input's encoding, read whole and decoded by it. Otherwise
    // UTF-8 when valid, else Windows-1252, UTF-16 by its byte-order mark.
    std::optional<SourceEncoding> encoding;
    std::vector<std::string> marks;  // texts to show red, first occurrence each
    // How much of a file is read and converted at a time.
    std::size_t blockSize = 1 << 20;
    // Each block is converted on two cores (for a single file; a batch
    // already keeps the cores busy with one file each).
    bool split = false;
};

struct JobOutcome {
    bool ok = true;
    std::string message;                // for the user when not ok
    std::vector<std::string> warnings;  // for the user, ok or not
};

// Reads, converts and writes one file with a clear comment state. A regular
// file that needs no marks placed is streamed: read, converted and written a
// block at a time into the page's temporary file, so memory stays flat
// however large the file. Marks need the whole text (a mark's first
// occurrence can be anywhere), and so does a stream or UTF-16 input. The
// encoding and the end at a NUL are decided from the bytes converted: a
// file that changes between its survey and its conversion is converted
// again from a single read (or, its page gone out in part, reported).
JobOutcome RunJob(const FileJob& job, const JobOptions& options);

}  // namespace veltrano::cli
