// veltrano-convert: Pascal source files to HTML pages from the command line.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/marks.h"
#include "support/safe_file.h"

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
    const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "veltrano-convert: %s\n\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    const CommandLine& commandLine = parsed.commandLine;
    if (commandLine.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (commandLine.version) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }

    JobOptions options;
    options.numbering = commandLine.numbering;
    options.fragment = commandLine.fragment;
    std::string unreadable;
    int error = 0;
    if (!LoadMarks(commandLine.marks, options.marks, unreadable, error)) {
        std::fprintf(stderr, "Cannot open file %s: %s\n", unreadable.c_str(), veltrano::ErrorText(error).c_str());
        return 1;
    }

    const std::vector<FileJob> jobs = PlanJobs(commandLine);
    options.split = jobs.size() == 1 && WorkerCount() > 1;
    std::optional<ProgressBar> progress;
    if (jobs.size() >= kProgressMinFiles && isatty(fileno(stderr))) progress.emplace(stderr, jobs.size());
    veltrano::RemoveTempFilesOnSignals();
    const std::size_t failures =
        RunBatch(jobs, options, WorkerCount(), stderr, progress ? &*progress : nullptr);
    return failures == 0 ? 0 : 1;
}
