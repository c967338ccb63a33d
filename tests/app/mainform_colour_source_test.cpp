// Colour Source: the editor shows the source as the page will, follows the
// edits, leaves the document's own formats to Mark, and stays off for a page.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "../support/send_keys.h"
#include "app/source_highlighter.h"
#include "documents_fixture.h"

namespace veltrano {
namespace {

const QColor kRed(255, 0, 0);

// What the editor shows of each line, one letter per character: '.' plain,
// 'b' bold, 'c' comment (the comment colour, italic), 'r' red as marked, 'R'
// red and bold; '?' for any other look. A paragraph holds many lines.
std::vector<std::string> Shown(const TMainForm& form) {
    const QColor comment = SourceHighlighter::CommentColour(form.Editor->palette().color(QPalette::Base));
    std::vector<std::string> lines;
    for (QTextBlock block = form.Editor->document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        std::string codes;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat own = it.fragment().charFormat();
            const bool marked = own.hasProperty(QTextFormat::ForegroundBrush) && own.foreground().color() == kRed;
            for (int i = it.fragment().position(); i < it.fragment().position() + it.fragment().length(); ++i) {
                const int column = i - block.position();
                if (text[column] == QChar::LineSeparator) {
                    lines.push_back(codes);
                    codes.clear();
                    continue;
                }
                bool bold = false, italic = false, navy = false, other = false;
                for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
                    if (column < range.start || column >= range.start + range.length)
                        continue;
                    bold = bold || range.format.fontWeight() == QFont::Bold;
                    italic = italic || range.format.fontItalic();
                    if (range.format.hasProperty(QTextFormat::ForegroundBrush)) {
                        navy = range.format.foreground().color() == comment;
                        other = !navy;
                    }
                }
                char code;
                if (other || navy != italic || (navy && (bold || marked)))
                    code = '?';
                else if (navy)
                    code = 'c';
                else if (marked)
                    code = bold ? 'R' : 'r';
                else
                    code = bold ? 'b' : '.';
                codes += code;
            }
        }
        lines.push_back(codes);
    }
    return lines;
}

bool AnyLineColoured(const TMainForm& form) {
    for (QTextBlock block = form.Editor->document()->begin(); block.isValid(); block = block.next()) {
        if (!block.layout()->formats().isEmpty())
            return true;
    }
    return false;
}

// Until the colouring has caught up with the last edit, from the event loop
// as the window runs it.
bool WaitUntilColoured(TMainForm& form) {
    return QTest::qWaitFor([&] { return !form.EditorHighlighter->isBusy(); }, 20000);
}

using Lines = std::vector<std::string>;

TEST_F(DocumentsTest, ColourSourceShowsReservedWordsBoldCommentsNavyItalicAndMarksRed) {
    auto form = StartWith(QStringLiteral("begin x := 1;\n"
                                         "{ open\n"
                                         "end\n"
                                         "} y\n"
                                         "end. if x { c }"));
    ASSERT_TRUE(WaitUntilColoured(*form));
    // Inside the comment a reserved word stays plain; on a line with a
    // comment, and in "end.", the words look as the page's rules make them.
    EXPECT_EQ(Shown(*form), (Lines{"bbbbb........", "cccccc", "ccc", "c..", "..........ccccc"}));

    MarkText(*form, QStringLiteral("begin x := 1;"));
    form->EditorHighlighter->finish();
    EXPECT_EQ(Shown(*form), (Lines{"RRRRRrrrrrrrr", "cccccc", "ccc", "c..", "..........ccccc"}));

    // Mark and Unmark read the document's own colours: bold or a comment's
    // colour is no mark, red is.
    const struct {
        const char* selected;
        const char* caption;
    } cases[] = {
        {"{ open", "&Mark Selection"},
        {"end.", "&Mark Selection"},
        {"end", "&Mark Selection"},
        {"x := 1;", "Un&mark Selection"},
    };
    for (const auto& c : cases) {
        SelectText(*form, QString::fromLatin1(c.selected));
        EXPECT_EQ(form->ActionEditMark->text(), QString::fromLatin1(c.caption)) << c.selected;
    }
}

