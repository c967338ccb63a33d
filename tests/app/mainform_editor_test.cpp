// SPDX-License-Identifier: GPL-3.0-or-later
// The editor commands, the states of the document's actions through its life,
// and the hidden key chord.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "../support/send_keys.h"
#include "documents_fixture.h"

namespace veltrano {
namespace {

// Groups the actions into the pairs that are always enabled together, plus View as webpage and
// Print, for comparison in one assertion.
struct ActionStates {
    bool selectAllDelete;
    bool markConvert;
    bool viewAsWebPage;
    bool print;

    bool operator==(const ActionStates&) const = default;
    // Lets gtest print the four flags by name when a comparison fails.
    friend std::ostream& operator<<(std::ostream& out, const ActionStates& s) {
        return out << "Select All/Delete " << s.selectAllDelete << ", Mark/Convert " << s.markConvert
                   << ", View as webpage " << s.viewAsWebPage << ", Print " << s.print;
    }
};

// Checks that each pair's two actions agree, then reports one action from each pair.
ActionStates StatesOf(const TMainForm& form) {
    EXPECT_EQ(Action(form, "ActionEditSelectAll")->isEnabled(), Action(form, "ActionEditDelete")->isEnabled());
    EXPECT_EQ(Action(form, "ActionEditMark")->isEnabled(), Action(form, "ActionEditConvertToHtml")->isEnabled());
    return {Action(form, "ActionEditSelectAll")->isEnabled(), Action(form, "ActionEditMark")->isEnabled(),
            Action(form, "ActionViewAsWebPage")->isEnabled(), Action(form, "ActionFilePrint")->isEnabled()};
}

// The steps run in order on one form, so each expected state results from all the steps before it.
TEST_F(DocumentsTest, TheDocumentsActionsFollowItThroughItsLife) {
    auto form = Start();
    const struct {
        const char* situation;
        std::function<void()> happen;
        ActionStates states;
    } steps[] = {
        {"window created", [] {}, {false, false, false, false}},
        {"text typed", [&] { TypeText(EditorOf(*form), QStringLiteral("unit A;")); }, {true, true, true, true}},
        {"conversion finished", [&] { Convert(*form); }, {true, false, true, true}},
        {"converted text edited", [&] { TypeText(EditorOf(*form), QStringLiteral("x")); }, {true, false, true, true}},
        {"New",
         [&] {
             // No discards the edited converted text, so New goes on without asking to save it.
             ui.answers = {Answer::No};
             Action(*form, "ActionFileNew")->trigger();
         },
         {false, false, false, true}},
        {"file loaded",
         [&] { Open(*form, WriteFile(QStringLiteral("a.pas"), "unit A;\r\n")); },
         {true, true, true, true}},
        {"all text deleted",
         [&] {
             EditorOf(*form)->selectAll();
             // Backspace over a selection of all the text empties the editor, which resets the
             // document, while Print stays enabled.
             PressKey(EditorOf(*form), Qt::Key_Backspace);
         },
         {false, false, false, true}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.situation);
        step.happen();
        EXPECT_EQ(StatesOf(*form), step.states);
    }
}

// Backspace that empties the editor resets the document, dropping the file name, the marks and the
// enabled actions.
TEST_F(DocumentsTest, DeletingTheLastCharacterResetsTheDocument) {
    auto form = Start();
    const QString path = WriteFile(QStringLiteral("a.pas"), "x\n");
    Open(*form, path);
    MarkText(*form, QStringLiteral("x"));
    MoveCaretToEnd(*form);
    // The loaded text ends with its line break.
    PressKey(EditorOf(*form), Qt::Key_Backspace);
    EXPECT_EQ(DocumentOf(*form).fileName(), path);

    // This removes the x and empties the editor, which starts the reset.
    PressKey(EditorOf(*form), Qt::Key_Backspace);

    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano " VELTRANO_VERSION));
    EXPECT_EQ(DocumentOf(*form).fileName(), QStringLiteral("Untitled"));
    EXPECT_TRUE(DocumentOf(*form).marks().empty());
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
             Open(*form, WriteFile(QStringLiteral("a.pas"), "unit A;\r\n"));
             return form;
         }},
        {"after a reset",
         [&] {
             auto form = StartWith(QStringLiteral("unit A;"));
             // The selection made here is cleared by New and by Convert, so Cut and Copy must be
             // disabled afterwards.
             EditorOf(*form)->selectAll();
             Action(*form, "ActionFileNew")->trigger();
             return form;
         }},
        {"after a conversion",
         [&] {
             auto form = StartWith(QStringLiteral("unit A;"));
             EditorOf(*form)->selectAll();
             Convert(*form);
             return form;
         }},
    };
    // Each situation is tried with an empty clipboard and with text on it, so the Paste state is
    // shown to follow the clipboard.
    for (const QString& clipboard : {QString(), QStringLiteral("pasted")}) {
        for (const auto& s : situations) {
            SCOPED_TRACE(std::string(s.situation) +
                         (clipboard.isEmpty() ? ", clipboard empty" : ", text on the clipboard"));
            if (clipboard.isEmpty())
                QApplication::clipboard()->clear();
            else
                QApplication::clipboard()->setText(clipboard);

            auto form = s.arrange();

            EXPECT_FALSE(Action(*form, "ActionEditCut")->isEnabled());
            EXPECT_FALSE(Action(*form, "ActionEditCopy")->isEnabled());
            EXPECT_EQ(Action(*form, "ActionEditPaste")->isEnabled(), !clipboard.isEmpty());
            // The clipboard changing while the window is open.
            QApplication::clipboard()->setText(QStringLiteral("later"));
            EXPECT_TRUE(Action(*form, "ActionEditPaste")->isEnabled());
            QApplication::clipboard()->clear();
            EXPECT_FALSE(Action(*form, "ActionEditPaste")->isEnabled());
            // Only the forms that still hold text, after loading and after a conversion, can show
            // Cut and Copy enabled by a new selection.
            if (!EditorOf(*form)->IsEmpty()) {
                EditorOf(*form)->selectAll();
                EXPECT_TRUE(Action(*form, "ActionEditCut")->isEnabled());
                EXPECT_TRUE(Action(*form, "ActionEditCopy")->isEnabled());
            }
        }
    }
}

