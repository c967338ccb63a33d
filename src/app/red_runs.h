#pragma once
// The passages the editor shows red, as places in the document's lines: what
// the page is to mark is what the user sees marked, wherever it stands.
#include "convert/page_builder.h"

class QTextDocument;

namespace veltrano {

// One range per run of characters whose foreground is the mark red (the
// colour Mark sets). Lines and columns are those of the lines a conversion
// takes from the document: a column counts characters (code points, not
// UTF-16 units), a line break inside a block (U+2028, CR, LF, CR LF) starts a
// new line, and the text ends at its first NUL.
//
// A line break counts as a character standing at (line, line length), so a
// run goes on over a break that is red too. A run that holds nothing but
// line breaks gives no range; a run that begins on a break begins there, and
// one whose last character is a break ends there, so that its closing marker
// stays on the line before the break.
//
// Walks blocks and format fragments: a document of 100,000 lines takes a few
// milliseconds.
MarkRanges RedRuns(const QTextDocument& document);

}  // namespace veltrano