TEST_F(DocumentsTest, AKeyThatOpensACommentColoursTheLinesAfterItFromTheEventLoop) {
    QStringList lines;
    for (int i = 0; i < 4000; ++i)
        lines << QStringLiteral("begin x%1 := %1; end").arg(i);
    auto form = StartWithText(lines.join(u'\n'));
    ASSERT_TRUE(WaitUntilColoured(*form));
    const std::string bold = "bbbbb" + std::string(std::size_t(lines.last().size()) - 8, '.') + "bbb";
    ASSERT_EQ(Shown(*form).back(), bold);

    QTextCursor lineTwo(form->Editor->document());
    lineTwo.setPosition(int(lines[0].size() + lines[1].size()) + 2);
    form->Editor->setTextCursor(lineTwo);
    PressKey(form->Editor, Qt::Key_BraceLeft, Qt::NoModifier, QStringLiteral("{"));
    // The line after it at once; the last once the event loop has run.
    EXPECT_EQ(Shown(*form)[3], std::string(std::size_t(lines[3].size()), 'c'));
    ASSERT_TRUE(WaitUntilColoured(*form));
    EXPECT_EQ(Shown(*form).back(), std::string(std::size_t(lines.last().size()), 'c'));

    PressKey(form->Editor, Qt::Key_Backspace);
    ASSERT_TRUE(WaitUntilColoured(*form));
    EXPECT_EQ(Shown(*form)[3], "bbbbb" + std::string(std::size_t(lines[3].size()) - 8, '.') + "bbb");
    EXPECT_EQ(Shown(*form).back(), bold);
}

TEST_F(DocumentsTest, ColourSourceOffLeavesTheEditorUncolouredAndTheDocumentAsItWas) {
    SettingsSandbox::Store(QStringLiteral("settings/ColourSource"), QStringLiteral("0"));
    auto form = StartWith(QStringLiteral("begin\n{ a }"));
    EXPECT_FALSE(form->ActionOptionsColourSource->isChecked());
    QApplication::processEvents();
    EXPECT_FALSE(AnyLineColoured(*form));
    EXPECT_EQ(Shown(*form), (Lines{".....", "....."}));
    form->Editor->document()->setModified(false);
    const int undoSteps = form->Editor->document()->availableUndoSteps();

    form->ActionOptionsColourSource->trigger();
    ASSERT_TRUE(WaitUntilColoured(*form));
    EXPECT_EQ(Shown(*form), (Lines{"bbbbb", "ccccc"}));

    form->ActionOptionsColourSource->trigger();
    EXPECT_FALSE(AnyLineColoured(*form));
    // Colouring is no edit.
    EXPECT_FALSE(form->Editor->document()->isModified());
    EXPECT_EQ(form->Editor->document()->availableUndoSteps(), undoSteps);
}

TEST_F(DocumentsTest, APageIsNeverColouredAndTheSourceIsAgainAfterUndo) {
    auto form = StartConverted(QStringLiteral("main.pas"), "unit Main;\r\n{ note }\r\nbegin\r\nend.\r\n");
    QApplication::processEvents();
    EXPECT_FALSE(AnyLineColoured(*form));
    // The option switched while the page is shown leaves it as it is.
    form->ActionOptionsColourSource->trigger();
    form->ActionOptionsColourSource->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(form->ActionOptionsColourSource->isChecked());
    EXPECT_FALSE(AnyLineColoured(*form));

    ui.answers = {Answer::Yes, Answer::No};
    form->ActionEditUndo->trigger();
    ASSERT_FALSE(form->documentState().FConverted);
    ASSERT_TRUE(WaitUntilColoured(*form));
    EXPECT_EQ(Shown(*form), (Lines{"bbbb......", "cccccccc", "bbbbb", "bbbb", ""}));
}

// A run given before the colouring has caught up with a large file leaves
// the colouring waiting while it runs; an aborted run has it go on.
TEST_F(DocumentsTest, AConversionRunPausesTheColouringOfTheTextItReplaces) {
    const int count = 20000;
    auto window = Start();
    TMainForm& form = *window;
    form.LoadFile(WriteFile(QStringLiteral("large.pas"), PascalLines(count).toUtf8()));
    ASSERT_TRUE(form.EditorHighlighter->isBusy());
    const auto colouredParagraphs = [&] {
        int coloured = 0;
        for (QTextBlock block = form.Editor->document()->begin(); block.isValid(); block = block.next())
            coloured += block.layout()->formats().isEmpty() ? 0 : 1;
        return coloured;
    };
    int before = -1, after = -1;
    AtLine(form, 1, [&] {
        before = colouredParagraphs();
        // Time for many slices, were they to run.
        QTest::qWait(100);
        after = colouredParagraphs();
        form.ProgressForm->ButtonAbortClick();
    });
    Convert(form);
    ASSERT_FALSE(form.documentState().FConverted);
    EXPECT_GE(before, 0);
    EXPECT_EQ(after, before);
    ASSERT_TRUE(WaitUntilColoured(form));
    // "  x19999 := Foo(19999); { step }"
    EXPECT_EQ(Shown(form)[count - 1], std::string(24, '.') + std::string(8, 'c'));
}

}  // namespace
}  // namespace veltrano
