// SPDX-License-Identifier: GPL-3.0-or-later
// The command surface: running commands, shortcuts, the View toggles, the
// menu items that stand for an action, and the editor's clipboard commands.
#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <stdexcept>

#include "app/source_editor.h"
#include "main_form_fixture.h"

namespace veltrano {
namespace {

TEST_F(MainFormTest, AFailingCommandShowsTheStandardErrorBoxOnceAndTheProgramGoesOn) {
    const struct {
        const char* raised;
        const char* shown;
    } cases[] = {
        {"Cannot open file /src/gone.pas", "Cannot open file /src/gone.pas."},
        {"Cannot create file /src/x.htm.", "Cannot create file /src/x.htm."},
        {"Cannot create file /src/x.htm\nNo space left on device",
         "Cannot create file /src/x.htm.\nNo space left on device"},
    };
    auto form = Start();
    for (const auto& c : cases) {
        ui.errors.clear();
        int runs = 0;
        form->RunCommand([&] {
            ++runs;
            throw std::runtime_error(c.raised);
        });
        EXPECT_EQ(runs, 1);
        ASSERT_EQ(ui.errors.size(), 1u);
        EXPECT_EQ(ui.errors[0].caption, QStringLiteral("Veltrano"));
        EXPECT_EQ(ui.errors[0].message, QString::fromUtf8(c.shown));
    }
    bool nextRan = false;
    form->RunCommand([&] { nextRan = true; });
    EXPECT_TRUE(nextRan);
}

TEST_F(MainFormTest, TheToolBarToggleChangesTheWindowByTheToolBarsHeightOnly) {
    auto form = Start();
    form->show();
    QApplication::processEvents();
    const int windowHeight = form->height();
    const int editorHeight = form->Editor->height();
    const int toolBarHeight = form->ToolBar1->height();
    EXPECT_EQ(toolBarHeight, 30);

    form->MenuToolBar->trigger();
    QApplication::processEvents();

    EXPECT_FALSE(form->MenuToolBar->isChecked());
    EXPECT_TRUE(form->ToolBar1->isHidden());
    EXPECT_EQ(form->height(), windowHeight - toolBarHeight);
    EXPECT_EQ(form->Editor->height(), editorHeight);

    form->MenuToolBar->trigger();
    QApplication::processEvents();

    EXPECT_TRUE(form->MenuToolBar->isChecked());
    EXPECT_FALSE(form->ToolBar1->isHidden());
    EXPECT_EQ(form->height(), windowHeight);
    EXPECT_EQ(form->Editor->height(), editorHeight);
}

// A maximized window stays maximized, the editor taking the tool bar's space.
TEST_F(MainFormTest, TheToolBarToggleOfAMaximizedWindowKeepsItMaximized) {
    auto form = Start();
    form->show();
    form->setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    const QSize maximized = form->size();
    const int editorHeight = form->Editor->height();

    form->MenuToolBar->trigger();
    QApplication::processEvents();

    EXPECT_TRUE(form->isMaximized());
    EXPECT_EQ(form->size(), maximized);
    EXPECT_EQ(form->Editor->height(), editorHeight + 30);

    form->MenuToolBar->trigger();
    QApplication::processEvents();

    EXPECT_TRUE(form->isMaximized());
    EXPECT_EQ(form->size(), maximized);
    EXPECT_EQ(form->Editor->height(), editorHeight);
}

TEST_F(MainFormTest, WrapTextSwitchesTheEditorsWordWrap) {
    auto form = Start();
    form->MenuWordWrap->trigger();
    EXPECT_TRUE(form->MenuWordWrap->isChecked());
    EXPECT_EQ(form->Editor->wrapMode(), QsciScintilla::WrapWord);
    form->MenuWordWrap->trigger();
    EXPECT_EQ(form->Editor->wrapMode(), QsciScintilla::WrapNone);
}

TEST_F(MainFormTest, TheWindowsShortcutsWinOverTheEditorsOwnKeys) {
    auto form = Start();
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    SetEditorText(*form, QStringLiteral("first second"));
    form->Editor->setFocus();
    const struct {
        QAction* action;
        Qt::Key key;
        bool selects;
    } cases[] = {
        {form->ActionEditUndo, Qt::Key_Z, false},
        {form->ActionEditSelectAll, Qt::Key_A, true},
        {form->ActionEditDelete, Qt::Key_Delete, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action->text().toStdString());
        ASSERT_TRUE(c.action->isEnabled());
        int runs = 0;
        const auto connection = QObject::connect(c.action, &QAction::triggered, [&] { ++runs; });
        MoveCaretTo(*form, 0);

        QTest::keyClick(form->Editor, c.key, Qt::ControlModifier);

        QObject::disconnect(connection);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(EditorText(*form), QStringLiteral("first second"));
        EXPECT_EQ(form->Editor->HasSelection(), c.selects);
    }
    // A disabled command leaves the key to the editor. Disabled by hand: no
    // state of a document with text disables Delete.
    MoveCaretTo(*form, 0);
    form->ActionEditDelete->setEnabled(false);
    QTest::keyClick(form->Editor, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_NE(EditorText(*form), QStringLiteral("first second"));
}

TEST_F(MainFormTest, MenuItemsUnderTheirOwnTextRunAndFollowTheirAction) {
    auto form = Start();
    EXPECT_EQ(form->MenuConvertToHtml->text(), QStringLiteral("Convert to HTML\tCtrl+H"));
    EXPECT_EQ(form->MenuConvertToHtml->statusTip(), QStringLiteral("Convert current text to HTML"));
    EXPECT_EQ(form->MenuHelpTopics->statusTip(), QStringLiteral("Show Help Topics"));
    int runs = 0;
    QObject::connect(form->ActionEditConvertToHtml, &QAction::triggered, [&] { ++runs; });

    form->MenuConvertToHtml->trigger();
    EXPECT_EQ(runs, 0);

    SetEditorText(*form, QStringLiteral("unit A;"));
    EXPECT_TRUE(form->MenuConvertToHtml->isEnabled());
    form->MenuConvertToHtml->trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(MainFormTest, CutAndCopyFollowTheSelection) {
    auto form = Start();
    SetEditorText(*form, QStringLiteral("unit Main;"));
    form->Editor->selectAll();
    EXPECT_TRUE(form->ActionEditCut->isEnabled());
    EXPECT_TRUE(form->ActionEditCopy->isEnabled());

    MoveCaretToEnd(*form);
    EXPECT_FALSE(form->ActionEditCut->isEnabled());
    EXPECT_FALSE(form->ActionEditCopy->isEnabled());
}

TEST_F(MainFormTest, EveryToolButtonShowsAPicture) {
    auto form = Start();
    for (QAction* action : form->ToolBar1->actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().pixmap(16, 16).isNull()) << action->text().toStdString();
        }
    }
    EXPECT_FALSE(form->MenuUninstall->icon().pixmap(16, 16).isNull());
    EXPECT_FALSE(form->ActionOptionsLineNumbering->icon().pixmap(16, 16).isNull());
}

}  // namespace
}  // namespace veltrano
