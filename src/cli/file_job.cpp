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

#include "cli/input_file.h"
#include "cli/second_thread.h"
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

std::string OutputPathFor(const std::string& input, const CommandLine& commandLine) {
    if (commandLine.outputFile)
        return *commandLine.outputFile;
    if (input == kStandardStream)
        return kStandardStream;
    fs::path page = PathFromUtf8(input);
    if (commandLine.outputDir)
        page = PathFromUtf8(*commandLine.outputDir) / page.filename();
    page.replace_extension(".htm");
    return Utf8FromPath(page);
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

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// Turns lines into the page and hands it to the writer a block at a time, so
// that neither the lines' views nor the markup grow with the document.
//
// With split on, each block is cut in two at a line break and the halves are
// converted at once on two cores. The second half has to start from the
// comment state the first one ends in, which is not known yet: it is
// converted from a clear state, which is what a block boundary mostly has.
// When the true state differs, its first lines are converted again from it
// until a line starts in the state the clear start gave it (usually where
// the comment closes); from there on the lines are the same. Either way the
// page is exactly the one a single pass gives.
class PageSink {
public:
    PageSink(FileWriter& writer, const JobOptions& options)
        : writer_(writer),
          blockSize_(std::max<std::size_t>(options.blockSize, 1)),
          // Only the classic page's lines depend on nothing but the comment state before them.
          split_(options.split && options.style == PageStyle::Classic),
          twoCores_(options.split) {
        options_.numbering = options.numbering;
        options_.fragment = options.fragment;
        options_.firstNumber = options.firstNumber;
        options_.style = options.style;
        options_.tabWidth = options.tabWidth;
    }

    bool Head(std::string_view title) {
        AppendPageHead(title, options_, out_);
        return Send(out_);
    }

    // Every line of text, by the document's line rules; the text's last line
    // is taken as complete.
    bool Lines(std::string_view text) {
        while (!text.empty()) {
            // Blocks end just after an LF: that always ends a line.
            std::size_t end = text.size();
            if (end > blockSize_) {
                const std::size_t lf = text.find('\n', blockSize_ - 1);
                if (lf != std::string_view::npos)
                    end = lf + 1;
            }
            if (!Block(text.substr(0, end)))
                return false;
            text.remove_prefix(end);
        }
        return true;
    }

    // Every line of text with marks placed by text: their first occurrences
    // may lie anywhere, so they are placed in the whole text first; then
    // the lines with their markers go on a block at a time, as unmarked
    // lines do. Marks that hold « or » are put into the text itself, which
    // the core does in one call.
    bool MarkedLines(std::string_view text, const MarkTexts& marks) {
        const RunBoth both = [this](const std::function<void()>& first, const std::function<void()>& second) {
            if (!twoCores_ || !second_thread_.Start(second)) {
                first();
                second();
                return;
            }
            // What the second works on stays until it is done, whatever the
            // first throws.
            try {
                first();
            } catch (...) {
                try {
                    second_thread_.Wait();
                } catch (...) {
                }
                throw;
            }
            second_thread_.Wait();
        };
        // The search is set up while the lines are found.
        std::vector<std::string_view> lines;
        std::optional<MarkerFinder> finder;
        both([&] { Collect(text, lines); }, [&] { finder.emplace(marks); });
        std::vector<MarkerRun> runs;
        if (!finder->Find(lines, runs, twoCores_ ? both : RunBoth())) {
            PageOptions options = options_;
            options.firstLineIndex = static_cast<std::int64_t>(done_);
            look_.comment = state_;
            AppendPageLines(lines, options, marks, look_, out_);
            state_ = look_.comment;
            done_ += lines.size();
            return Send(out_);
        }
        std::string storage;
        const std::vector<std::string_view> marked = LinesWithMarkers(lines, runs, storage);
        std::vector<std::string_view>().swap(lines);
        return LineBlocks(marked);
    }

    bool Finish() {
        AppendPageFoot(options_, out_);
        out_ += "\r\n";
        return Send(out_) && writer_.Commit();
    }

    std::size_t LinesDone() const { return done_; }

private:
    struct Part {
        std::vector<std::string_view> lines;
        std::string out;
        CommentState state;
    };

    static void Collect(std::string_view text, std::vector<std::string_view>& lines) {
        lines.clear();
        ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    }

    void Convert(Part& part, std::size_t firstLine) {
        PageOptions options = options_;
        options.firstLineIndex = static_cast<std::int64_t>(firstLine);
        if (options.style == PageStyle::Classic) {
            AppendPageLines(part.lines, options, kNoMarks, part.state, part.out);
            return;
        }
        look_.comment = part.state;
        AppendPageLines(part.lines, options, kNoMarks, look_, part.out);
        part.state = look_.comment;
    }

    bool Block(std::string_view text) {
        // The LF nearest after the cut, or else before it.
        const std::size_t cut = FirstShare(text.size());
        std::size_t middle = text.find('\n', cut);
        if (middle == std::string_view::npos || middle + 1 == text.size())
            middle = FindLastAnyOf<'\n'>(text.substr(0, cut + 1), 0);
        if (Splits(text.size()) && middle != std::string_view::npos && middle + 1 < text.size()) {
            Collect(text.substr(0, middle + 1), first_.lines);
            if (const auto sent = Halves([this, text, middle] { Collect(text.substr(middle + 1), second_.lines); }))
                return *sent;
        }
        Collect(text, first_.lines);
        return Whole();
    }

    // Lines already split, a block's worth at a time, in halves as Block
    // cuts them.
    bool LineBlocks(std::span<const std::string_view> lines) {
        while (!lines.empty()) {
            std::size_t count = 0, bytes = 0;
            while (count < lines.size() && (count == 0 || bytes < blockSize_))
                bytes += lines[count++].size() + 1;
            const std::span<const std::string_view> block = lines.first(count);
            lines = lines.subspan(count);
            std::size_t firstCount = 0;
            for (std::size_t half = 0; firstCount < count && half < FirstShare(bytes);)
                half += block[firstCount++].size() + 1;
            if (Splits(bytes) && firstCount < count) {
                first_.lines.assign(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(firstCount));
                if (const auto sent = Halves([this, block, firstCount] {
                        second_.lines.assign(block.begin() + static_cast<std::ptrdiff_t>(firstCount), block.end());
                    })) {
                    if (!*sent)
                        return false;
                    continue;
                }
            }
            first_.lines.assign(block.begin(), block.end());
            if (!Whole())
                return false;
        }
        return true;
    }

    // The bytes of a block the first thread converts: a little less than
    // half, as it also reads the block and writes the page.
    static std::size_t FirstShare(std::size_t bytes) { return bytes * kFirstPercent / 100; }

    bool Splits(std::size_t bytes) const { return split_ && bytes >= std::min<std::size_t>(kSplitMin, blockSize_); }

    // The lines of first_ in one pass.
    bool Whole() {
        first_.state = state_;
        Convert(first_, done_);
        state_ = first_.state;
        done_ += first_.lines.size();
        return Send(first_.out);
    }

    // The lines of first_, and those collectSecond puts into second_ on the
    // second thread, converted at once; nothing when no thread is to be had.
    std::optional<bool> Halves(std::function<void()> collectSecond) {
        first_.state = state_;
        const std::size_t firstLine = done_, secondLine = done_ + first_.lines.size();
        const bool started = second_thread_.Start([this, collectSecond = std::move(collectSecond), secondLine] {
            collectSecond();
            second_.state = {};
            second_.out.clear();
            ConvertNoting(second_, secondLine);
        });
        if (!started)
            return std::nullopt;
        Convert(first_, firstLine);
        state_ = first_.state;
        done_ = secondLine;
        // The first half goes out while the second is still being made.
        const bool sent = Send(first_.out);
        second_thread_.Wait();
        if (!sent)
            return false;
        const std::size_t from = Redo(secondLine);
        done_ += second_.lines.size();
        return Send(redo_) && Send(std::string_view(second_.out).substr(from));
    }

    // The second half converted as Convert does, noting where each line's
    // text starts and the comment state it starts in.
    void ConvertNoting(Part& part, std::size_t firstLine) {
        PageOptions options = options_;
        options.firstLineIndex = static_cast<std::int64_t>(firstLine);
        starts_.clear();
        AppendPageLines(part.lines, options, kNoMarks, part.state, part.out, [&](std::size_t, std::size_t) {
            starts_.push_back({part.out.size(), part.state});
            return true;
        });
    }

    // The second half's first lines again, from the state the first half
    // ends in, into redo_; from the line whose start state meets the one
    // the clear start gave, the lines are the same, and stay. Returns the
    // offset of that line's text in the second half's page text (its size
    // when they never meet); state_ becomes the state after the block.
    std::size_t Redo(std::size_t secondLine) {
        PageOptions options = options_;
        options.firstLineIndex = static_cast<std::int64_t>(secondLine);
        std::size_t met = second_.lines.size();
        CommentState state = state_;
        AppendPageLines(second_.lines, options, kNoMarks, state, redo_, [&](std::size_t done, std::size_t) {
            if (!SameStart(state, starts_[done].state))
                return true;
            met = done;
            return false;
        });
        if (met == second_.lines.size()) {
            state_ = state;
            return second_.out.size();
        }
        state_ = second_.state;
        return starts_[met].offset;
    }

    // Whether lines starting in a and in b are converted alike: FInComment
    // counts only while a comment is open (a line clears it otherwise).
    static bool SameStart(const CommentState& a, const CommentState& b) {
        return a.FCommentOpen == b.FCommentOpen && (a.FInComment && a.FCommentOpen) == (b.FInComment && b.FCommentOpen);
    }

    bool Send(std::string_view out) { return writer_.Write(out); }
    bool Send(std::string& out) {
        const bool ok = writer_.Write(out);
        out.clear();
        return ok;
    }

    // Below this, a second thread costs more than it saves.
    static constexpr std::size_t kSplitMin = 64 << 10;
    static constexpr std::size_t kFirstPercent = 46;
    inline static const Marks kNoMarks = MarkTexts{};
    FileWriter& writer_;
    std::size_t blockSize_;
    bool split_;
    bool twoCores_;  // for what does not depend on the style
    PageOptions options_;
    CommentState state_;
    struct LineStart {
        std::size_t offset;  // in the second half's page text
        CommentState state;
    };
    StyleState look_;  // what the classic page's lines left open, for the other styles
    Part first_, second_;
    std::vector<LineStart> starts_;  // of the second half's lines, converted from a clear state
    std::string redo_;               // its first lines again, from the true state
    std::string& out_ = first_.out;  // head and foot go out with the first half
    std::size_t done_ = 0;
    SecondThread second_thread_;  // last: it stops before the parts it works on go
};

struct ReadFailure {
    int error;
};

// The text of a regular file, streamed: read a block, convert its complete
// lines, keep the unfinished last line for the next block. Line breaks are
// found in the raw bytes (CR and LF are the same bytes in UTF-8 and in
// Windows-1252), and a CR at a block's end leaves a following LF to be
// skipped, so the lines are exactly those of the whole text. Returns whether
// the text's last character is a line break (or the text is empty).
bool StreamText(InputFile& file, const TextSurvey& survey, std::string& buffer, PageSink& sink) {
    std::string decoded;
    std::uint64_t offset = 0;
    std::size_t kept = 0;  // bytes of an unfinished line at the buffer's start
    bool skipLf = false, endsWithBreak = true;
    if (survey.utf8 && survey.textBytes >= 3) {
        char bom[3];
        const auto got = file.Read(bom, 3, 0);
        if (!got)
            throw ReadFailure{file.Error()};
        if (*got == 3 && std::string_view(bom, 3) == "\xEF\xBB\xBF")
            offset = 3;
    }
    for (;;) {
        if (kept == buffer.size())
            buffer.resize(buffer.size() * 2);  // a line longer than a block
        const std::uint64_t left = survey.textBytes - offset;
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size() - kept, left));
        const auto got = want ? file.Read(buffer.data() + kept, want, offset) : std::optional<std::size_t>(0);
        if (!got)
            throw ReadFailure{file.Error()};
        offset += *got;
        const bool atEnd = *got == 0 || offset >= survey.textBytes;
        std::string_view view(buffer.data(), kept + *got);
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
            endsWithBreak = IsBreak(text.back());
        if (!survey.utf8) {
            decoded.clear();
            AppendWindows1252(text, decoded);
            text = decoded;
        }
        if (!sink.Lines(text))
            return endsWithBreak;
        kept = view.size() - complete;
        std::memmove(buffer.data(), view.data() + complete, kept);
        if (atEnd)
            break;
    }
    return endsWithBreak;
}

