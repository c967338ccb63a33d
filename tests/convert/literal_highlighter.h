// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A deliberately literal reading of the line rules: one substitution after
// another on a string of code points, with numeric positions, exactly as the
// rules are worded. Slow by design; the tests hold the real highlighter to it.
// Beside it, what the rules say the preview file holds.
#include <string>
#include <string_view>

#include "convert/highlighter.h"

namespace veltrano::test {

std::u32string LiteralHighlightLine(std::u32string line, int index, bool numbering, CommentState& state);

// True when the occurrence of word that starts at 1-based position in text
// stands alone: the characters just before and just after it are non-word
// characters (outside the text counts as non-word).
bool IsWholeWord(std::u32string_view text, std::u32string_view word, std::size_t position);

// The whole page around body (every line's markup followed by CR LF).
std::string BuildHtmlDocument(std::string_view fileName, std::string_view body);

// The preview file's text: the page around body, followed by CR LF.
std::string PreviewFileText(std::string_view fileName, std::string_view body);

std::u32string ToU32(std::string_view utf8);
std::string ToUtf8(std::u32string_view text);

}  // namespace veltrano::test