using EditorCommandsTest = DocumentsTest;

TEST_F(EditorCommandsTest, CtrlDelDeletesTheSelectionPastTheClipboard) {
    auto form = StartWithText(QStringLiteral("begin Foo end"));
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    // In "begin Foo end", offsets 5 to 9 select " Foo", so deleting it leaves "begin end".
    Select(*form, 5, 9);

    QTest::keyClick(EditorOf(*form), Qt::Key_Delete, Qt::ControlModifier);

    EXPECT_EQ(EditorText(*form), QStringLiteral("begin end"));
    // Ctrl+Del deletes without copying, so the clipboard still holds what was there before.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));

    // Nothing selected: nothing deleted.
    Action(*form, "ActionEditDelete")->trigger();
    EXPECT_EQ(EditorText(*form), QStringLiteral("begin end"));

    // Plain Del keeps its ordinary effect.
    MoveCaretTo(*form, 0);
    // With the caret at 0 and nothing selected, plain Del removes the "b".
    QTest::keyClick(EditorOf(*form), Qt::Key_Delete);
    EXPECT_EQ(EditorText(*form), QStringLiteral("egin end"));
}

TEST_F(EditorCommandsTest, SelectAllAndUndoAreTheEditorsOwn) {
    auto form = StartWithText(QStringLiteral("unit A;"));
    MoveCaretToEnd(*form);
    QTest::keyClicks(EditorOf(*form), QStringLiteral(" x"));

    // Ctrl+Z undoes the typed " x" by itself, back to the loaded text.
    QTest::keyClick(EditorOf(*form), Qt::Key_Z, Qt::ControlModifier);

    EXPECT_EQ(EditorText(*form), QStringLiteral("unit A;"));

    QTest::keyClick(EditorOf(*form), Qt::Key_A, Qt::ControlModifier);

    EXPECT_EQ(SelectedText(*form), QStringLiteral("unit A;"));
}

