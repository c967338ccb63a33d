// SPDX-License-Identifier: GPL-3.0-or-later
// The command surface: running commands, shortcuts, the View toggles, the
// menu items that stand for an action, and the editor's clipboard commands.
#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>

#include "app/source_editor.h"
#include "main_form_fixture.h"

namespace veltrano {
namespace {

TEST_F(MainFormTest, AFailingCommandShowsTheStandardErrorBoxOnceAndTheProgramGoesOn) {
    QTemporaryDir folder;
    // gone names a file that is never created. nowhere lies under folders that do not exist, so
    // Save As cannot create it.
    const QString gone = folder.filePath(QStringLiteral("gone.pas"));
    const QString nowhere = folder.filePath(QStringLiteral("no/such/folder/x.pas"));
    auto form = Start();

    // A message without its full stop gets one.
    ui.fileChoices = {FileChoice{gone, 1}};
    Action(*form, "ActionFileOpen")->trigger();
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0].caption, QStringLiteral("Veltrano"));
    EXPECT_EQ(ui.errors[0].message, QStringLiteral("Cannot open file %1.").arg(gone));

    // The system's reason stands on a line of its own, below the message's
    // full stop.
    ui.errors.clear();
    SetEditorText(*form, QStringLiteral("unit X;"));
    ui.fileChoices = {FileChoice{nowhere, 1}};
    Action(*form, "ActionFileSaveAs")->trigger();
    ASSERT_EQ(ui.errors.size(), 1u);
    // The message must split into exactly two lines: the sentence with its full stop, and a
    // non-empty reason from the system.
    const QStringList lines = ui.errors[0].message.split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Cannot create file %1.").arg(nowhere));
    EXPECT_FALSE(lines[1].isEmpty());

    // The program goes on.
    ui.errors.clear();
    // Select All still works after two failures, and no new error appears.
    Action(*form, "ActionEditSelectAll")->trigger();
    EXPECT_EQ(SelectedText(*form), QStringLiteral("unit X;"));
    EXPECT_TRUE(ui.errors.empty());
}

TEST_F(MainFormTest, TheToolBarToggleChangesTheWindowByTheToolBarsHeightOnly) {
    auto form = Start();
    form->show();
    QApplication::processEvents();
    const int windowHeight = form->height();
    const int editorHeight = EditorOf(*form)->height();
    const int toolBarHeight = ToolBarOf(*form)->height();
    // The tool bar is expected to be 30 pixels high, the amount the maximized test below also
    // relies on.
    EXPECT_EQ(toolBarHeight, 30);

    Action(*form, "MenuToolBar")->trigger();
    QApplication::processEvents();

    EXPECT_FALSE(Action(*form, "MenuToolBar")->isChecked());
    EXPECT_TRUE(ToolBarOf(*form)->isHidden());
    // The window alone absorbs the change: a 500-high window with a 30-high bar would become 470,
    // while the editor keeps its height.
    EXPECT_EQ(form->height(), windowHeight - toolBarHeight);
    EXPECT_EQ(EditorOf(*form)->height(), editorHeight);

    Action(*form, "MenuToolBar")->trigger();
    QApplication::processEvents();

    EXPECT_TRUE(Action(*form, "MenuToolBar")->isChecked());
    EXPECT_FALSE(ToolBarOf(*form)->isHidden());
    EXPECT_EQ(form->height(), windowHeight);
    EXPECT_EQ(EditorOf(*form)->height(), editorHeight);
}

// A maximized window stays maximized, the editor taking the tool bar's space.
TEST_F(MainFormTest, TheToolBarToggleOfAMaximizedWindowKeepsItMaximized) {
    auto form = Start();
    form->show();
    form->setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    const QSize maximized = form->size();
    const int editorHeight = EditorOf(*form)->height();

    Action(*form, "MenuToolBar")->trigger();
    QApplication::processEvents();

    EXPECT_TRUE(form->isMaximized());
    EXPECT_EQ(form->size(), maximized);
    // With the window size fixed by maximizing, the editor gains the tool bar's 30 pixels instead.
    EXPECT_EQ(EditorOf(*form)->height(), editorHeight + 30);

    Action(*form, "MenuToolBar")->trigger();
    QApplication::processEvents();

    EXPECT_TRUE(form->isMaximized());
    EXPECT_EQ(form->size(), maximized);
    EXPECT_EQ(EditorOf(*form)->height(), editorHeight);
}

