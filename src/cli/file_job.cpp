// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/file_job.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <system_error>

#include "cli/folder_files.h"
#include "cli/input_file.h"
#include "cli/page_sink.h"
#include "convert/byte_scan.h"
#include "convert/document_text.h"
#include "convert/html_document.h"
#include "convert/markers.h"
#include "convert/page_builder.h"
#include "files/file_error.h"
#include "files/safe_file.h"
#include "files/utf8_path.h"

namespace veltrano::cli {
namespace {

namespace fs = std::filesystem;

// A page's name: the file's name with its extension replaced by the
// suffix, or with a suffix that starts with "+" added to it.
fs::path PageName(fs::path page, const std::string& suffix) {
    if (suffix.starts_with('+'))
        page += PathFromUtf8(std::string_view(suffix).substr(1));
    else
        page.replace_extension(PathFromUtf8(suffix));
    return page;
}

// relativeFolder: where a file found in a folder lies under it, the same
// under -d.
std::string OutputPathFor(const std::string& input, const CommandLine& commandLine,
                          const std::string& relativeFolder = {}) {
    if (commandLine.outputFile)
        return *commandLine.outputFile;
    if (input == kStandardStream)
        return kStandardStream;
    fs::path page = PathFromUtf8(input);
    if (commandLine.outputDir)
        page = PathFromUtf8(*commandLine.outputDir) / PathFromUtf8(relativeFolder) / page.filename();
    return Utf8FromPath(PageName(page, commandLine.suffix));
}

// The path as a key: two keys are equal when the file system takes them for
// the same name.
fs::path Canonical(const std::string& name) {
    const fs::path path = PathFromUtf8(name);
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    return ComparablePath(ec ? fs::absolute(path, ec).lexically_normal() : canonical);
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(PathFromUtf8(a), PathFromUtf8(b), ec);
}

// A file name is text like a file's content: UTF-8 when it is valid UTF-8,
// Windows-1252 when not, so that the page's title is UTF-8 like the page.
std::string NameAsText(std::string_view name) {
    Utf8Validator validator;
    validator.Feed(name);
    if (validator.Complete())
        return std::string(name);
    std::string text;
    AppendWindows1252(name, text);
    return text;
}

bool AnyMark(const std::vector<std::string>& marks) {
    return std::any_of(marks.begin(), marks.end(), [](const std::string& mark) { return !mark.empty(); });
}

// Marks by text or lines marked by number: either is placed in the whole text.
bool MarksGiven(const JobOptions& options) { return AnyMark(options.marks) || !options.markLines.empty(); }

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

struct ReadFailure {
    int error;
};

// How a stream ended.
struct StreamEnd {
    bool endsWithBreak = true;  // the text's last character is a line break (or the text is empty)
    bool endsAtNul = false;
    bool startOver = false;  // a guess proved wrong after text went out in it
};

// The text of a regular file, streamed: read a block, convert its complete
// lines, keep the unfinished last line for the next block. Line breaks are
// found in the raw bytes (CR and LF are the same bytes in UTF-8 and in
// Windows-1252), and a CR at a block's end leaves a following LF to be
// skipped, so the lines are exactly those of the whole text.
//
// With a survey, the encoding and the text's end are those it found. Without
// one, the text is read once and guessed to be UTF-8 until a byte shows it is
// not, the end is found as it comes: while all before was ASCII, which reads
// the same in Windows-1252, the stream goes on in Windows-1252; else it has
// to start over (a UTF-16 text too).
StreamEnd StreamText(InputFile& file, const TextSurvey* survey, std::string& buffer, PageSink& sink) {
    StreamEnd end;
    const std::uint64_t textBytes = survey ? survey->textBytes : UINT64_MAX;
    bool utf8 = survey ? survey->utf8 : true;
    Utf8Validator guess;  // of the bytes read so far, without a survey
    std::string decoded;
    std::uint64_t offset = 0;
    std::size_t kept = 0;  // bytes of an unfinished line at the buffer's start
    bool skipLf = false;
    if (textBytes >= 3) {
        char bom[3];
        const auto got = file.Read(bom, 3, 0);
        if (!got)
            throw ReadFailure{file.Error()};
        const std::string_view start(bom, *got);
        // A byte-order mark is no part of the text, in whatever encoding.
        if (start == "\xEF\xBB\xBF") {
            offset = 3;
            guess.Feed(start);  // not ASCII: a wrong guess starts over
        } else if (!survey && StartsUtf16(start)) {
            end.startOver = true;
            return end;
        }
    }
    for (;;) {
        if (kept == buffer.size())
            buffer.resize(buffer.size() * 2);  // a line longer than a block
        const std::uint64_t left = textBytes - offset;
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size() - kept, left));
        const auto got = want ? file.Read(buffer.data() + kept, want, offset) : std::optional<std::size_t>(0);
        if (!got)
            throw ReadFailure{file.Error()};
        offset += *got;
        bool atEnd = *got == 0 || offset >= textBytes;
        std::string_view fresh(buffer.data() + kept, *got);
        if (!survey) {
            if (const std::size_t nul = fresh.find('\0'); nul != std::string_view::npos) {
                fresh = fresh.substr(0, nul);
                end.endsAtNul = atEnd = true;
            }
            if (utf8) {
                const bool asciiBefore = guess.Ascii();
                guess.Feed(fresh);
                if (!(atEnd ? guess.Complete() : guess.Valid())) {
                    end.startOver = !asciiBefore;
                    if (end.startOver)
                        return end;
                    utf8 = false;
                }
            }
        }
        std::string_view view(buffer.data(), kept + fresh.size());
        if (skipLf && !view.empty()) {
            if (view.front() == '\n')
                view.remove_prefix(1);
            skipLf = false;
        }
        std::size_t complete = view.size();
        if (!atEnd) {
            // The bytes kept from before hold no break: only the new ones
            // are searched, so a long line is read through once.
            const std::size_t lastBreak = FindLastLineBreak(view, kept);
            complete = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
            skipLf = complete > 0 && complete == view.size() && view[lastBreak] == '\r';
        }
        std::string_view text = view.substr(0, complete);
        if (!text.empty())
            end.endsWithBreak = IsBreak(text.back());
        if (!utf8) {
            decoded.clear();
            AppendWindows1252(text, decoded);
            text = decoded;
        }
        if (!sink.Lines(text))
            return end;
        kept = view.size() - complete;
        std::memmove(buffer.data(), view.data() + complete, kept);
        if (atEnd)
            break;
    }
    if (survey)
        end.endsAtNul = survey->endsAtNul;
    return end;
}

