#pragma once
// One input file's way to its page.
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "convert/converter.h"

namespace veltrano::cli {

struct FileJob {
    std::string input;  // "-": standard input
    std::string output; // "-": standard output
    std::string title;  // the page's title: the input's file name
    // Writing output would replace an input or another job's page.
    bool outputRefused = false;
};

// A job for every input of the command line, in order.
std::vector<FileJob> PlanJobs(const CommandLine& commandLine);

struct JobOutcome {
    bool ok = true;
    std::string message; // for the user when not ok
};

// Reads, converts and writes one file with a clear comment state. options
// gives numbering and marks; its file name is set to the job's title.
JobOutcome RunJob(const FileJob& job, ConversionOptions& options);

}  // namespace veltrano::cli
