// SPDX-License-Identifier: GPL-3.0-or-later
// What users of Linux editors expect of the window: Redo, the usual keys of
// Save As and Exit, a caption that shows unsaved changes, the caret's place,
// F3 and Shift+F3, line numbers as the margin shows them, a last line without
// a line break, and recent files and status texts that follow the document.
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

#include "../support/send_keys.h"
#include "documents_fixture.h"

namespace veltrano {
namespace {

// Tests everyday behaviour of the main window: undo and redo texts and keys, Save As and Exit
// shortcuts, the caption's modified mark, the caret's place in the status bar, F3 searching, line
// numbers in messages, a last line without a line break, recent files and status texts. Each test
// starts a fresh window from DocumentsTest and drives it by keys and actions. The fixture's ui
// object supplies answers and file choices and records message boxes, file dialogs and errors,
// which the tests then check with the editor text and the files on disk. kCaption is the prefix of
// every window title checked here.
const QString kCaption = QStringLiteral("Veltrano " VELTRANO_VERSION);

class HabitsTest : public DocumentsTest {
protected:
    // Reads the status bar label that shows the caret's line and column.
    static QString CaretPlace(const TMainForm& form) { return Part<QLabel>(form, "StatusPosition")->text(); }
};

TEST_F(HabitsTest, RedoOnCtrlShiftZAndCtrlYBringsBackWhatUndoTookAway) {
    const QKeyCombination chords[] = {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z),
                                      QKeyCombination(Qt::ControlModifier, Qt::Key_Y)};
    // Both chords must redo the same undone edit.
    for (const QKeyCombination chord : chords) {
        SCOPED_TRACE(QKeySequence(chord).toString().toStdString());
        auto form = StartWithText(QStringLiteral("begin"));
        QAction* undo = Action(*form, "ActionEditUndo");
        QAction* redo = Action(*form, "ActionEditRedo");
        EXPECT_EQ(undo->text(), QStringLiteral("&Undo"));
        EXPECT_FALSE(redo->isEnabled());
        MoveCaretToEnd(*form);
        QTest::keyClicks(EditorOf(*form), QStringLiteral(" end"));
        // After typing, the undo action's text names the step it would undo.
        EXPECT_EQ(undo->text(), QStringLiteral("&Undo Edit"));

        QTest::keyClick(EditorOf(*form), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(EditorText(*form), QStringLiteral("begin"));
        EXPECT_EQ(redo->text(), QStringLiteral("&Redo Edit"));
        EXPECT_TRUE(redo->isEnabled());
        QTest::keyClick(EditorOf(*form), chord.key(), chord.keyboardModifiers());

        EXPECT_EQ(EditorText(*form), QStringLiteral("begin end"));
        // Redo is disabled again once nothing undone remains.
        EXPECT_FALSE(redo->isEnabled());
    }
}

TEST_F(HabitsTest, RedoHasItsHintAndTheMenuSaysWhatUndoWouldUndo) {
    auto form = StartWithText(QStringLiteral("begin end."));
    QAction* redo = Action(*form, "ActionEditRedo");
    EXPECT_EQ(redo->toolTip(), QStringLiteral("Redo"));
    EXPECT_EQ(redo->statusTip(), QStringLiteral("Redo the last modification that was undone"));
    EXPECT_TRUE(Menu(*form, "MenuEdit")->actions().contains(redo));

    Action(*form, "ActionEditConvertToHtml")->trigger();

    // The conversion is a named undo step of its own.
    EXPECT_EQ(Action(*form, "ActionEditUndo")->text(), QStringLiteral("&Undo Conversion to HTML"));
}

TEST_F(HabitsTest, CtrlShiftSIsSaveAsAndCtrlQExit) {
    auto form = StartWithText(QStringLiteral("begin end."));
    const QString path = PathOf(QStringLiteral("saved.pas"));
    // The scripted file choice answers the save dialog that Ctrl+Shift+S opens.
    ui.fileChoices = {Chosen(path)};

    QTest::keyClick(EditorOf(*form), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);

    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_TRUE(ui.fileDialogs[0].save);
    // The text "begin end." is expected on disk followed by CRLF.
    EXPECT_EQ(ReadFile(path), QByteArray("begin end.\r\n"));

    QTest::keyClick(EditorOf(*form), Qt::Key_Q, Qt::ControlModifier);

    // Ctrl+Q closes the window, with nothing unsaved left to ask about.
    EXPECT_FALSE(form->isVisible());
}

TEST_F(HabitsTest, TheCaptionShowsAStarBeforeTheNameWhileTheDocumentIsModified) {
    auto form = Start();
    const QString path = WriteFile(QStringLiteral("main.pas"), "unit Main;\r\nend.\r\n");
    Open(*form, path);
    EXPECT_EQ(form->windowTitle(), kCaption + QStringLiteral(" [main.pas]"));

    TypeAtEnd(*form, QStringLiteral("{ x }"));
    // The star marks unsaved changes; undoing back to the opened text removes it, and so does a
    // save.
    EXPECT_EQ(form->windowTitle(), kCaption + QStringLiteral(" [*main.pas]"));

    Action(*form, "ActionEditUndo")->trigger();
    EXPECT_EQ(form->windowTitle(), kCaption + QStringLiteral(" [main.pas]"));

    TypeAtEnd(*form, QStringLiteral("{ x }"));
    Action(*form, "ActionFileSave")->trigger();
    EXPECT_EQ(form->windowTitle(), kCaption + QStringLiteral(" [main.pas]"));
}

TEST_F(HabitsTest, TheStatusBarShowsTheCaretsLineAsTheMarginNumbersIt) {
    const struct {
        const char* name;
        bool numberFromOne;
        const char* place;  // of the caret after "\tb" on the third line
    } cases[] = {
        {"numbered from 0", false, "Ln 2, Col 11"},
        {"numbered from 1", true, "Ln 3, Col 11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The caret is placed on the third line, which is 2 when counted from 0 and 3 when counted
        // from 1.
        auto form = StartWithText(QStringLiteral("a\nb\n\tb\u00E9x"));
        // Triggering the checkable action flips it, so it is triggered only when its state differs
        // from the case.
        if (Action(*form, "ActionOptionsNumberFromOne")->isChecked() != c.numberFromOne)
            Action(*form, "ActionOptionsNumberFromOne")->trigger();

        // After the tab (8 columns), "b" and "\u00E9" (2 bytes).
        MoveCaretTo(*form, 4 + 1 + 1 + 2);

        // The editor tells of caret moves once it has updated its view.
        EXPECT_TRUE(QTest::qWaitFor([&] { return CaretPlace(*form) == QLatin1String(c.place); }, 2000))
            << CaretPlace(*form).toStdString();
    }
}

TEST_F(HabitsTest, F3FindsTheNextMatchWithoutTheDialogAndShiftF3ThePrevious) {
    auto form = StartWithText(QStringLiteral("x1 x2 x3"));

    // Nothing searched yet: F3 shows the dialog.
    QTest::keyClick(EditorOf(*form), Qt::Key_F3);
    // With nothing searched yet, F3 opened the dialog, and Return in its text field runs the first
    // search.
    TFindDialog* dialog = FindDialogOf(*form);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->findChild<QLineEdit*>()->setText(QStringLiteral("x"));
    QTest::keyClick(dialog->findChild<QLineEdit*>(), Qt::Key_Return);
    EXPECT_EQ(SelectedText(*form), QStringLiteral("x"));
    EXPECT_EQ(EditorOf(*form)->SelectionStart(), 0u);

    // While the dialog has the focus.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // F3 pressed in the dialog searches on, from the "x" at 0 to the one at 3.
    QTest::keyClick(dialog, Qt::Key_F3);
    EXPECT_EQ(EditorOf(*form)->SelectionStart(), 3u);

    // The dialog is closed and the main window made active again, so the next keys reach the
    // editor.
    dialog->closeDialog();
    QTest::qWait(50);
    ASSERT_FALSE(dialog->isVisible());
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EditorOf(*form)->setFocus();
    QTest::keyClick(EditorOf(*form), Qt::Key_F3);
    EXPECT_EQ(EditorOf(*form)->SelectionStart(), 6u);
    EXPECT_FALSE(dialog->isVisible());

    QTest::keyClick(EditorOf(*form), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(EditorOf(*form)->SelectionStart(), 3u);
    QTest::keyClick(EditorOf(*form), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(EditorOf(*form)->SelectionStart(), 0u);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(HabitsTest, MessagesNameLinesAsTheMarginNumbersThem) {
    const struct {
        const char* name;
        bool numberFromOne;
        int line;  // of the third line
    } cases[] = {{"numbered from 0", false, 2}, {"numbered from 1", true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file holds a single byte for é, and its third line is "end.".
        const QString path = WriteFile(QStringLiteral("main.pas"), "unit Caf\xE9;\nbegin\nend.\n");
        auto form = Start();
        if (Action(*form, "ActionOptionsNumberFromOne")->isChecked() != c.numberFromOne)
            Action(*form, "ActionOptionsNumberFromOne")->trigger();
        Open(*form, path);
        // UTF-8 byte offset of "end.", since MoveCaretTo counts bytes, as in the caret test above.
        const std::size_t end = EditorText(*form).toUtf8().indexOf("end.");
        MoveCaretTo(*form, end);
        TypeText(*form, QStringLiteral("\u2192"));
        ui.messages.clear();
        // Saving with the arrow typed on the third line raises one box naming that line; Cancel
        // dismisses it.
        ui.answers = {Answer::Cancel};

        Action(*form, "ActionFileSave")->trigger();

        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("on line %1.").arg(c.line)))
            << ui.messages[0].text.toStdString();
        ui.errors.clear();
        // A No is scripted because the document still holds the unsaved arrow when Open runs.
        ui.answers = {Answer::No};
        // The explicit length 8 keeps the NUL byte, which sits on the third line; the error names
        // the line up to which the file is shown.
        Open(*form, WriteFile(QStringLiteral("nul.pas"), QByteArray("a\nb\nc\0d\n", 8)));
        ASSERT_EQ(ui.errors.size(), 1u);
        EXPECT_TRUE(ui.errors[0].message.endsWith(QStringLiteral("shown up to line %1.").arg(c.line)))
            << ui.errors[0].message.toStdString();
    }
}

TEST_F(HabitsTest, ALastLineWithoutALineBreakStaysTheLastLine) {
    const QString path = WriteFile(QStringLiteral("main.pas"), "unit Main;\r\nend.");
    auto form = Start();
    form->show();
    Open(*form, path);
    EXPECT_EQ(EditorText(*form), QStringLiteral("unit Main;\nend."));
    // The missing final break adds no empty third line.
    EXPECT_EQ(EditorOf(*form)->LineCount(), 2u);
    EditorOf(*form)->setFocus();

    QTest::keyClick(EditorOf(*form), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(EditorOf(*form), QStringLiteral(" {x}"));

    EXPECT_EQ(EditorText(*form), QStringLiteral("unit Main;\nend. {x}"));
    Action(*form, "ActionFileSave")->trigger();
    // The saved file still ends without a line break.
    EXPECT_EQ(ReadFile(path), QByteArray("unit Main;\r\nend. {x}"));
}

TEST_F(HabitsTest, AfterSaveAsTheRecentFilesNameTheNewFile) {
    auto form = Start();
    const QString old = WriteFile(QStringLiteral("old.pas"), "unit Old;\r\n");
    Open(*form, old);
    const QString renamed = PathOf(QStringLiteral("new.pas"));
    ui.fileChoices = {Chosen(renamed)};

    Action(*form, "ActionFileSaveAs")->trigger();

    // The first recent entry is the Save As path, not the old one.
    EXPECT_EQ(RecentFilesListed(*form).value(0), renamed);
}

TEST_F(HabitsTest, DoneIsClearedWhenAnotherDocumentIsLoaded) {
    auto form = StartWith(QStringLiteral("begin end."));
    Convert(*form);
    ASSERT_EQ(StatusBarOf(*form)->currentMessage(), QStringLiteral("Done."));
    // The No is scripted for a question Open may ask about the converted, unsaved text.
    ui.answers = {Answer::No};

    Open(*form, WriteFile(QStringLiteral("main.pas"), "unit Main;\r\n"));

    EXPECT_EQ(StatusBarOf(*form)->currentMessage(), QString());
}

}  // namespace
}  // namespace veltrano