std::string Warning(const FileJob& job, const std::string& what) {
    return "veltrano-convert: warning: " + EscapedForMessage(job.input) + ": " + what;
}

std::string NulWarning(const FileJob& job, std::size_t line) {
    return Warning(job,
                   "the text ends at a NUL character on line " + std::to_string(line) + "; the rest is not converted");
}

std::string EncodingWarning(const FileJob& job, const std::string& encoding, const std::vector<std::size_t>& lines) {
    constexpr std::size_t kNamed = 5;
    std::string where = lines.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < std::min(lines.size(), kNamed); ++i)
        where += (i ? ", " : "") + std::to_string(lines[i]);
    if (lines.size() > kNamed)
        where += " and " + std::to_string(lines.size() - kNamed) + " more";
    return Warning(job, "bytes that are not " + encoding + " text on " + where + " are shown as \xEF\xBF\xBD");
}

// Every byte of the input: a text in a named encoding may hold NUL bytes
// (UTF-16) before the character that ends it.
std::optional<std::string> ReadAllBytes(InputFile& file) {
    constexpr std::size_t kChunk = 1 << 16;
    std::string bytes;
    if (file.Regular())
        bytes.reserve(file.Size());
    for (;;) {
        const std::size_t before = bytes.size();
        bytes.resize(before + kChunk);
        const auto got = file.Read(bytes.data() + before, kChunk, before);
        if (!got)
            return std::nullopt;
        bytes.resize(before + *got);
        if (*got == 0)
            return bytes;
    }
}

std::string MarksWarning(const FileJob& job) {
    return Warning(job, "the marks were not used: the text holds \xC2\xAB or \xC2\xBB of its own");
}

}  // namespace

