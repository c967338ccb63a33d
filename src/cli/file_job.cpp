#include "cli/file_job.h"

#include <filesystem>
#include <new>
#include <set>

#include "cli/input_file.h"
#include "cli/page_file.h"
#include "convert/document_text.h"
#include "convert/html_document.h"

namespace veltrano::cli {
namespace {

namespace fs = std::filesystem;

std::string OutputPathFor(const std::string& input, const CommandLine& commandLine) {
    if (commandLine.outputFile) return *commandLine.outputFile;
    if (input == kStandardStream) return kStandardStream;
    fs::path page = input;
    if (commandLine.outputDir) page = fs::path(*commandLine.outputDir) / page.filename();
    page.replace_extension(".htm");
    return page.string();
}

fs::path Canonical(const std::string& path) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? fs::absolute(path, ec).lexically_normal() : canonical;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

}  // namespace

std::vector<FileJob> PlanJobs(const CommandLine& commandLine) {
    std::set<fs::path> inputs;
    for (const auto& input : commandLine.inputs)
        if (input != kStandardStream) inputs.insert(Canonical(input));

    std::vector<FileJob> jobs;
    std::set<fs::path> outputs;
    for (const auto& input : commandLine.inputs) {
        FileJob job;
        job.input = input;
        job.output = OutputPathFor(input, commandLine);
        job.title = input == kStandardStream ? "Untitled" : ExtractFileName(input);
        if (job.output != kStandardStream) {
            const fs::path output = Canonical(job.output);
            job.outputRefused = inputs.count(output) || !outputs.insert(output).second ||
                                (input != kStandardStream && SameFile(job.output, input));
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}

JobOutcome RunJob(const FileJob& job, ConversionOptions& options) {
    const JobOutcome cannotCreate{false, "Cannot create file " + job.output};
    if (job.outputRefused) return cannotCreate;
    try {
        std::string text;
        {
            const auto bytes = ReadInputBytes(job.input);
            if (!bytes) return {false, "Cannot open file " + job.input};
            text = DecodeText(*bytes);
        }
        options.fileName = job.title;
        CommentState state;
        std::string page = ConvertDocument(text, options, state);
        std::string().swap(text);
        if (!WritePage(job.output, page)) return cannotCreate;
        return {};
    } catch (const std::bad_alloc&) {
        return {false, "Not enough memory to convert " + job.input};
    }
}

}  // namespace veltrano::cli
