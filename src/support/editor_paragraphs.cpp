/*
 * Rewrites UTF-8 text as UTF-16 for a Qt text document. Each line break becomes a line separator
 * inside a paragraph, or a paragraph separator that closes one. Afterwards each block is given its
 * line count. Successive take calls share FLines and FUnits, so a paragraph left open at the end
 * of one piece goes on in the next.
 */
#include "support/editor_paragraphs.h"

#include <QTextBlock>
#include <QTextDocument>

namespace veltrano {

QString EditorParagraphs::take(std::string_view utf8) {
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    // In place: the text only shrinks, by the CR of every CR LF.
    QChar* out = text.data();
    const QChar* in = out;
    const QChar* const end = in + text.size();
    for (; in != end; ++in) {
        const char16_t c = in->unicode();
        if (c == u'\r' && in + 1 != end && in[1] == u'\n')
            continue; // the LF ends the line
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1) {
            // With kLines 16, the sixteenth break closes the paragraph and both counts start
            // again.
            if (++FLines >= kLines || FUnits >= kUnits) {
                *out++ = QChar::ParagraphSeparator;
                FLines = 0;
                FUnits = 0;
            } else {
                *out++ = QChar::LineSeparator;
                ++FUnits;
            }
            continue;
        }
        if (c == QChar::LineSeparator)
            ++FLines;
        ++FUnits;
        *out++ = *in;
    }
    text.truncate(out - text.constData());
    return text;
}

void CountParagraphLines(QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        block.setLineCount(1 + int(block.text().count(QChar::LineSeparator)));
}

}  // namespace veltrano