std::vector<FileJob> PlanJobs(const CommandLine& commandLine) {
    std::vector<FolderFile> files;
    for (const auto& input : commandLine.inputs) {
        if (commandLine.recursive && input != kStandardStream && IsFolder(input)) {
            std::vector<FolderFile> found = PascalFilesIn(input);
            files.insert(files.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
        } else {
            files.push_back({input, {}});
        }
    }
    std::set<fs::path> inputs;
    for (const auto& file : files)
        if (file.path != kStandardStream)
            inputs.insert(Canonical(file.path));

    std::vector<FileJob> jobs;
    std::map<fs::path, std::string> outputs;  // page, input it is the page of
    for (const auto& [input, relativeFolder] : files) {
        FileJob job;
        job.input = input;
        job.output = OutputPathFor(input, commandLine, relativeFolder);
        job.makeFolder = commandLine.outputDir && !relativeFolder.empty();
        if (commandLine.title)
            job.title = NameAsText(*commandLine.title);
        else
            job.title = input == kStandardStream ? "Untitled" : NameAsText(ExtractFileName(input));
        if (job.output != kStandardStream) {
            const fs::path output = Canonical(job.output);
            if (inputs.count(output) || (input != kStandardStream && SameFile(job.output, input)))
                job.refusal = "It would replace an input file";
            else if (const auto [page, added] = outputs.emplace(output, input); !added)
                job.refusal = "It is also the page of " + EscapedForMessage(page->second);
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}

namespace {

// The stream's block: a text of up to two blocks is read in one piece, so
// that a small file takes no more memory than it needs and a line a little
// longer than a block is not read into a buffer grown again.
std::size_t StreamBlock(const InputFile& input, std::size_t blockSize) {
    const std::size_t block = std::max<std::size_t>(blockSize, 1);
    return input.Size() < 2 * block ? static_cast<std::size_t>(input.Size()) + 1 : block;
}

// How a page was written.
struct WrittenPage {
    bool written = false;
    std::size_t nulLine = 0;  // the line the text ends on at a NUL, or 0
    bool marksUnused = false;
};

// Reads the rest of input whole and writes its page to sink; nothing when it
// could not be read. invalidLines takes the lines that held bytes invalid in
// the encoding named.
std::optional<WrittenPage> WriteWholeTextPage(InputFile& input, const TextSurvey* survey, const JobOptions& options,
                                              PageSink& sink, std::vector<std::size_t>& invalidLines) {
    auto bytes = options.encoding ? ReadAllBytes(input) : ReadTextBytes(input, survey);
    if (!bytes)
        return std::nullopt;
    std::string text;
    std::string_view decoded;
    if (survey && survey->utf8 && !survey->utf16) {
        // The bytes are those surveyed, valid UTF-8 up to the NUL kept
        // behind them: the text itself, behind a byte-order mark.
        text = std::move(*bytes);
        decoded = text;
        if (decoded.starts_with("\xEF\xBB\xBF"))
            decoded.remove_prefix(3);
    } else {
        text = options.encoding ? options.encoding->Decode(*bytes, invalidLines) : DecodeText(*bytes);
        decoded = text;
    }
    std::string().swap(*bytes);
    WrittenPage page;
    page.nulLine = LineOfFirstNul(decoded);
    const std::string_view shown = TextBeforeNul(decoded);
    const bool marksGiven = MarksGiven(options);
    page.marksUnused = marksGiven && HoldsMarkers(shown);
    if (options.lineRange || (!options.markLines.empty() && !page.marksUnused))
        page.written = sink.SelectedLines(shown, page.marksUnused ? std::vector<std::string>() : options.marks);
    else if (marksGiven && !page.marksUnused)
        page.written = sink.MarkedLines(shown, options.marks);
    else
        page.written = sink.Lines(shown);
    return page;
}

// The folder of a page in a tree kept under -d; when it cannot be made,
// opening the page says why.
void MakePageFolder(const std::string& page) {
    std::error_code ec;
    fs::create_directories(PathFromUtf8(page).parent_path(), ec);
}

// The ways a file is read, in the order they are tried.
enum class Reading {
    Once,   // a regular file read once, UTF-8 guessed (see StreamText)
    Twice,  // a regular file surveyed first, then read again to be converted
    Whole,  // read once, in one piece
};

// What one way of reading gave: the outcome, or the way to try next when
// none of the page went out.
struct Attempt {
    std::optional<JobOutcome> outcome;
    Reading next = Reading::Whole;
};

// Ends a page whose lines are all written: its foot, the file made whole,
// and what the user is told. A source written to meanwhile may have given
// lines of two states: that page is not kept.
JobOutcome FinishPage(const FileJob& job, const InputFile& input, const FileWriter& writer, PageSink& sink,
                      const WrittenPage& page, JobOutcome outcome) {
    outcome.ok = false;
    if (page.written && input.ChangedSinceOpened()) {
        outcome.message =
            writer.WritesAsItGoes()
                ? MessageLine({FileError::Action::Open, job.input, "It changed while it was read"})
                : EscapedForMessage(job.input) + " changed while it was converted; the page was not written.";
        return outcome;
    }
    if (!page.written || !sink.Finish()) {
        outcome.message = MessageLine(CreateError(job.output, writer.Error()));
        return outcome;
    }
    outcome.ok = true;
    if (page.nulLine)
        outcome.warnings.push_back(NulWarning(job, page.nulLine));
    if (page.marksUnused)
        outcome.warnings.push_back(MarksWarning(job));
    return outcome;
}

// Reads, converts and writes one file. A guess proved wrong is tried again
// surveyed, and a file found changed between survey and conversion from a
// single read whose bytes decide everything; unless the page went out
// already (standard output).
Attempt ConvertJob(const FileJob& job, const JobOptions& options, Reading reading) {
    JobOutcome outcome;
    auto fail = [&](const FileError& error) {
        outcome.ok = false;
        outcome.message = MessageLine(error);
        return Attempt{outcome};
    };
    if (!job.refusal.empty())
        return fail({FileError::Action::Create, job.output, job.refusal});
    InputFile input;
    FileWriter writer;
    auto changed = [&] {
        if (!writer.WritesAsItGoes())
            return Attempt{std::nullopt, Reading::Whole};
        return fail({FileError::Action::Open, job.input, "It changed while it was read"});
    };
    try {
        if (!input.Open(job.input))
            return fail(OpenError(job.input, input.Error()));
        if (job.makeFolder)
            MakePageFolder(job.output);
        if (job.output == kStandardStream)
            writer.OpenDescriptor(STDOUT_FILENO);
        else if (!writer.Open(job.output))
            return fail(CreateError(job.output, writer.Error()));

        const bool marksGiven = MarksGiven(options);
        // Read once, the page is only kept when the guess held; a part of the text is cut from the whole.
        const bool once = reading == Reading::Once && input.Regular() && !options.encoding && !marksGiven &&
                          !options.lineRange && !writer.WritesAsItGoes();
        const bool surveyed = !once && reading != Reading::Whole && input.Regular() && !options.encoding;
        TextSurvey survey;
        // The survey's block is the stream's block after it: one buffer read
        // into all along.
        const std::size_t streamBlock = StreamBlock(input, options.blockSize);
        std::string buffer;
        if (surveyed) {
            buffer.resize(std::max<std::size_t>(streamBlock, 4));
            if (!SurveyText(input, buffer, survey))
                return fail(OpenError(job.input, input.Error()));
            if (!survey.utf16)
                input.Expect(survey);
        }
        const bool stream =
            once || (surveyed && !survey.utf16 && !options.lineRange && (!marksGiven || survey.holdsMarkers));

        PageSink sink(writer, options);
        if (!sink.Head(job.title))
            return fail(CreateError(job.output, writer.Error()));

        WrittenPage page;
        if (stream) {
            buffer.resize(streamBlock);
            const StreamEnd end = StreamText(input, once ? nullptr : &survey, buffer, sink);
            if (end.startOver)
                return Attempt{std::nullopt, Reading::Twice};
            page.written = !writer.Error();
            if (end.endsAtNul)
                page.nulLine = sink.LinesDone() + (end.endsWithBreak ? 1 : 0);
            page.marksUnused = marksGiven;
        } else {
            std::string().swap(buffer);  // the whole text is read instead
            std::vector<std::size_t> invalidLines;
            const std::optional<WrittenPage> whole =
                WriteWholeTextPage(input, surveyed ? &survey : nullptr, options, sink, invalidLines);
            if (!whole)
                return input.Changed() ? changed() : fail(OpenError(job.input, input.Error()));
            if (!invalidLines.empty())
                outcome.warnings.push_back(EncodingWarning(job, options.encoding->Name(), invalidLines));
            page = *whole;
        }
        return Attempt{FinishPage(job, input, writer, sink, page, outcome)};
    } catch (const ReadFailure& failure) {
        return input.Changed() ? changed() : fail(OpenError(job.input, failure.error));
    } catch (const std::bad_alloc&) {
        outcome.ok = false;
        outcome.message = "Not enough memory to convert " + EscapedForMessage(job.input);
        return Attempt{outcome};
    }
}

}  // namespace

JobOutcome RunJob(const FileJob& job, const JobOptions& options) {
    // Told before the page is written again: the copy is the user's to keep.
    std::vector<std::string> leftovers;
    if (job.output != kStandardStream && job.refusal.empty())
        for (const std::string& copy : LeftoverOldContent(job.output))
            leftovers.push_back("veltrano-convert: warning: " + LeftoverCopyText(job.output, copy));
    Reading reading = Reading::Once;
    for (;;) {
        Attempt attempt = ConvertJob(job, options, reading);
        if (attempt.outcome) {
            attempt.outcome->warnings.insert(attempt.outcome->warnings.begin(), leftovers.begin(), leftovers.end());
            return *attempt.outcome;
        }
        reading = attempt.next;
    }
}

}  // namespace veltrano::cli
