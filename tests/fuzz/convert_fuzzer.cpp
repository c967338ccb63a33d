// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes through every step of a conversion.
// Besides crashes and sanitizer reports it stops on a broken invariant:
// a numbered line that differs from the plain one by more than its number,
// a document whose one-call conversion differs from the steps taken one by
// one, or (for short lines) markup that differs from the literal reading of
// the line rules.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/converter.h"
#include "convert/document_text.h"
#include "convert/highlighter.h"
#include "convert/markers.h"
#include "literal_highlighter.h"

namespace {

using namespace veltrano;

// The literal reading is slow by design: the first lines of an input that
// are this short are held to it, which keeps the fuzzer fast on long inputs.
constexpr std::size_t kLiteralMaxLength = 200;
constexpr std::int32_t kLiteralMaxLines = 16;

[[noreturn]] void Fail(const char* what, std::string_view line, std::string_view expected, std::string_view actual) {
    std::fprintf(stderr, "%s\nline:     %.*s\nexpected: %.*s\nactual:   %.*s\n", what, static_cast<int>(line.size()),
                 line.data(), static_cast<int>(expected.size()), expected.data(), static_cast<int>(actual.size()),
                 actual.data());
    std::abort();
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A passage of text cut at character boundaries, as a user selects it.
std::string Passage(const std::string& text, std::size_t from, std::size_t length) {
    if (text.empty())
        return {};
    from %= text.size();
    std::size_t to = std::min(text.size(), from + length);
    while (from < text.size() && IsContinuationByte(text[from]))
        ++from;
    while (to < text.size() && IsContinuationByte(text[to]))
        ++to;
    return from < to ? text.substr(from, to - from) : std::string();
}

std::vector<std::string> TakeMarks(FuzzedDataProvider& input, std::size_t count) {
    std::vector<std::string> marks;
    for (std::size_t i = 0; i < count; ++i)
        marks.push_back(DecodeText(input.ConsumeRandomLengthString(24)));
    return marks;
}

void CheckAgainstLiteralReading(std::string_view line, std::int32_t index, const std::string& markup,
                                const CommentState& before, const CommentState& after) {
    const std::u32string text = test::ToU32(line);
    if (text.size() > kLiteralMaxLength)
        return;
    CommentState state = before;
    const std::string expected = test::ToUtf8(test::LiteralHighlightLine(text, index, false, state));
    if (expected != markup)
        Fail("markup differs from the literal reading", line, expected, markup);
    if (state.FInComment != after.FInComment || state.FCommentOpen != after.FCommentOpen)
        Fail("comment state differs from the literal reading", line, expected, markup);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool numbering = input.ConsumeBool();
    const std::size_t markCount = input.ConsumeIntegralInRange<std::size_t>(0, 3);
    const std::size_t passageFrom = input.ConsumeIntegral<std::uint16_t>();
    const std::size_t passageLength = input.ConsumeIntegralInRange<std::size_t>(0, 40);
    std::vector<std::string> marks = TakeMarks(input, markCount);
    const std::string text = DecodeText(input.ConsumeRemainingBytesAsString());
    marks.push_back(Passage(text, passageFrom, passageLength));

    // The steps one by one: lines, markers, lines again, each line's markup.
    const std::string marked = InsertMarkers(JoinLines(SplitLines(text)), marks);
    LineHighlighter highlighter;
    CommentState state, numberedState;
    std::string body, markup;
    std::int32_t index = 0;
    ForEachLine(marked, [&](std::string_view line) {
        const CommentState before = state;
        markup.clear();
        highlighter.AppendMarkup(line, index, false, state, markup);
        if (index < kLiteralMaxLines)
            CheckAgainstLiteralReading(line, index, markup, before, state);

        char number[16];
        std::snprintf(number, sizeof number, "%-6d", index);
        const std::string numbered = HighlightLine(line, index, true, numberedState);
        if (numbered != number + markup)
            Fail("numbering changed more than the number", line, number + markup, numbered);

        body += numbering ? numbered : markup;
        body += "\r\n";
        ++index;
    });

    const std::string title = "fuzz <&>.pas";
    const std::string byHand = test::PreviewFileText(title, body);

    ConversionOptions options;
    options.numbering = numbering;
    options.marks = marks;
    options.fileName = title;
    CommentState oneCall;
    const std::string converted = ConvertDocument(text, options, oneCall);
    if (converted != byHand)
        Fail("one-call conversion differs from the steps", "", byHand, converted);
    return 0;
}
