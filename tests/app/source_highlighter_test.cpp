// The source coloured in the editor as the page will show it.
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

#include "app/source_highlighter.h"

namespace veltrano {
namespace {

const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);

// One letter per character (code point): '.' plain, 'b' bold, 'c' comment
// (navy italic), 'C' bold comment, 'n' navy upright, 'r' red, 'R' red bold,
// 'i' red italic, 'x' italic in no colour.
char Code(bool bold, bool italic, StyleColour colour) {
    switch (colour) {
    case StyleColour::Plain:
        return italic ? 'x' : bold ? 'b' : '.';
    case StyleColour::Navy:
        return italic ? (bold ? 'C' : 'c') : 'n';
    case StyleColour::Red:
        return italic ? 'i' : bold ? 'R' : 'r';
    }
    return '?';
}

// What the editor shows of each line: the layout's formats over the
// document's colours.
std::vector<std::string> Shown(const QPlainTextEdit& editor, const QColor& comment = kNavy) {
    std::vector<std::string> lines;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QList<QTextLayout::FormatRange> ranges = block.layout()->formats();
        std::vector<bool> marked;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            marked.insert(marked.end(), std::size_t(it.fragment().length()),
                          format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().color() == kRed);
        }
        std::string codes;
        for (int i = 0; i < text.size(); i += text[i].isHighSurrogate() ? 2 : 1) {
            bool bold = false, italic = false;
            StyleColour colour = marked[std::size_t(i)] ? StyleColour::Red : StyleColour::Plain;
            for (const QTextLayout::FormatRange& range : ranges) {
                if (i < range.start || i >= range.start + range.length)
                    continue;
                bold = bold || range.format.fontWeight() == QFont::Bold;
                italic = italic || range.format.fontItalic();
                if (range.format.hasProperty(QTextFormat::ForegroundBrush)) {
                    const QColor c = range.format.foreground().color();
                    colour = c == comment ? StyleColour::Navy : c == kRed ? StyleColour::Red : StyleColour::Plain;
                    if (colour == StyleColour::Plain)
                        return {"unexpected colour " + c.name().toStdString()};
                }
            }
            codes += Code(bold, italic, colour);
        }
        lines.push_back(codes);
    }
    return lines;
}

// What the page shows of each line, by the core's line styles.
std::vector<std::string> PageShows(const QStringList& lines) {
    std::vector<std::string> shown;
    StyleState state;
    LineStyler styler;
    for (const QString& line : lines) {
        const QByteArray utf8 = line.toUtf8();
        std::string codes(std::size_t(line.toUcs4().size()), '.');
        for (const StyleSpan& span : styler.Styles(utf8.toStdString(), state))
            for (std::size_t i = span.begin; i < span.end; ++i)
                codes[i] = Code(span.style.bold, span.style.italic, span.style.colour);
        shown.push_back(codes);
    }
    return shown;
}

struct Editor {
    explicit Editor(const QString& text) {
        editor.setPlainText(text);
        highlighter = new SourceHighlighter(&editor);
        highlighter->finish();
    }
    void Insert(int position, const QString& text) {
        QTextCursor cursor(editor.document());
        cursor.setPosition(position);
        cursor.insertText(text);
    }
    QPlainTextEdit editor;
    SourceHighlighter* highlighter;
};

TEST(SourceHighlighter, LinesShowAsInThePage) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    Editor e("begin x := 1; // end\n"
             "{ open\n"
             "begin\n"
             "} begin\n"
             "begin\n"
             "(* a *) x := \xC2\xAB" "b\xC2\xBB\n" +
             emoji + " end");
    EXPECT_EQ(Shown(e.editor), (std::vector<std::string>{
                                   "bbbbb.........cccccc",
                                   "cccccc",
                                   "ccccc", // inside the comment a word stays plain
                                   "c......",
                                   "bbbbb",
                                   "ccccccc.......r.",
                                   "..bbb",
                               }));
}

TEST(SourceHighlighter, AgreesWithThePageOnRandomDocuments) {
    static const char* const kPieces[] = {"begin", "end", "or", "for", "if", " ", " ", "'", "{", "}", "{$", "(*",
                                          "*)", "//", "<", "&", "x", "\xC2\xAB", "\xC2\xBB", "\xC3\xA9",
                                          "\xF0\x9F\x98\x80"};
    QRandomGenerator random(14);
    for (int round = 0; round < 40; ++round) {
        QStringList lines;
        for (int n = random.bounded(1, 30); n > 0; --n) {
            QString line;
            for (int p = random.bounded(0, 8); p > 0; --p)
                line += QString::fromUtf8(kPieces[random.bounded(int(std::size(kPieces)))]);
            lines << line;
        }
        Editor e(lines.join(u'\n'));
        ASSERT_EQ(Shown(e.editor), PageShows(lines)) << lines.join(u'\n').toStdString();
    }
}

