// The red passages of a document as places in its lines.
#include <QPlainTextDocumentLayout>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "app/red_runs.h"

namespace veltrano {

void PrintTo(const MarkRange& r, std::ostream* os) {
    *os << "(" << r.line << "," << r.column << ")-(" << r.endLine << "," << r.endColumn << ")";
}

namespace {

QTextCharFormat Coloured(const QColor& colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

// A document as the editor holds it.
struct Document {
    explicit Document(const QString& text) {
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        document.setPlainText(text);
    }
    // Colours [from, to) of the document as Mark does.
    Document& Mark(int from, int to, const QColor& colour = QColor(255, 0, 0)) {
        QTextCursor cursor(&document);
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(Coloured(colour));
        return *this;
    }
    QTextDocument document;
};

struct Case {
    const char* name;
    QString text;
    std::vector<std::pair<int, int>> marked; // document positions, UTF-16
    MarkRanges expected;
};

TEST(RedRunsTest, RunsBecomePlacesInTheLines) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units, one character
    const Case cases[] = {
        {"none", "begin end", {}, {}},
        {"inside a line", "abc def", {{4, 7}}, {{0, 4, 0, 7}}},
        {"two on a line", "abc def", {{0, 1}, {2, 5}}, {{0, 0, 0, 1}, {0, 2, 0, 5}}},
        {"adjacent marks join", "abcdef", {{0, 2}, {2, 4}}, {{0, 0, 0, 4}}},
        {"up to the document's end", "ab\ncd", {{4, 5}}, {{1, 1, 1, 2}}},
        {"over a line break", "ab\ncd", {{1, 4}}, {{0, 1, 1, 1}}},
        {"over several lines", "ab\ncd\nef", {{1, 7}}, {{0, 1, 2, 1}}},
        {"ends on the break", "ab\ncd", {{1, 3}}, {{0, 1, 0, 2}}},
        {"begins on the break", "ab\ncd", {{2, 4}}, {{0, 2, 1, 1}}},
        {"breaks only", "ab\n\ncd", {{2, 4}}, {}},
        {"a whole empty line between", "ab\n\ncd", {{1, 5}}, {{0, 1, 2, 1}}},
        {"a break that is not red splits the run", "ab\ncd", {{1, 2}, {3, 4}}, {{0, 1, 0, 2}, {1, 0, 1, 1}}},
        {"columns count characters", emoji + "x" + emoji + "y", {{5, 6}}, {{0, 3, 0, 4}}},
        {"a character of two units", "a" + emoji + "b", {{1, 3}}, {{0, 1, 0, 2}}},
        {"a line separator starts a line", QString("a") + QChar::LineSeparator + "bc\nd", {{3, 6}},
         {{1, 1, 2, 1}}},
        {"the text ends at a NUL", QString("ab") + QChar(0) + "cd\nef", {{0, 8}}, {{0, 0, 0, 2}}},
    };
    for (const Case& c : cases) {
        Document document(c.text);
        for (const auto& [from, to] : c.marked)
            document.Mark(from, to);
        EXPECT_EQ(RedRuns(document.document), c.expected) << c.name;
    }
}

TEST(RedRunsTest, OnlyTheMarkRedCounts) {
    Document document("abc def ghi");
    document.Mark(0, 3, QColor(254, 0, 0)).Mark(4, 7).Mark(8, 11, QColor(0, 0, 255));
    // Red with more in its format (as pasted rich text would bring) is still red.
    QTextCursor cursor(&document.document);
    cursor.setPosition(5);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
    EXPECT_EQ(RedRuns(document.document), (MarkRanges{{0, 4, 0, 7}}));
}

// Documents of random lines with random red pieces, breaks included, against
// a walk over every character with its colour as it was put in.
TEST(RedRunsTest, MatchesACharacterWalk) {
    QRandomGenerator random(14);
    const QString alphabet = QString::fromUtf8("ab {}\xC3\xA9\xF0\x9F\x98\x80");
    for (int round = 0; round < 300; ++round) {
        QTextDocument document;
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        QTextCursor cursor(&document);
        // Per line, per character (the break at the end included): red?
        std::vector<std::vector<bool>> red(1);
        const int pieces = random.bounded(1, 12);
        for (int p = 0; p < pieces; ++p) {
            const bool isRed = random.bounded(2) == 1;
            const QTextCharFormat format = isRed ? Coloured(Qt::red) : QTextCharFormat();
            if (random.bounded(4) == 0) {
                cursor.insertBlock(QTextBlockFormat(), format);
                red.back().push_back(isRed);
                red.emplace_back();
                continue;
            }
            QString text;
            for (int n = random.bounded(1, 5); n > 0; --n) {
                const int at = random.bounded(int(alphabet.size()) - 1);
                const int units = alphabet[at].isHighSurrogate() ? 2 : 1;
                text += alphabet.mid(at, units);
            }
            cursor.insertText(text, format);
            red.back().insert(red.back().end(), std::size_t(text.toUcs4().size()), isRed);
        }
        red.back().push_back(false); // the document's end
        MarkRanges expected;
        bool open = false, holdsText = false;
        MarkRange range;
        for (std::size_t line = 0; line < red.size(); ++line) {
            for (std::size_t column = 0; column < red[line].size(); ++column) {
                const bool isBreak = column + 1 == red[line].size();
                if (red[line][column]) {
                    if (!open)
                        range.line = line, range.column = column, open = true;
                    holdsText = holdsText || !isBreak;
                    range.endLine = line;
                    range.endColumn = isBreak ? column : column + 1;
                } else {
                    if (open && holdsText)
                        expected.push_back(range);
                    open = holdsText = false;
                }
            }
        }
        ASSERT_EQ(RedRuns(document), expected) << document.toPlainText().toStdString();
    }
}

}  // namespace
}  // namespace veltrano