std::string Warning(const FileJob& job, const std::string& what) {
    return "veltrano-convert: warning: " + job.input + ": " + what;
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
    std::set<fs::path> inputs;
    for (const auto& input : commandLine.inputs)
        if (input != kStandardStream)
            inputs.insert(Canonical(input));

    std::vector<FileJob> jobs;
    std::map<fs::path, std::string> outputs;  // page, input it is the page of
    for (const auto& input : commandLine.inputs) {
        FileJob job;
        job.input = input;
        job.output = OutputPathFor(input, commandLine);
        if (commandLine.title)
            job.title = NameAsText(*commandLine.title);
        else
            job.title = input == kStandardStream ? "Untitled" : NameAsText(ExtractFileName(input));
        if (job.output != kStandardStream) {
            const fs::path output = Canonical(job.output);
            if (inputs.count(output) || (input != kStandardStream && SameFile(job.output, input)))
                job.refusal = "It would replace an input file";
            else if (const auto [page, added] = outputs.emplace(output, input); !added)
                job.refusal = "It is also the page of " + page->second;
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}

namespace {

// Reads, converts and writes one file. With twoReads, a regular file is
// surveyed first and read again to be converted; nothing when the second
// read found it changed before any of the page went out.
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
    const bool marksGiven = AnyMark(options.marks);
    page.marksUnused = marksGiven && HoldsMarkers(shown);
    page.written = marksGiven && !page.marksUnused ? sink.MarkedLines(shown, options.marks) : sink.Lines(shown);
    return page;
}

std::optional<JobOutcome> ConvertJob(const FileJob& job, const JobOptions& options, bool twoReads) {
    JobOutcome outcome;
    auto fail = [&](const FileError& error) {
        outcome.ok = false;
        outcome.message = MessageLine(error);
        return outcome;
    };
    if (!job.refusal.empty())
        return fail({FileError::Action::Create, job.output, job.refusal});
    InputFile input;
    FileWriter writer;
    auto changed = [&]() -> std::optional<JobOutcome> {
        if (!writer.WritesAsItGoes())
            return std::nullopt;
        return fail({FileError::Action::Open, job.input, "It changed while it was read"});
    };
    try {
        if (!input.Open(job.input))
            return fail(OpenError(job.input, input.Error()));

        TextSurvey survey;
        const bool surveyed = twoReads && input.Regular() && !options.encoding;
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
        const bool marksGiven = AnyMark(options.marks);
        const bool stream = surveyed && !survey.utf16 && (!marksGiven || survey.holdsMarkers);

        if (job.output == kStandardStream)
            writer.OpenDescriptor(STDOUT_FILENO);
        else if (!writer.Open(job.output))
            return fail(CreateError(job.output, writer.Error()));
        PageSink sink(writer, options);
        if (!sink.Head(job.title))
            return fail(CreateError(job.output, writer.Error()));

        WrittenPage page;
        if (stream) {
            buffer.resize(streamBlock);
            const bool endsWithBreak = StreamText(input, survey, buffer, sink);
            page.written = !writer.Error();
            if (survey.endsAtNul)
                page.nulLine = sink.LinesDone() + (endsWithBreak ? 1 : 0);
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
        if (!page.written || !sink.Finish())
            return fail(CreateError(job.output, writer.Error()));
        if (page.nulLine)
            outcome.warnings.push_back(NulWarning(job, page.nulLine));
        if (page.marksUnused)
            outcome.warnings.push_back(MarksWarning(job));
        return outcome;
    } catch (const ReadFailure& failure) {
        return input.Changed() ? changed() : fail(OpenError(job.input, failure.error));
    } catch (const std::bad_alloc&) {
        outcome.ok = false;
        outcome.message = "Not enough memory to convert " + job.input;
        return outcome;
    }
}

}  // namespace

JobOutcome RunJob(const FileJob& job, const JobOptions& options) {
    if (std::optional<JobOutcome> outcome = ConvertJob(job, options, true))
        return *outcome;
    // Changed between the survey and the conversion: once more, from a
    // single read whose bytes decide everything.
    return *ConvertJob(job, options, false);
}

}  // namespace veltrano::cli
