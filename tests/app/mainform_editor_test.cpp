// The editor commands, the states of the document's actions through its life,
// and the hidden key chord.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>

#include "../support/send_keys.h"
#include "support/editor_paragraphs.h"
#include "documents_fixture.h"

namespace veltrano {
namespace {

struct ActionStates {
    bool selectAllDelete;
    bool markConvert;
    bool viewAsWebPage;
    bool print;

    bool operator==(const ActionStates&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const ActionStates& s) {
        return out << "Select All/Delete " << s.selectAllDelete << ", Mark/Convert " << s.markConvert
                   << ", View as webpage " << s.viewAsWebPage << ", Print " << s.print;
    }
};

ActionStates StatesOf(const TMainForm& form) {
    EXPECT_EQ(form.ActionEditSelectAll->isEnabled(), form.ActionEditDelete->isEnabled());
    EXPECT_EQ(form.ActionEditMark->isEnabled(), form.ActionEditConvertToHtml->isEnabled());
    return {form.ActionEditSelectAll->isEnabled(), form.ActionEditMark->isEnabled(),
            form.ActionViewAsWebPage->isEnabled(), form.ActionFilePrint->isEnabled()};
}

TEST_F(DocumentsTest, TheDocumentsActionsFollowItThroughItsLife) {
    auto form = Start();
    const struct {
        const char* situation;
        std::function<void()> happen;
        ActionStates states;
    } steps[] = {
        {"window created", [] {}, {false, false, false, false}},
        {"text typed", [&] { TypeText(form->Editor, QStringLiteral("unit A;")); }, {true, true, true, true}},
        {"conversion finished", [&] { Convert(*form); }, {true, false, true, true}},
        {"converted text edited", [&] { TypeText(form->Editor, QStringLiteral("x")); }, {true, false, true, true}},
        {"New",
         [&] {
             ui.answers = {Answer::No};
             form->ActionFileNew->trigger();
         },
         {false, false, false, true}},
        {"file loaded",
         [&] { form->LoadFile(WriteFile(QStringLiteral("a.pas"), "unit A;\r\n")); },
         {true, true, true, true}},
        {"all text deleted",
         [&] {
             form->Editor->selectAll();
             PressKey(form->Editor, Qt::Key_Backspace);
         },
         {false, false, false, true}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.situation);
        step.happen();
        EXPECT_EQ(StatesOf(*form), step.states);
    }
}

TEST_F(DocumentsTest, DeletingTheLastCharacterResetsTheDocument) {
    auto form = Start();
    const QString path = WriteFile(QStringLiteral("a.pas"), "x");
    form->LoadFile(path);
    MarkText(*form, QStringLiteral("x"));
    form->Editor->moveCursor(QTextCursor::End);
    // The loaded text ends with its line break.
    PressKey(form->Editor, Qt::Key_Backspace);
    EXPECT_EQ(form->documentState().FFileName, path);

    PressKey(form->Editor, Qt::Key_Backspace);

    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano " VELTRANO_VERSION));
    EXPECT_EQ(form->documentState().FFileName, QStringLiteral("Untitled"));
    EXPECT_TRUE(form->documentState().FMarks.empty());
    EXPECT_EQ(StatesOf(*form), (ActionStates{false, false, false, true}));
}

// Cut and Copy need a selection, Paste text on the clipboard: at start, after
// loading, after a reset and after a conversion alike.
TEST_F(DocumentsTest, CutCopyAndPasteFollowTheSelectionAndTheClipboard) {
    const struct {
        const char* situation;
        std::function<std::unique_ptr<TMainForm>()> arrange;
    } situations[] = {
        {"at start", [&] { return Start(); }},
        {"after loading",
         [&] {
             auto form = Start();
             form->LoadFile(WriteFile(QStringLiteral("a.pas"), "unit A;\r\n"));
             return form;
         }},
        {"after a reset",
         [&] {
             auto form = StartWith(QStringLiteral("unit A;"));
             form->Editor->selectAll();
             form->ActionFileNew->trigger();
             return form;
         }},
        {"after a conversion",
         [&] {
             auto form = StartWith(QStringLiteral("unit A;"));
             form->Editor->selectAll();
             Convert(*form);
             return form;
         }},
    };
    for (const QString& clipboard : {QString(), QStringLiteral("pasted")}) {
        for (const auto& s : situations) {
            SCOPED_TRACE(std::string(s.situation) + (clipboard.isEmpty() ? ", clipboard empty" : ", text on the clipboard"));
            if (clipboard.isEmpty())
                QApplication::clipboard()->clear();
            else
                QApplication::clipboard()->setText(clipboard);

            auto form = s.arrange();

            EXPECT_FALSE(form->ActionEditCut->isEnabled());
            EXPECT_FALSE(form->ActionEditCopy->isEnabled());
            EXPECT_EQ(form->ActionEditPaste->isEnabled(), !clipboard.isEmpty());
            // The clipboard changing while the window is open.
            QApplication::clipboard()->setText(QStringLiteral("later"));
            EXPECT_TRUE(form->ActionEditPaste->isEnabled());
            QApplication::clipboard()->clear();
            EXPECT_FALSE(form->ActionEditPaste->isEnabled());
            if (!form->Editor->document()->isEmpty()) {
                form->Editor->selectAll();
                EXPECT_TRUE(form->ActionEditCut->isEnabled());
                EXPECT_TRUE(form->ActionEditCopy->isEnabled());
            }
        }
    }
}

using EditorCommandsTest = DocumentsTest;

TEST_F(EditorCommandsTest, CtrlDelDeletesTheSelectionPastTheClipboard) {
    auto form = StartWithText(QStringLiteral("begin Foo end"));
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    Select(*form, 5, 9);

    QTest::keyClick(form->Editor, Qt::Key_Delete, Qt::ControlModifier);

    EXPECT_EQ(form->Editor->toPlainText(), QStringLiteral("begin end"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));

    // Nothing selected: nothing deleted.
    form->ActionEditDelete->trigger();
    EXPECT_EQ(form->Editor->toPlainText(), QStringLiteral("begin end"));

    // Plain Del keeps its ordinary effect.
    form->Editor->moveCursor(QTextCursor::Start);
    QTest::keyClick(form->Editor, Qt::Key_Delete);
    EXPECT_EQ(form->Editor->toPlainText(), QStringLiteral("egin end"));
}

TEST_F(EditorCommandsTest, SelectAllAndUndoAreTheEditorsOwn) {
    auto form = StartWithText(QStringLiteral("unit A;"));
    form->Editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(form->Editor, QStringLiteral(" x"));

    QTest::keyClick(form->Editor, Qt::Key_Z, Qt::ControlModifier);

    EXPECT_EQ(form->Editor->toPlainText(), QStringLiteral("unit A;"));

    QTest::keyClick(form->Editor, Qt::Key_A, Qt::ControlModifier);

    EXPECT_EQ(form->Editor->textCursor().selectedText(), QStringLiteral("unit A;"));
}

// A loaded file's lines share paragraphs; a triple click still selects one
// line with its line break, the last line of a paragraph too.
TEST_F(EditorCommandsTest, ATripleClickSelectsTheLineUnderTheMouse) {
    const QByteArray bytes = WriteLnLines(100);
    const QString text = QString::fromLatin1(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto form = Start();
    form->resize(600, 400);
    form->show();
    form->LoadFile(WriteFile(QStringLiteral("a.pas"), bytes));
    ASSERT_LT(form->Editor->document()->blockCount(), 100);
    for (const int line : {0, 1, EditorParagraphs::kLines - 1, EditorParagraphs::kLines, 99}) {
        SCOPED_TRACE(line);
        QTextCursor at(form->Editor->document());
        at.setPosition(int(text.indexOf(QStringLiteral("WriteLn(%1)").arg(line))));
        form->Editor->setTextCursor(at);
        form->Editor->ensureCursorVisible();
        QApplication::processEvents();
        const QPoint point = form->Editor->cursorRect(at).center();
        const int scrolled = form->Editor->verticalScrollBar()->value();
        QTest::mouseDClick(form->Editor->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseClick(form->Editor->viewport(), Qt::LeftButton, {}, point);
        EXPECT_EQ(form->Editor->verticalScrollBar()->value(), scrolled);
        EXPECT_EQ(form->Editor->textCursor().selectedText().replace(QChar::LineSeparator, u'\n')
                      .replace(QChar::ParagraphSeparator, u'\n'),
                  QStringLiteral("  WriteLn(%1);\n").arg(line));
        // Other programs get the line break as a line feed.
        form->ActionEditCopy->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("  WriteLn(%1);\n").arg(line));
    }
}

// A drag after a triple click selects whole lines, downwards and upwards,
// over a paragraph's end too.
TEST_F(EditorCommandsTest, ADragAfterATripleClickSelectsWholeLines) {
    QByteArray bytes;
    for (int i = 0; i < 40; ++i)
        bytes += "line " + QByteArray::number(i) + "\r\n";
    auto form = Start();
    form->resize(600, 700);
    form->show();
    form->LoadFile(WriteFile(QStringLiteral("a.pas"), bytes));
    QWidget* viewport = form->Editor->viewport();
    const QString text = QString::fromLatin1(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const auto pointOf = [&](int line) {
        QTextCursor at(form->Editor->document());
        at.setPosition(int(text.indexOf(QStringLiteral("line %1\n").arg(line))) + 2);
        return form->Editor->cursorRect(at).center();
    };
    const struct {
        int clicked, draggedTo;
        QString selected;
    } cases[] = {
        {1, 3, QStringLiteral("line 1\nline 2\nline 3\n")},
        {20, 18, QStringLiteral("line 18\nline 19\nline 20\n")},
        {EditorParagraphs::kLines - 2, EditorParagraphs::kLines + 1,
         QStringLiteral("line %1\nline %2\nline %3\nline %4\n")
             .arg(EditorParagraphs::kLines - 2).arg(EditorParagraphs::kLines - 1)
             .arg(EditorParagraphs::kLines).arg(EditorParagraphs::kLines + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        form->Editor->moveCursor(QTextCursor::Start);
        const QPoint clicked = pointOf(c.clicked);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, clicked);
        QTest::mousePress(viewport, Qt::LeftButton, {}, clicked);
        const QPoint to = pointOf(c.draggedTo);
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        form->ActionEditCopy->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), c.selected);
    }
}

TEST_F(DocumentsTest, CtrlShiftWithTheChordLetterArmsTheHiddenLook) {
    const struct {
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        bool arms;
    } cases[] = {
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_K, true},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier, Qt::Key_K, true},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, Qt::Key_K, false},
        {Qt::ControlModifier, Qt::Key_K, false},
        {Qt::ShiftModifier, Qt::Key_K, false},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_J, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(c.modifiers, c.key)).toString().toStdString());
        auto form = Start();
        form->Editor->setPlainText(QStringLiteral("unit A;"));

        PressKey(form->Editor, c.key, c.modifiers);

        EXPECT_EQ(form->IsHiddenArmed(), c.arms);
        EXPECT_EQ(form->Editor->toPlainText(), QStringLiteral("unit A;"));
    }
}

}  // namespace
}  // namespace veltrano
