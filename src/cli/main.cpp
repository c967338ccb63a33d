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
#include "convert/page_builder.h"
#include "files/file_error.h"
#include "files/safe_file.h"
#include "files/standard_descriptors.h"
#include "files/utf8_path.h"

namespace {

using namespace veltrano::cli;
using veltrano::SourceEncoding;

// Fewer files finish before a bar would tell anything.
constexpr std::size_t kProgressMinFiles = 20;

// Temporary files are registered for removal on a signal in a fixed number of slots.
constexpr unsigned kMaxWorkers = veltrano::kMaxTrackedTempFiles;

// Makes the folder pages go into, with its parents, as mkdir -p does; error
// is the errno when it cannot be made, or is there but not a folder.
bool MakeFolder(const std::string& path, int& error) {
    std::error_code ec;
    const std::filesystem::path folder = veltrano::PathFromUtf8(path);
    std::filesystem::create_directories(folder, ec);
    // The test is made whatever create_directories reported, so a folder that is already there
    // counts as made.
    if (std::filesystem::is_directory(folder))
        return true;
    // When a file stands at the path, the EEXIST from create_directories becomes ENOTDIR; any
    // other error code is kept as reported.
    error = ec && ec.value() != EEXIST ? ec.value() : ENOTDIR;
    return false;
}

JobOptions OptionsOf(const CommandLine& commandLine) {
    JobOptions options;
    options.numbering = commandLine.numbering;
    options.fragment = commandLine.fragment;
    options.firstNumber = commandLine.firstNumber;
    options.style = commandLine.style;
    // With no rules given, the default follows the chosen page style.
    options.rules = commandLine.rules.value_or(veltrano::DefaultRules(commandLine.style));
    options.tabWidth = commandLine.tabWidth;
    options.anchorPrefix = commandLine.anchorPrefix;
    options.language = commandLine.language;
    options.colorScheme = commandLine.colorScheme;
    // With no link given, the option is an empty string.
    options.styleSheetLink = commandLine.styleSheetLink.value_or("");
    options.markLines = commandLine.markLines;
    options.lineRange = commandLine.lineRange;
    return options;
}

unsigned WorkerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency returns 0 when the count is unknown, so that case gets one worker;
    // otherwise the count is capped at the number of temp-file slots.
    return cores == 0 ? 1 : std::min(cores, kMaxWorkers);
}

}  // namespace

int main(int argc, char** argv) {
    // This runs before anything can open a file or write a message.
    veltrano::OpenClosedStandardDescriptors();
    UseBinaryStandardStreams();
    const ParseResult parsed = ParseCommandLine(CommandLineArguments(argc, argv), FilesNamedBy);
    if (!parsed.error.empty()) {
        WriteMessage(stderr, "veltrano-convert: " + parsed.error + "\n" + TryHelpText());
        // Exit status 2 means the command line was wrong; 1 means a run failed.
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

    // The style sheet depends only on the fragment and colour-scheme choices; no inputs are read
    // and no pages are made.
    if (commandLine.printStyleSheet) {
        veltrano::PageOptions page;
        page.fragment = commandLine.fragment;
        page.colorScheme = commandLine.colorScheme;
        WriteMessage(stdout, veltrano::ModernStyleSheet(page));
        return 0;
    }

    JobOptions options = OptionsOf(commandLine);
    // The assignment inside the condition stores the parsed encoding and tests it in one step; an
    // unknown name stops the run with status 2.
    if (commandLine.encoding && !(options.encoding = SourceEncoding::Named(*commandLine.encoding))) {
        WriteMessage(stderr, "veltrano-convert: unknown encoding '" +
                                 veltrano::EscapedForMessage(*commandLine.encoding) + "'\n" + TryHelpText());
        return 2;
    }
    std::string unreadable;
    int error = 0;
    // Marks are loaded once, before any job starts, and a failure names the file that could not be
    // read.
    if (!LoadMarks(commandLine.marks, options.marks, unreadable, error)) {
        WriteMessage(stderr, "veltrano-convert: " + MessageLine(veltrano::OpenError(unreadable, error)) + "\n");
        return 1;
    }
    // Said once, not once for each page that could not go there.
    if (commandLine.outputDir && !MakeFolder(*commandLine.outputDir, error)) {
        WriteMessage(stderr, "veltrano-convert: Cannot write into folder " +
                                 veltrano::EscapedForMessage(*commandLine.outputDir) + ": " +
                                 veltrano::ErrorText(error) + "\n");
        return 1;
    }

    const std::vector<FileJob> jobs = PlanJobs(commandLine);
    // Splitting each block across two cores only pays off for a lone file; in a batch, the workers
    // already take one file each.
    options.split = jobs.size() == 1 && WorkerCount() > 1;
    std::optional<ProgressBar> progress;
    // The bar appears only when there are at least 20 jobs and stderr is a console, so piped or
    // redirected output gets no bar.
    if (jobs.size() >= kProgressMinFiles && IsConsole(stderr))
        progress.emplace(stderr, jobs.size());
    // The handlers are set up after every early exit and before RunBatch creates any temporary
    // file.
    veltrano::RemoveTempFilesOnSignals();
    const std::size_t failures = RunBatch(jobs, options, WorkerCount(), stderr, progress ? &*progress : nullptr);
    // Any failed job makes the exit status 1.
    return failures == 0 ? 0 : 1;
}
