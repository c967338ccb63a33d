// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the window as designed, then the stored settings applied.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <cstdio>
#include <cstdlib>

#include "app/source_editor.h"
#include "app/source_highlighter.h"
#include "main_form_fixture.h"
#include "watchdog.h"
#include "support/mru.h"

namespace veltrano {
namespace {

// With nothing stored, each option takes its default: tool bar shown, no wrap, no line numbering,
// source colouring on, no recent files, a normal window, the desktop as the initial folder and the
// Find dialog placed off the window's own position.
TEST_F(MainFormTest, StartsWithTheDefaultsOnAnEmptyStore) {
    auto form = Start();

    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano " VELTRANO_VERSION));
    EXPECT_EQ(DocumentOf(*form).fileName(), QStringLiteral("Untitled"));
    EXPECT_FALSE(ToolBarOf(*form)->isHidden());
    EXPECT_TRUE(Action(*form, "MenuToolBar")->isChecked());
    EXPECT_FALSE(Action(*form, "MenuWordWrap")->isChecked());
    // The menu item and the editor's wrap mode are checked apart, since both must take the
    // unchecked default and one could follow the setting without the other.
    EXPECT_EQ(EditorOf(*form)->wrapMode(), QsciScintilla::WrapNone);
    EXPECT_FALSE(Action(*form, "ActionOptionsLineNumbering")->isChecked());
    EXPECT_TRUE(Action(*form, "ActionOptionsColourSource")->isChecked());
    EXPECT_TRUE(HighlighterOf(*form)->isEnabled());
    EXPECT_EQ(RecentFilesListed(*form).size(), 0);
    EXPECT_EQ(form->windowState(), Qt::WindowNoState);
    // The expected folder is built the same way at run time, with native separators, so the test
    // holds whatever the desktop path of the machine is.
    EXPECT_EQ(DocumentOf(*form).initialDir(),
              QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
    // As designed, and higher by the tool bar, which every start adds.
    EXPECT_EQ(ClientSizeOf(*form), QSize(498, 337));
    // With no Find dialog position stored, the dialog sits 10 right of and 100 below the window's
    // top-left corner.
    EXPECT_EQ(FindDialogPlace(*form), form->pos() + QPoint(10, 100));
    EXPECT_EQ(EditorOf(*form)->font().pixelSize(), 12);
}

// The modified flag is raised by hand after the text is set, so only the show itself can have
// cleared it.
TEST_F(MainFormTest, ShowingTheWindowClearsTheEditorsModifiedFlag) {
    auto form = Start();
    SetEditorText(*form, QStringLiteral("program P;"));
    EditorOf(*form)->setModified(true);

    form->show();

    EXPECT_FALSE(EditorOf(*form)->isModified());
}

// Each stored value is read as a number: "0" turns its option off, "1" or "5" turns it on, and
// "abc", which is no number, leaves each option at its default, as the second case shows by
// matching the empty-store test.
TEST_F(MainFormTest, AppliesTheStoredViewOptions) {
    struct Case {
        const char* toolbar;
        const char* wordWrap;
        const char* lineNumbering;
        const char* colourSource;
        bool toolBarShown;
        bool wrapped;
        bool numbered;
        bool coloured;
    };
    const Case cases[] = {
        {"0", "1", "1", "0", false, true, true, false},
        {"abc", "abc", "abc", "abc", true, false, false, true},
        {"5", "0", "0", "5", true, false, false, true},
    };
    for (const Case& c : cases) {
        // The tool bar values "0", "abc" and "5" differ in each case, so they name the case in a
        // failure.
        SCOPED_TRACE(c.toolbar);
        SettingsSandbox::Store(QStringLiteral("settings/Toolbar"), QString::fromLatin1(c.toolbar));
        SettingsSandbox::Store(QStringLiteral("settings/WordWrap"), QString::fromLatin1(c.wordWrap));
        SettingsSandbox::Store(QStringLiteral("settings/LineNumbering"), QString::fromLatin1(c.lineNumbering));
        SettingsSandbox::Store(QStringLiteral("settings/ColourSource"), QString::fromLatin1(c.colourSource));
        // The margin of line numbers goes with the same reading.
        SettingsSandbox::Store(QStringLiteral("settings/ShowLineNumbers"), QString::fromLatin1(c.colourSource));

        // A new form is started for each case after all five values are stored, so it reads this
        // case's settings and none left by the case before.
        auto form = Start();

        EXPECT_EQ(!ToolBarOf(*form)->isHidden(), c.toolBarShown);
        EXPECT_EQ(Action(*form, "MenuToolBar")->isChecked(), c.toolBarShown);
        // The tool bar adds 60 pixels to the client height: 337 with it shown, 277 without.
        EXPECT_EQ(ClientSizeOf(*form).height(), c.toolBarShown ? 337 : 277);
        EXPECT_EQ(Action(*form, "MenuWordWrap")->isChecked(), c.wrapped);
        EXPECT_EQ(EditorOf(*form)->wrapMode(), c.wrapped ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
        EXPECT_EQ(Action(*form, "ActionOptionsLineNumbering")->isChecked(), c.numbered);
        EXPECT_EQ(Action(*form, "ActionOptionsColourSource")->isChecked(), c.coloured);
        EXPECT_EQ(HighlighterOf(*form)->isEnabled(), c.coloured);
        EXPECT_EQ(Action(*form, "MenuLineNumbers")->isChecked(), c.coloured);
        EXPECT_EQ(EditorOf(*form)->LineNumbersShown(), c.coloured);
        // A width above zero for margin 0 is the visible side of the flag checked on the line
        // before; both follow the ShowLineNumbers value stored with colourSource's reading.
        EXPECT_EQ(EditorOf(*form)->marginWidth(0) > 0, c.coloured);
    }
}

// The placement and the folder are stored once for all cases; only the window state changes, where
// "0", "1" and "2" give normal, minimized and maximized, and "7", no known state, falls back to
// normal.
TEST_F(MainFormTest, RestoresThePlacementAndIgnoresAnUnknownWindowState) {
    SettingsSandbox::Store(QStringLiteral("settings/FrmLeft"), QStringLiteral("40"));
    SettingsSandbox::Store(QStringLiteral("settings/FrmTop"), QStringLiteral("50"));
    SettingsSandbox::Store(QStringLiteral("settings/FrmWidth"), QStringLiteral("600"));
    SettingsSandbox::Store(QStringLiteral("settings/FrmHeight"), QStringLiteral("400"));
    SettingsSandbox::Store(QStringLiteral("settings/initialdir"), QStringLiteral("/home/ann/src"));
    const struct {
        const char* stored;
        Qt::WindowStates state;
    } cases[] = {
        {"0", Qt::WindowNoState},
        {"1", Qt::WindowMinimized},
        {"2", Qt::WindowMaximized},
        {"7", Qt::WindowNoState},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SettingsSandbox::Store(QStringLiteral("settings/FrmWindowState"), QString::fromLatin1(c.stored));

        auto form = Start();

        EXPECT_EQ(form->windowState(), c.state);
        EXPECT_EQ(form->pos(), QPoint(40, 50));
        EXPECT_EQ(form->size(), QSize(600, 400));
        // The Find dialog keeps its offset from the window when the window's place is stored: (40,
        // 50) plus (10, 100) gives (50, 150).
        EXPECT_EQ(FindDialogPlace(*form), QPoint(50, 150));
        // The stored initial folder comes back exactly as written.
        EXPECT_EQ(DocumentOf(*form).initialDir(), QStringLiteral("/home/ann/src"));
    }
}

// The settings file is input like any other: what it holds may be anything.
TEST_F(MainFormTest, AStoredPlaceIsFittedToTheScreenAndOnlyThatIsWrittenBack) {
    // The primary screen's available area is the bound every fitted place must lie within.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        const char* left;
        const char* top;
        const char* width;
        const char* height;
    } cases[] = {
        {"larger than any screen", "40", "50", "999999999", "999999999"},
        {"right of and below every screen", "100000", "100000", "600", "400"},
        {"left of and above every screen", "-100000", "-100000", "600", "400"},
        {"the ends of the numbers", "2147483647", "-2147483648", "-2147483648", "2147483647"},
    };
    // Every case stores a place that cannot be shown as it stands: too large for the screen,
    // beyond it on either side, or the limits of a 32-bit int.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsSandbox::Store(QStringLiteral("settings/FrmLeft"), QString::fromLatin1(c.left));
        SettingsSandbox::Store(QStringLiteral("settings/FrmTop"), QString::fromLatin1(c.top));
        SettingsSandbox::Store(QStringLiteral("settings/FrmWidth"), QString::fromLatin1(c.width));
        SettingsSandbox::Store(QStringLiteral("settings/FrmHeight"), QString::fromLatin1(c.height));

        auto form = Start();

        const QRect place(form->pos(), form->size());
        // On failure the place is printed as x,y and width x height, so the failing bound can be
        // read off.
        EXPECT_TRUE(screen.contains(place))
            << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
        // Closing writes the settings back; read as a rectangle, they must equal the fitted place
        // and not the values first stored.
        form->close();
        const QRect stored(SettingsSandbox::Stored(QStringLiteral("settings/FrmLeft")).toInt(),
                           SettingsSandbox::Stored(QStringLiteral("settings/FrmTop")).toInt(),
                           SettingsSandbox::Stored(QStringLiteral("settings/FrmWidth")).toInt(),
                           SettingsSandbox::Stored(QStringLiteral("settings/FrmHeight")).toInt());
        EXPECT_EQ(stored, place);
        // The Find dialog's point, derived from the fitted window, must land on the screen too; a
        // one-pixel rectangle lets contains() test that point.
        EXPECT_TRUE(screen.contains(QRect(FindDialogPlace(*form), QSize(1, 1))));
    }
}

// The stored count is no longer trusted than the list allows: the highest int still yields the
// first four of the six stored files, and a negative count yields none.
TEST_F(MainFormTest, AStoredCountOfRecentFilesReadsNoMoreThanTheListHolds) {
    for (const char* count : {"2147483647", "-5"}) {
        SCOPED_TRACE(count);
        SettingsSandbox::Store(QStringLiteral("mru/count"), QString::fromLatin1(count));
        for (int i = 0; i < 6; ++i)
            SettingsSandbox::Store(QStringLiteral("mru/%1").arg(i), QStringLiteral("file%1.pas").arg(i));

        // The form is declared outside the block so it outlives the watchdog, which is held only
        // while Start runs.
        std::unique_ptr<TMainForm> form;
        {
            // A start-up that loops for ever ends the test program, a minute
            // on, with a failure, rather than keep the whole run waiting.
            const Watchdog hang(std::chrono::minutes(1), [] {
                std::fprintf(stderr, "hung: start-up with a stored count of recent files of 2147483647\n");
                // std::_Exit ends the process at once, running no destructors and no atexit
                // handlers.
                std::_Exit(EXIT_FAILURE);
            });
            form = Start();
        }

        // std::atoi reads the count text: "2147483647" is positive and expects four files, "-5"
        // expects an empty list.
        const QStringList expected =
            std::atoi(count) > 0 ? QStringList{"file0.pas", "file1.pas", "file2.pas", "file3.pas"} : QStringList();
        EXPECT_EQ(RecentFilesListed(*form), expected);
    }
}

// A stored Find dialog position is used as stored, a negative x included.
TEST_F(MainFormTest, ReadsTheFindDialogPositionStored) {
    SettingsSandbox::Store(QStringLiteral("settings/FindDlgXpos"), QStringLiteral("-4"));
    SettingsSandbox::Store(QStringLiteral("settings/FindDlgYpos"), QStringLiteral("612"));
    EXPECT_EQ(FindDialogPlace(*Start()), QPoint(-4, 612));
}

// Six files are stored under a count of six, yet the menu lists four.
TEST_F(MainFormTest, ShowsOnlyTheFirstFourOfSixStoredRecentFiles) {
    SettingsSandbox::Store(QStringLiteral("mru/count"), QStringLiteral("6"));
    for (int i = 0; i < 6; ++i)
        SettingsSandbox::Store(QStringLiteral("mru/%1").arg(i), QStringLiteral("file%1.pas").arg(i));

    auto form = Start();

    EXPECT_EQ(RecentFilesListed(*form), (QStringList{"file0.pas", "file1.pas", "file2.pas", "file3.pas"}));
    // Separators show as "-": the recent files sit between Print and Exit, each numbered from &0
    // and followed by three spaces and its name.
    EXPECT_EQ(ShownItems(*Menu(*form, "MenuFile")),
              (QStringList{"&New", "&Open", "&Reopen with Encoding", "&Save", "Save &As...", "&Print", "-",
                           "&0   file0.pas", "&1   file1.pas", "&2   file2.pas", "&3   file3.pas", "-", "E&xit"}));
}

// The tool tip and the status tip are separate texts: the short caption, and the longer
// description as written, with its trailing space.
TEST_F(MainFormTest, NewsHintSaysOrOnce) {
    auto form = Start();
    EXPECT_EQ(Action(*form, "ActionFileNew")->toolTip(), QStringLiteral("New"));
    EXPECT_EQ(Action(*form, "ActionFileNew")->statusTip(), QStringLiteral("Create a new file or empty the editor "));
}

// The clipboard is emptied before the form starts, so Paste's state cannot depend on what an
// earlier test left there.
TEST_F(MainFormTest, EnablesTheActionsAsTheWindowIsCreated) {
    QApplication::clipboard()->clear();
    auto form = Start();
    // With an empty editor, nothing selected and no page, the commands that need text or a page
    // are off, while the file commands, Undo, Find and the options are on.
    const struct {
        const char* name;
        QAction* action;
        bool enabled;
    } actions[] = {
        {"New", Action(*form, "ActionFileNew"), true},
        {"Open", Action(*form, "ActionFileOpen"), true},
        {"Save", Action(*form, "ActionFileSave"), true},
        {"Save As", Action(*form, "ActionFileSaveAs"), true},
        {"Print", Action(*form, "ActionFilePrint"), false},
        {"Exit", Action(*form, "ActionFileExit"), true},
        {"Undo", Action(*form, "ActionEditUndo"), true},
        // Nothing selected, nothing on the clipboard.
        {"Cut", Action(*form, "ActionEditCut"), false},
        {"Copy", Action(*form, "ActionEditCopy"), false},
        {"Paste", Action(*form, "ActionEditPaste"), false},
        {"Select All", Action(*form, "ActionEditSelectAll"), false},
        {"Delete", Action(*form, "ActionEditDelete"), false},
        {"Mark", Action(*form, "ActionEditMark"), false},
        {"Convert to HTML", Action(*form, "ActionEditConvertToHtml"), false},
        {"Convert to HTML menu item", Action(*form, "MenuConvertToHtml"), false},
        {"View as webpage", Action(*form, "ActionViewAsWebPage"), false},
        {"Line numbering", Action(*form, "ActionOptionsLineNumbering"), true},
        {"Find", Action(*form, "ActionFind"), true},
        {"Help contents", Action(*form, "ActionHelpShowTopics"), true},
        {"About", Action(*form, "ActionHelpAbout"), true},
        {"Find Next", Action(*form, "MenuFindNext"), true},
        {"ToolBar", Action(*form, "MenuToolBar"), true},
        {"Wrap Text", Action(*form, "MenuWordWrap"), true},
        {"Uninstall", Action(*form, "MenuUninstall"), true},
    };
    // Each action is checked with its name streamed, so a failure says which one.
    for (const auto& a : actions)
        EXPECT_EQ(a.action->isEnabled(), a.enabled) << a.name;
}

// Two forms started in one process each get a folder of their own for code.htm, lines.tmp and
// marked.tmp, so neither writes into the other's folder.
TEST_F(MainFormTest, KeepsItsWorkingFilesInAFolderOfItsOwn) {
    auto first = Start();
    auto second = Start();
    const QFileInfo page(DocumentOf(*first).codeHtmPath());

    EXPECT_EQ(page.fileName(), QStringLiteral("code.htm"));
    EXPECT_TRUE(page.dir().exists());
    // lines.tmp lies in the same folder as code.htm; marked.tmp is checked only by its name.
    EXPECT_EQ(QFileInfo(DocumentOf(*first).linesTmpPath()).dir(), page.dir());
    EXPECT_EQ(QFileInfo(DocumentOf(*first).markedTmpPath()).fileName(), QStringLiteral("marked.tmp"));
    EXPECT_EQ(QFileInfo(DocumentOf(*first).linesTmpPath()).fileName(), QStringLiteral("lines.tmp"));
    EXPECT_NE(QFileInfo(DocumentOf(*second).codeHtmPath()).dir(), page.dir());
}

}  // namespace
}  // namespace veltrano
