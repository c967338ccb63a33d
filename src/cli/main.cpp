// veltrano-convert: Pascal source files to HTML pages from the command line.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/marks.h"
#include "cli/process_io.h"
#include "files/file_error.h"
#include "files/safe_file.h"

namespace {

using namespace veltrano::cli;

// Fewer files finish before a bar would tell anything.
constexpr std::size_t kProgressMinFiles = 20;

// Temporary files are registered for removal on a signal in a fixed number of slots.
constexpr unsigned kMaxWorkers = veltrano::kMaxTrackedTempFiles;

unsigned WorkerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : std::min(cores, kMaxWorkers);
}

}  // namespace

int main(int argc, char** argv) {
    UseBinaryStandardStreams();
    const ParseResult parsed = ParseCommandLine(CommandLineArguments(argc, argv), FilesNamedBy);
    if (!parsed.error.empty()) {
        WriteMessage(stderr, "veltrano-convert: " + parsed.error + "\n\n" + UsageText());
        return 2;
    }
    const CommandLine& commandLine = parsed.commandLine;
    if (commandLine.help) {
        WriteMessage(stdout, UsageText());
        return 0;
    }
    if (commandLine.version) {
        WriteMessage(stdout, VersionText());
        return 0;
    }

    JobOptions options;
    options.numbering = commandLine.numbering;
    options.fragment = commandLine.fragment;
    std::string unreadable;
    int error = 0;
    if (!LoadMarks(commandLine.marks, options.marks, unreadable, error)) {
        WriteMessage(stderr, MessageLine(veltrano::OpenError(unreadable, error)) + "\n");
        return 1;
    }

    const std::vector<FileJob> jobs = PlanJobs(commandLine);
    options.split = jobs.size() == 1 && WorkerCount() > 1;
    std::optional<ProgressBar> progress;
    if (jobs.size() >= kProgressMinFiles && IsConsole(stderr)) progress.emplace(stderr, jobs.size());
    veltrano::RemoveTempFilesOnSignals();
    const std::size_t failures =
        RunBatch(jobs, options, WorkerCount(), stderr, progress ? &*progress : nullptr);
    return failures == 0 ? 0 : 1;
}