TEST(SourceHighlighter, EditsReColourTheLinesAfterThem) {
    QStringList lines;
    for (int i = 0; i < 6000; ++i)
        lines << QStringLiteral("begin x%1; end").arg(i);
    Editor e(lines.join(u'\n'));
    // Opening a comment: the lines just after it change at once, the rest
    // may follow in slices.
    e.Insert(0, "{");
    lines[0].prepend(u'{');
    EXPECT_EQ(Shown(e.editor)[1], std::string(lines[1].size(), 'c'));
    // Another edit while lines wait, far down, then one that closes the comment.
    const int far = e.editor.document()->findBlockByNumber(5000).position();
    e.Insert(far, "} ");
    lines[5000].prepend("} ");
    e.highlighter->finish();
    EXPECT_FALSE(e.highlighter->isBusy());
    EXPECT_EQ(Shown(e.editor), PageShows(lines));
    e.Insert(e.editor.document()->findBlockByNumber(3).position(), "}");
    lines[3].prepend(u'}');
    e.highlighter->finish();
    EXPECT_EQ(Shown(e.editor), PageShows(lines));
}

TEST(SourceHighlighter, MarksKeepTheirColourAndTheDocumentItsFormats) {
    QPlainTextEdit editor;
    editor.setPlainText("begin // end x");
    QTextCursor cursor(editor.document());
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setForeground(kRed);
    cursor.mergeCharFormat(red);
    editor.document()->setModified(false);
    const int undoSteps = editor.document()->availableUndoSteps();

    auto* highlighter = new SourceHighlighter(&editor);
    highlighter->finish();
    EXPECT_EQ(editor.document()->availableUndoSteps(), undoSteps);
    EXPECT_FALSE(editor.document()->isModified());
    // Red as marked, bold as the page shows it; a word marked inside the
    // comment red and italic.
    EXPECT_EQ(Shown(editor), std::vector<std::string>{"RRRRR.cccccccc"});
    cursor.setPosition(9);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(red);
    highlighter->finish();
    EXPECT_EQ(Shown(editor), std::vector<std::string>{"RRRRR.ccciiicc"});
    // The document's own formats: colours only, as Mark set them.
    for (QTextBlock::iterator it = editor.document()->begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        EXPECT_FALSE(format.hasProperty(QTextFormat::FontWeight));
        EXPECT_FALSE(format.hasProperty(QTextFormat::FontItalic));
    }
}

TEST(SourceHighlighter, DisabledShowsNoColouring) {
    Editor e("begin\n{ x\ny }");
    e.highlighter->setEnabled(false);
    EXPECT_EQ(Shown(e.editor), (std::vector<std::string>{".....", "...", "..."}));
    e.Insert(0, "end ");
    EXPECT_FALSE(e.highlighter->isBusy());
    EXPECT_EQ(Shown(e.editor), (std::vector<std::string>{".........", "...", "..."}));
    e.highlighter->setEnabled(true);
    e.highlighter->finish();
    EXPECT_EQ(Shown(e.editor), (std::vector<std::string>{"bbb.bbbbb", "ccc", "ccc"}));
}

TEST(SourceHighlighter, CommentsStayReadableOnADarkBase) {
    EXPECT_EQ(SourceHighlighter::CommentColour(Qt::white), kNavy);
    EXPECT_EQ(SourceHighlighter::CommentColour(QColor(255, 255, 224)), kNavy);
    for (const QColor base : {QColor(30, 30, 30), QColor(0, 0, 0), QColor(40, 44, 52)}) {
        const QColor comment = SourceHighlighter::CommentColour(base);
        EXPECT_GT(comment.lightness(), 128) << base.name().toStdString();
        EXPECT_EQ(comment.hslHue(), kNavy.hslHue());
    }

    Editor e("x // note");
    QPalette dark = e.editor.palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    e.editor.setPalette(dark);
    e.highlighter->finish();
    EXPECT_EQ(Shown(e.editor, SourceHighlighter::CommentColour(QColor(30, 30, 30))),
              std::vector<std::string>{"..ccccccc"});
}

}  // namespace
}  // namespace veltrano