TEST_F(MainFormTest, WrapTextSwitchesTheEditorsWordWrap) {
    auto form = Start();
    Action(*form, "MenuWordWrap")->trigger();
    EXPECT_TRUE(Action(*form, "MenuWordWrap")->isChecked());
    EXPECT_EQ(EditorOf(*form)->wrapMode(), QsciScintilla::WrapWord);
    Action(*form, "MenuWordWrap")->trigger();
    // A second trigger turns wrapping back off.
    EXPECT_EQ(EditorOf(*form)->wrapMode(), QsciScintilla::WrapNone);
}

TEST_F(MainFormTest, TheWindowsShortcutsWinOverTheEditorsOwnKeys) {
    auto form = Start();
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    SetEditorText(*form, QStringLiteral("first second"));
    EditorOf(*form)->setFocus();
    const struct {
        QAction* action;
        Qt::Key key;
        bool selects;
    } cases[] = {
        {Action(*form, "ActionEditUndo"), Qt::Key_Z, false},
        {Action(*form, "ActionEditSelectAll"), Qt::Key_A, true},
        {Action(*form, "ActionEditDelete"), Qt::Key_Delete, false},
    };
    // The caret sits at 0 with no selection, so the editor's own Ctrl+Delete would remove text.
    // Unchanged text together with one triggered run shows the window's action took the key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action->text().toStdString());
        ASSERT_TRUE(c.action->isEnabled());
        int runs = 0;
        const auto connection = QObject::connect(c.action, &QAction::triggered, [&] { ++runs; });
        MoveCaretTo(*form, 0);

        QTest::keyClick(EditorOf(*form), c.key, Qt::ControlModifier);

        QObject::disconnect(connection);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(EditorText(*form), QStringLiteral("first second"));
        EXPECT_EQ(EditorOf(*form)->HasSelection(), c.selects);
    }
    // A disabled command leaves the key to the editor. Disabled by hand: no
    // state of a document with text disables Delete.
    MoveCaretTo(*form, 0);
    Action(*form, "ActionEditDelete")->setEnabled(false);
    QTest::keyClick(EditorOf(*form), Qt::Key_Delete, Qt::ControlModifier);
    // With the action disabled, Ctrl+Delete reaches the editor, which changes the text.
    EXPECT_NE(EditorText(*form), QStringLiteral("first second"));
}

TEST_F(MainFormTest, MenuItemsUnderTheirOwnTextRunAndFollowTheirAction) {
    auto form = Start();
    // The menu item's text carries its shortcut after a tab.
    EXPECT_EQ(Action(*form, "MenuConvertToHtml")->text(), QStringLiteral("Convert to HTML\tCtrl+H"));
    EXPECT_EQ(Action(*form, "MenuConvertToHtml")->statusTip(), QStringLiteral("Convert current text to HTML"));
    EXPECT_EQ(Action(*form, "MenuHelpTopics")->statusTip(), QStringLiteral("Show Help Topics"));
    int runs = 0;
    QObject::connect(Action(*form, "ActionEditConvertToHtml"), &QAction::triggered, [&] { ++runs; });

    // With an empty editor, triggering the menu item does not run the action.
    Action(*form, "MenuConvertToHtml")->trigger();
    EXPECT_EQ(runs, 0);

    SetEditorText(*form, QStringLiteral("unit A;"));
    // Once there is text, the item is enabled and runs the action exactly once.
    EXPECT_TRUE(Action(*form, "MenuConvertToHtml")->isEnabled());
    Action(*form, "MenuConvertToHtml")->trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(MainFormTest, CutAndCopyFollowTheSelection) {
    auto form = Start();
    SetEditorText(*form, QStringLiteral("unit Main;"));
    EditorOf(*form)->selectAll();
    EXPECT_TRUE(Action(*form, "ActionEditCut")->isEnabled());
    EXPECT_TRUE(Action(*form, "ActionEditCopy")->isEnabled());

    // Moving the caret to the end clears the selection, which disables both Cut and Copy.
    MoveCaretToEnd(*form);
    EXPECT_FALSE(Action(*form, "ActionEditCut")->isEnabled());
    EXPECT_FALSE(Action(*form, "ActionEditCopy")->isEnabled());
}

TEST_F(MainFormTest, EveryToolButtonShowsAPicture) {
    auto form = Start();
    for (QAction* action : ToolBarOf(*form)->actions()) {
        // Separators are skipped because they carry no picture.
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().pixmap(16, 16).isNull()) << action->text().toStdString();
        }
    }
    // Two actions are also checked by name for a 16×16 picture.
    EXPECT_FALSE(Action(*form, "MenuUninstall")->icon().pixmap(16, 16).isNull());
    EXPECT_FALSE(Action(*form, "ActionOptionsLineNumbering")->icon().pixmap(16, 16).isNull());
}

}  // namespace
}  // namespace veltrano
