#include "support/editor_paragraphs.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "qt_print.h"

namespace {

using veltrano::EditorParagraphs;

// The lines a document shows, split as the window splits the editor's text.
QStringList ShownLines(const QTextDocument& document) {
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return text.split(u'\n');
}

// Fills the document as the window does: in pieces of about pieceBytes that
// end behind an LF.
void Fill(QTextDocument& document, std::string_view utf8, std::size_t pieceBytes) {
    EditorParagraphs paragraphs;
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    while (!utf8.empty()) {
        const std::size_t lf = utf8.find('\n', pieceBytes);
        const std::size_t end = lf == std::string_view::npos ? utf8.size() : lf + 1;
        cursor.insertText(paragraphs.take(utf8.substr(0, end)));
        utf8.remove_prefix(end);
    }
    veltrano::CountParagraphLines(document);
    cursor.endEditBlock();
}

void ExpectSameLines(const std::string& utf8) {
    QTextDocument asItStands;
    QTextCursor(&asItStands).insertText(QString::fromStdString(utf8));
    for (const std::size_t piece : {std::size_t(1), std::size_t(5), utf8.size() + 1}) {
        SCOPED_TRACE(piece);
        QTextDocument document;
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        Fill(document, utf8, piece);
        EXPECT_EQ(ShownLines(document), ShownLines(asItStands));
        int lines = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            EXPECT_EQ(block.lineCount(), 1 + block.text().count(QChar::LineSeparator));
            lines += block.lineCount();
        }
        EXPECT_EQ(lines, ShownLines(asItStands).size());
        EXPECT_EQ(document.lineCount(), lines);
    }
}

}  // namespace

// Every kind of line break QTextCursor::insertText knows, alone and next to
// others, at the start and the end, in pieces of every size.
TEST(EditorParagraphs, MakeTheLinesOfTheTextInsertedAsItStands) {
    const std::string cases[] = {
        "",
        "one line",
        "a\r\nb\r\n",
        "a\rb\r",
        "a\r\r\nb\n\r",
        "\n\n\r\n\r",
        "x\u2029y\r\u2029z",
        "x\u2028y\r\u2028z",
        "frame \uFDD0marks\uFDD1 too",
        "caf\u00E9 \U0001F600\r\nend",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        ExpectSameLines(text);
    }
    std::mt19937 random(17);
    const char* const pieces[] = {"a", "b ", "\r", "\n", "\r\n", "\u2028", "\u2029", "\u00E9", "\U0001F600"};
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (int n = int(random() % 400); n > 0; --n)
            text += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(round);
        ExpectSameLines(text);
    }
}

// A paragraph ends at the first line break after it has many lines or many
// characters, so a long line stands alone.
TEST(EditorParagraphs, EndAfterManyLinesOrCharacters) {
    const struct {
        const char* name;
        std::string text;
        int blocks;
    } cases[] = {
        {"short lines", [] {
             std::string text;
             for (int i = 0; i < 1000; ++i)
                 text += "x := 1;\n";
             return text;
         }(),
         1000 / EditorParagraphs::kLines + 1},
        {"long lines", [] {
             std::string text;
             for (int i = 0; i < 5; ++i)
                 text += std::string(std::size_t(EditorParagraphs::kUnits) + 1, 'x') + "\r\n";
             return text;
         }(),
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        Fill(document, c.text, 100);
        EXPECT_EQ(document.blockCount(), c.blocks);
    }
}
