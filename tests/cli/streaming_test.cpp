// SPDX-License-Identifier: GPL-3.0-or-later
// A file streamed block by block, each block on one or two cores, gives
// exactly the page of the whole-document conversion: lines that run over a block's end, a CR at one block's end and
// its LF at the next one's start, a NUL in a later block, no final line break,
// a byte-order mark, Windows-1252 and UTF-16 text. Tiny blocks make every
// boundary fall everywhere. The warnings (text cut at a NUL, marks not used)
// name the line the core names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include "cli/file_job.h"
#include "cli/input_file.h"
#include "convert/converter.h"
#include "convert/document_text.h"
#include "convert/html_document.h"
#include "convert/line_ranges.h"
#include "convert/markers.h"
#include "convert/page_builder.h"
#include "convert/page_part.h"
#include "program_runner.h"

namespace veltrano::test {
namespace {

namespace fs = std::filesystem;

#ifndef O_BINARY
constexpr int O_BINARY = 0;  // no text mode to leave
#endif

std::string ExpectedPage(const std::string& bytes, const cli::JobOptions& options) {
    const std::string text = DecodeText(bytes);
    std::vector<std::string_view> lines;
    ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    PageOptions page;
    page.numbering = options.numbering;
    page.fragment = options.fragment;
    page.firstNumber = options.firstNumber;
    page.style = options.style;
    page.tabWidth = options.tabWidth;
    CommentState state;
    std::string out;
    if (options.markLines.empty() && !options.lineRange) {
        BuildPage(lines, "in.pas", page, MarkTexts(options.marks), state, out);
    } else {
        // Lines by number: marked in the whole text, then the part cut from it.
        std::vector<MarkerRun> runs;
        std::string storage;
        std::vector<std::string_view> marked = lines;
        if (!HoldsMarkers(lines)) {
            EXPECT_TRUE(FindMarkerRuns(lines, options.marks, runs));
            AddLineMarkers(lines, options.markLines, options.firstNumber, runs);
            marked = LinesWithMarkers(lines, CollectMarkerRuns(runs), storage);
        }
        const LineNumberRange range = options.lineRange.value_or(LineNumberRange{options.firstNumber, kLastLine});
        const auto first = std::size_t(range.first - options.firstNumber);
        const auto end = std::min<std::size_t>(std::size_t(range.last - options.firstNumber) + 1, marked.size());
        AppendPageHead("in.pas", page, out);
        if (first < end)
            AppendPartOfPage(std::span(marked).first(end), first, page, MarkTexts{}, out);
        AppendPageFoot(page, out);
    }
    out += PageLineBreak(page);
    return out;
}

class Streaming : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("veltrano-stream-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Converts bytes with every block size in sizes and checks page and warnings.
    // A page file is made from one read when it can be; standard output,
    // whose page cannot be taken back, is made from a surveyed file.
    void Check(const std::string& bytes, cli::JobOptions options, std::initializer_list<std::size_t> sizes) {
        WriteFileBytes(dir_ / "in.pas", bytes);
        const std::string expected = ExpectedPage(bytes, options);
        const std::size_t nulLine = LineOfFirstNul(DecodeText(bytes));
        for (const std::size_t size : sizes) {
            for (const int way : {0, 1, 2}) {
                const bool split = way != 0, toStandardOutput = way == 2;
                SCOPED_TRACE("block size " + std::to_string(size) + (split ? ", split" : "") +
                             (toStandardOutput ? ", to standard output" : "") + ", input " +
                             testing::PrintToString(bytes));
                options.blockSize = size;
                options.split = split;
                const cli::FileJob job{
                    (dir_ / "in.pas").string(),
                    toStandardOutput ? std::string(cli::kStandardStream) : (dir_ / "in.htm").string(), "in.pas", ""};
                const cli::JobOutcome outcome =
                    toStandardOutput ? RunToStandardOutput(job, options) : RunJob(job, options);
                ASSERT_TRUE(outcome.ok) << outcome.message;
                ASSERT_EQ(ReadFileBytes(dir_ / "in.htm"), expected);
                const bool nulWarned =
                    !outcome.warnings.empty() &&
                    outcome.warnings.front().find("NUL character on line " + std::to_string(nulLine) + ";") !=
                        std::string::npos;
                EXPECT_EQ(nulWarned, nulLine != 0) << testing::PrintToString(outcome.warnings);
            }
        }
    }

    // RunJob with the process's standard output sent to the page file.
    cli::JobOutcome RunToStandardOutput(const cli::FileJob& job, const cli::JobOptions& options) {
        const int page = open((dir_ / "in.htm").string().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_BINARY, 0644);
        const int saved = dup(STDOUT_FILENO);
        dup2(page, STDOUT_FILENO);
        close(page);
        const cli::JobOutcome outcome = RunJob(job, options);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        return outcome;
    }

    fs::path dir_;
};

TEST_F(Streaming, TrickyBoundariesGiveTheWholeDocumentsPage) {
    const std::string cases[] = {
        "", "begin", "a\r\nb", "abc\r\ndef\r\n", "abc\r\n\r\n", "a\rb\rc\r", "a\n\r\nb\r\r\n",
        "{ open\r\nbegin end\r\n} begin\r\n(* x\r\n*) end.",
        "{\n\n\n\n\n\n\n\n\n\n}\nbegin\n",  // a comment open where a block is cut in two
        "(* one\r\ntwo\r\nthree\r\nfour *) begin\r\nend\r\n",
        // A second half started from a clear state, mended up to where the
        // comment closes and kept from there on.
        "begin\n{ a\nb\nc } if\nif x then\ny := 'end';\nend.\nbegin\nend\n",
        std::string("begin\r\nx := 1;\r\nend.\0\r\ngarbage", 27), std::string("line one\r\nline two\r\n\0tail", 25),
        std::string("\0starts with NUL", 16),
        "\xEF\xBB\xBF"
        "unit U;\r\nend.",
        "\xEF\xBB\xBF",
        "caf\xE9 // \xBB\r\nbegin \x80\r",  // Windows-1252, own marker
        "caf\xC3\xA9 \xC2\xAB"
        "x\xC2\xBB\r\nend",                       // UTF-8, own markers
        std::string("caf\xC3\xA9\0\xFF\xFE", 8),  // UTF-8 up to the NUL
        "a very long line without any line break at all, longer than a block",
        // Read once and taken for UTF-8: a Windows-1252 byte behind ASCII
        // alone goes on in Windows-1252; behind UTF-8 text or a byte-order
        // mark, which Windows-1252 shows otherwise, the page starts over.
        "begin\r\n  x := 'caf\xE9';\r\nend.",                     // goes on
        "{ caf\xC3\xA9 }\r\nbegin\r\n  x := 'caf\xE9';\r\nend.",  // starts over
        "\xEF\xBB\xBF"
        "begin\r\n  x := 'caf\xE9';\r\nend.",
        "begin\r\n  x := 'caf\xC3",  // a sequence cut at the end
    };
    for (const auto& bytes : cases) {
        for (const bool numbering : {false, true}) {
            cli::JobOptions options;
            options.numbering = numbering;
            Check(bytes, options, {1, 2, 3, 5, 8, 64, 1 << 20});
        }
    }
}

TEST_F(Streaming, MarksFragmentAndUtf16) {
    cli::JobOptions marks;
    marks.marks = {"begin", "", "x := 1"};
    Check("program P;\r\nbegin\r\n  x := 1;\r\nend.\r\n", marks, {1, 7, 1 << 20});
    Check("{ \xBB }\r\nbegin\r\n", marks, {1, 3, 1 << 20});  // own marker: marks unused, streamed
    // Read whole for the marks: the text behind a byte-order mark, up to a NUL.
    static constexpr char kBom[] = "\xEF\xBB\xBFprogram P;\r\nbegin x := 1;\r\nend.";
    static constexpr char kNul[] = "\xEF\xBB\xBF\r\nbegin\r\n\0x := 1\r\n";
    static constexpr char kBomOnly[] = "\xEF\xBB\xBF";
    static constexpr char kWindows1252[] = "caf\xE9\r\nbegin x := 1;";
    for (const std::string_view bytes : {std::string_view(kBom), std::string_view(kNul, sizeof kNul - 1),
                                         std::string_view(kBomOnly), std::string_view(kWindows1252)})
        Check(std::string(bytes), marks, {1 << 20});
    // Marked lines go on in blocks, cut in halves: a comment open across
    // the cut, a mark across a line break, markers on lines of their own
    // (between a CR and its LF, behind the last line) and a mark that starts
    // inside a reserved word.
    cli::JobOptions spread;
    spread.marks = {"{ a\nb", "end.\r", "\nif", "gin", "y := 'end';\n", "zz"};
    const std::string document = "begin\n{ a\nb\nc } if\nif x then\ny := 'end';\nend.\r\nbegin\nend.\r\nif";
    Check(document, spread, {1, 5, 8, 16, 64, 1 << 20});
    Check(document + "\r\n", spread, {1, 8, 1 << 20});
    cli::JobOptions fragment;
    fragment.fragment = true;
    fragment.numbering = true;
    Check("unit U;\r\ninterface\r\nend.", fragment, {2, 1 << 20});
    const std::string utf16le(
        "\xFF\xFE"
        "b\0e\0g\0i\0n\0\r\0\n\0\xE9\0\x3D\xD8\x00\xDE\0\0x\0",
        26);
    const std::string utf16be("\xFE\xFF\0b\0e\0g\0i\0n\0\r\0\n\0\xE9\xD8\x3D\xDE\x00", 22);
    Check(utf16le, marks, {1, 4, 1 << 20});
    Check(utf16be, {}, {1, 4, 1 << 20});
    EXPECT_EQ(DecodeText(utf16be), "begin\r\n\xC3\xA9\xF0\x9F\x98\x80");
}

// Random documents over an alphabet of the characters that matter to the
// line rules, the decoding and the highlighter.
TEST_F(Streaming, RandomDocumentsGiveTheWholeDocumentsPage) {
    const std::string pieces[] = {"\r", "\n", "\r\n", std::string(1, '\0'), "begin", " ",    "x",   "{", "}", "(*",
                                  "*)", "//", "'",    "\xC3\xA9",           "\xE9",  "\xBB", "end."};
    std::mt19937 random(11);
    for (int round = 0; round < 150; ++round) {
        std::string bytes;
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i)
            bytes += pieces[random() % std::size(pieces)];
        cli::JobOptions options;
        options.numbering = round % 2;
        if (round % 3 == 0)
            options.marks = {"x", "begin"};
        Check(bytes, options, {1, 3, 16});
    }
}

// The modern and inline pages carry what the classic lines left open (a
// comment's font that "{ a {" never closes) from block to block, as the whole
// page does; numbers start where asked, tabs keep their width.
TEST_F(Streaming, StyledPagesGiveTheWholeDocumentsPage) {
    const std::string pieces[] = {"\r\n", "\n", "begin", " ", "x",  "{",        "}",        "{ a {", "}}}",
                                  "(*",   "*)", "//",    "'", "\t", "\xC2\xAB", "\xC2\xBB", "<",     "&"};
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        std::string bytes;
        const int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i)
            bytes += pieces[random() % std::size(pieces)];
        cli::JobOptions options;
        options.style = round % 3 == 2 ? PageStyle::Classic : round % 3 ? PageStyle::Inline : PageStyle::Modern;
        options.numbering = round % 2;
        options.firstNumber = round % 4 == 1 ? 1 : 0;
        options.tabWidth = round % 5 == 0 ? 4 : 0;
        options.fragment = round % 7 == 0;
        if (round % 6 == 0)
            options.marks = {"x", "begin"};
        Check(bytes, options, {1, 3, 16});
    }
}

