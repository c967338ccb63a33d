#pragma once
// A deliberately literal reading of the line rules: one substitution after
// another on a string of code points, with numeric positions, exactly as the
// rules are worded. Slow by design; the tests hold the real highlighter to it.
#include <string>

#include "convert/highlighter.h"

namespace veltrano::test {

std::u32string LiteralHighlightLine(std::u32string line, int index, bool numbering,
                                    CommentState& state);

std::u32string ToU32(std::string_view utf8);
std::string ToUtf8(std::u32string_view text);

}  // namespace veltrano::test