// One file line is one editor line: the mouse and the keys select and move
// by the lines of the file.
TEST_F(EditorCommandsTest, TheMouseSelectsLinesAndWordsOfTheFile) {
    QByteArray bytes;
    for (int i = 0; i < 40; ++i)
        bytes += "line " + QByteArray::number(i) + "\r\n";
    bytes += "    indented word\r\n";
    auto form = Start();
    form->resize(600, 900);
    form->show();
    Open(*form, WriteFile(QStringLiteral("a.pas"), bytes));
    // Lets the shown window lay out its text before PointOf maps offsets to viewport positions.
    QApplication::processEvents();
    QWidget* viewport = EditorOf(*form)->viewport();
    const QString text = EditorText(*form);
    const auto lineAt = [&](int line) { return std::size_t(text.indexOf(QStringLiteral("line %1\n").arg(line))) + 2; };

    // A triple click selects the line with its break; a drag after it whole lines.
    const struct {
        int clicked, draggedTo;
        QString selected;
    } lines[] = {
        {1, 1, QStringLiteral("line 1\n")},
        {16, 16, QStringLiteral("line 16\n")},
        {1, 3, QStringLiteral("line 1\nline 2\nline 3\n")},
        {3, 1, QStringLiteral("line 1\nline 2\nline 3\n")},
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.clicked);
        MoveCaretTo(*form, 0);
        const QPoint clicked = PointOf(*form, lineAt(c.clicked));
        // Three presses in quick succession: the editor counts them.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, clicked);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, clicked);
        QTest::mousePress(viewport, Qt::LeftButton, {}, clicked);
        const QPoint to = PointOf(*form, lineAt(c.draggedTo));
        // The move holds the left button down, so the drag extends the triple-click selection to
        // whole lines in either direction.
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        // Copy puts the selection on the clipboard, and the line break it includes is then visible
        // in the clipboard text.
        Action(*form, "ActionEditCopy")->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), c.selected);
    }

    // A double click selects the word under the mouse, and nothing on blanks
    // or on an empty line.
    const std::size_t indented = std::size_t(text.indexOf(QStringLiteral("    indented")));
    const struct {
        std::size_t at;
        QString selected;
    } words[] = {
        {indented + 6, QStringLiteral("indented")},
        {indented + 1, QString()},
        {std::size_t(text.size()), QString()},
    };
    for (const auto& c : words) {
        SCOPED_TRACE(c.at);
        // Long after the clicks before, which the editor would count in.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        MoveCaretTo(*form, 0);
        // As the system gives a double click: a press and release, then a
        // double-click event and a release.
        const QPoint at = PointOf(*form, c.at);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          {});
        QApplication::sendEvent(viewport, &twice);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        EXPECT_EQ(SelectedText(*form), c.selected);
    }
}

TEST_F(EditorCommandsTest, KeysMoveByTheLinesOfTheFile) {
    // U+2028, U+2029, NEL and form feed are characters of a line.
    const QString separators = QString(QChar(0x2028)) + QChar(0x2029) + QChar(0x85) + QChar(0x0C);
    auto form = StartWithText(QStringLiteral("one two\n'a") + separators + QStringLiteral("b';\nthree"));
    EXPECT_EQ(EditorOf(*form)->LineCount(), 3u);

    // Word moves stop at the line's end.
    MoveCaretTo(*form, 4);
    QTest::keyClick(EditorOf(*form), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(EditorOf(*form)->CaretPosition(), 7u);
    QTest::keyClick(EditorOf(*form), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(EditorOf(*form)->LineOf(EditorOf(*form)->CaretPosition()), 1u);

    // Tab and Shift+Tab indent and unindent the selected lines.
    EditorOf(*form)->selectAll();
    // Tab puts one tab at the start of each of the three lines. The separators stay inside the
    // second line.
    QTest::keyClick(EditorOf(*form), Qt::Key_Tab);
    EXPECT_EQ(EditorText(*form), QStringLiteral("\tone two\n\t'a") + separators + QStringLiteral("b';\n\tthree"));
    QTest::keyClick(EditorOf(*form), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(EditorText(*form), QStringLiteral("one two\n'a") + separators + QStringLiteral("b';\nthree"));
}

// Only Ctrl+Shift with K arms the hidden look, with or without the keypad flag. Adding Alt,
// dropping either modifier, or using another letter does not arm it.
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
        SetEditorText(*form, QStringLiteral("unit A;"));

        PressKey(EditorOf(*form), c.key, c.modifiers);

        EXPECT_EQ(HiddenLookArmed(*form), c.arms);
        // Arming or not, the chord types nothing into the editor.
        EXPECT_EQ(EditorText(*form), QStringLiteral("unit A;"));
    }
}

}  // namespace
}  // namespace veltrano