// Lines marked and cut by number need the whole text; its page is the one
// a single pass gives, whatever the blocks and cores.
TEST_F(Streaming, LinesByNumberGiveTheWholeDocumentsPart) {
    const std::string documents[] = {
        "{ open\r\nbegin }\r\nx := 1;\r\n(* y\r\n*) end.\r\nz",
        "begin\n\tx\n\n{ a {\n}} end\n",
    };
    const struct {
        std::vector<LineNumberRange> markLines;
        std::optional<LineNumberRange> lineRange;
        std::vector<std::string> marks;
    } cases[] = {
        {{{1, 2}, {4, kLastLine}}, {}, {}},
        {{{0, 0}}, LineNumberRange{1, 3}, {"x"}},
        {{}, LineNumberRange{2, kLastLine}, {}},
        {{{3, 3}}, LineNumberRange{3, 3}, {"end"}},
    };
    int round = 0;
    for (const std::string& bytes : documents) {
        for (const auto& c : cases) {
            cli::JobOptions options;
            options.markLines = c.markLines;
            options.lineRange = c.lineRange;
            options.marks = c.marks;
            options.numbering = true;
            options.style = ++round % 2 ? PageStyle::Classic : PageStyle::Modern;
            Check(bytes, options, {1, 7});
        }
    }
}

}  // namespace
}  // namespace veltrano::test

