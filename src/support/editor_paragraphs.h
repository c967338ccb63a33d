#pragma once
// Text for a plain-text editor in paragraphs of many lines. Qt's document
// pays a few microseconds for every paragraph (block) it holds, when the text
// goes in, when it is walked and when it is laid out: a million one-line
// paragraphs take seconds. The lines of a paragraph are joined by line
// separators (U+2028), which the editor shows, moves over and selects as
// line breaks, and which every reader of the editor's text takes as one.
#include <QString>
#include <string_view>

class QTextDocument;

namespace veltrano {

class EditorParagraphs {
public:
    // A paragraph ends at the first line break after this many lines or
    // UTF-16 units: a sixteenth of the blocks, and an edit, which lays out
    // and colours its whole paragraph again, still takes about a millisecond.
    static constexpr int kLines = 16;
    static constexpr qsizetype kUnits = 4096;

    // The next piece of a text, UTF-8, in UTF-16 with its line breaks as
    // QTextCursor::insertText reads them (CR LF, CR, LF, U+2029 and the frame
    // marks U+FDD0, U+FDD1): a line separator inside a paragraph, a paragraph
    // separator at its end. Inserted, the pieces make the lines that the text
    // inserted as it stands would make. A piece never ends between the CR and
    // the LF of one line break.
    QString take(std::string_view utf8);

private:
    int FLines = 0;          // the lines the open paragraph has ended
    qsizetype FUnits = 0;    // and the UTF-16 units it holds
};

// Gives every paragraph of the document the number of lines it holds, so that
// a plain-text editor's scroll bar and scrolling count lines before the
// editor has laid out the paragraphs. Call it inside the edit block that
// filled the document, before the editor's layout hears of the change.
void CountParagraphLines(QTextDocument& document);

}  // namespace veltrano
