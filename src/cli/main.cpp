// SPDX-License-Identifier: GPL-3.0-or-later
// veltrano-convert: Pascal source files to HTML pages from the command line.
#include <algorithm>
#include <cerrno>
#include <filesystem>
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
#include "files/utf8_path.h"

namespace {

using namespace veltrano::cli;
using veltrano::SourceEncoding;

// Fewer files finish before a bar would tell anything.
constexpr std::size_t kProgressMinFiles = 20;

// Temporary files are registered for removal on a signal in a fixed number of slots.
constexpr unsigned kMaxWorkers = veltrano::kMaxTrackedTempFiles;

// Whether path names a folder (a link to one too); error is the errno when not.
bool IsFolder(const std::string& path, int& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(veltrano::PathFromUtf8(path), ec);
    if (std::filesystem::is_directory(status))
        return true;
    error = std::filesystem::exists(status) ? ENOTDIR : ENOENT;
    return false;
}

unsigned WorkerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : std::min(cores, kMaxWorkers);
}

}  // namespace

int main(int argc, char** argv) {
    UseBinaryStandardStreams();
    const ParseResult parsed = ParseCommandLine(CommandLineArguments(argc, argv), FilesNamedBy);
    if (!parsed.error.empty()) {
        WriteMessage(stderr, "veltrano-convert: " + parsed.error + "\n" + TryHelpText());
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
    if (commandLine.encoding && !(options.encoding = SourceEncoding::Named(*commandLine.encoding))) {
        WriteMessage(stderr, "veltrano-convert: unknown encoding '" + *commandLine.encoding + "'\n" + TryHelpText());
        return 2;
    }
    options.numbering = commandLine.numbering;
    options.fragment = commandLine.fragment;
    options.firstNumber = commandLine.firstNumber;
    options.style = commandLine.style;
    options.rules = commandLine.rules.value_or(veltrano::DefaultRules(commandLine.style));
    options.tabWidth = commandLine.tabWidth;
    std::string unreadable;
    int error = 0;
    if (!LoadMarks(commandLine.marks, options.marks, unreadable, error)) {
        WriteMessage(stderr, "veltrano-convert: " + MessageLine(veltrano::OpenError(unreadable, error)) + "\n");
        return 1;
    }
    // Said once, not once for each page that could not go there.
    if (commandLine.outputDir && !IsFolder(*commandLine.outputDir, error)) {
        WriteMessage(stderr, "veltrano-convert: Cannot write into folder " + *commandLine.outputDir + ": " +
                                 veltrano::ErrorText(error) + "\n");
        return 1;
    }

    const std::vector<FileJob> jobs = PlanJobs(commandLine);
    options.split = jobs.size() == 1 && WorkerCount() > 1;
    std::optional<ProgressBar> progress;
    if (jobs.size() >= kProgressMinFiles && IsConsole(stderr))
        progress.emplace(stderr, jobs.size());
    veltrano::RemoveTempFilesOnSignals();
    const std::size_t failures = RunBatch(jobs, options, WorkerCount(), stderr, progress ? &*progress : nullptr);
    return failures == 0 ? 0 : 1;
}