namespace veltrano::test {
namespace {

// The reads that convert a surveyed file must see the bytes the survey saw:
// a file changed in between (bytes that are no longer UTF-8, a NUL, a
// different length, the same length with other text) is told, before the
// changed bytes are used; the unchanged file reads through.
TEST(SurveyedInput, ASecondReadOfOtherBytesIsTold) {
    const fs::path path = fs::temp_directory_path() / ("veltrano-changed-" + std::to_string(getpid()) + ".pas");
    const std::string before = "\xEF\xBB\xBFunit A; // caf\xC3\xA9\nbegin\nend.\n";
    const struct {
        const char* what;
        std::string after;
    } cases[] = {
        {"unchanged", before},
        {"no longer UTF-8", "\xEF\xBB\xBFunit A; // caf\xE9\xE9\nbegin\nend.\n"},
        {"a NUL", "\xEF\xBB\xBFunit A; // caf\xC3\xA9\nbeg\0n\nend.\n"},
        {"shorter", "\xEF\xBB\xBFunit A;\n"},
        {"other text, same length", "\xEF\xBB\xBFunit B; // caf\xC3\xA9\nbegin\nend.\n"},
        {"another first byte", "\xEE\xBB\xBFunit A; // caf\xC3\xA9\nbegin\nend.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(path, before);
        cli::InputFile input;
        ASSERT_TRUE(input.Open(path.string()));
        cli::TextSurvey survey;
        std::string buffer(7, '\0');  // blocks that cut through everything
        ASSERT_TRUE(cli::SurveyText(input, buffer, survey));
        ASSERT_TRUE(survey.utf8);
        WriteFileBytes(path, std::string(c.after));
        input.Expect(survey);

        const std::optional<std::string> bytes = cli::ReadTextBytes(input, &survey);

        EXPECT_EQ(bytes.has_value(), c.after == before);
        EXPECT_EQ(input.Changed(), c.after != before);
    }
    fs::remove(path);
}

#ifndef _WIN32
// A file rewritten over and over while it is converted, between UTF-8 and
// Windows-1252 text of the same length: every page written is valid UTF-8,
// whichever state of the file each read caught; a run that saw the file
// written to says so and writes no page.
TEST(SurveyedInput, AFileChangingWhileConvertedGivesValidPages) {
    const fs::path dir = fs::temp_directory_path() / ("veltrano-changing-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string utf8, windows1252;
    for (int i = 0; i < 2000; ++i) {
        utf8 += "x := 'caf\xC3\xA9';\n";
        windows1252 += "x := 'caf\xE9\xE9';\n";
    }
    WriteFileBytes(dir / "in.pas", utf8);
    std::atomic<bool> stop{false};
    std::thread rewriter([&] {
        const int fd = open((dir / "in.pas").c_str(), O_WRONLY);
        for (bool flip = false; !stop; flip = !flip) {
            const std::string& bytes = flip ? windows1252 : utf8;
            if (pwrite(fd, bytes.data(), bytes.size(), 0) < 0)
                break;
        }
        close(fd);
    });
    cli::JobOptions options;
    options.blockSize = 512;
    const std::string changed =
        (dir / "in.pas").string() + " changed while it was converted; the page was not written.";
    for (int run = 0; run < 200; ++run) {
        fs::remove(dir / "in.htm");
        const cli::JobOutcome outcome =
            RunJob({(dir / "in.pas").string(), (dir / "in.htm").string(), "in.pas", ""}, options);
        if (!outcome.ok) {
            EXPECT_EQ(outcome.message, changed);
            EXPECT_FALSE(fs::exists(dir / "in.htm"));
            continue;
        }
        Utf8Validator page;
        page.Feed(ReadFileBytes(dir / "in.htm"));
        EXPECT_TRUE(page.Complete()) << "run " << run;
    }
    stop = true;
    rewriter.join();
    fs::remove_all(dir);
}
#endif

}  // namespace
}  // namespace veltrano::test
