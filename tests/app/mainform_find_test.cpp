// SPDX-License-Identifier: GPL-3.0-or-later
// Find and Find Next: both directions, the not-found box, find mode and its
// keys, and the dialog's position and options in the settings.
#include <QFile>
#include <QTemporaryDir>

#include "shell_fixture.h"

namespace veltrano {
namespace {

using Options = TFindDialog::TFindOptions;
// Tests the Find dialog and Find Next in a window from ShellTest, with matches checked as
// Selection{start, text}. The first search run from the dialog starts find mode. In find mode Find
// Next searches on, Enter, Escape and F3 in the editor search or close the dialog, and the Find
// command is ignored. A not-found box ends find mode and closes the dialog through a queued
// request, so tests call ProcessEvents before checking. After that, Find Next searches again from
// the top without the dialog. SearchTableTest runs table rows each in its own window, and the
// dialog's position and options go to settings keys that a restarted window reads back.
constexpr Options Down = TFindDialog::frDown;
// Up is the empty option set: a search without frDown goes up, so Up | MatchCase searches up with
// case matched.
constexpr Options Up = {};
constexpr TFindDialog::TFindOption MatchCase = TFindDialog::frMatchCase;
constexpr TFindDialog::TFindOption WholeWord = TFindDialog::frWholeWord;

using FindTest = ShellTest;

TEST_F(FindTest, ThreeOccurrencesInTurnThenNotFoundThenTheFirstAgain) {
    // A line break is one position, as the editor counts them.
    auto form = StartWithText("one\ntwo one\none three");
    FirstSearch(*form, "one", Down);
    EXPECT_EQ(Selected(*form), (Selection{0, "one"}));
    EXPECT_TRUE(DialogShown(*form));
    Action(*form, "MenuFindNext")->trigger();
    EXPECT_EQ(Selected(*form), (Selection{8, "one"}));
    Action(*form, "MenuFindNext")->trigger();
    EXPECT_EQ(Selected(*form), (Selection{12, "one"}));
    EXPECT_TRUE(ui.messages.empty());

    // Called before the step that should raise the not-found box.
    ExpectNotFound();
    Action(*form, "MenuFindNext")->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    // The box carries the program caption, an information icon and only OK, and is expected
    // topmost.
    EXPECT_EQ(ui.messages[0].caption, "Veltrano " VELTRANO_VERSION);
    EXPECT_EQ(ui.messages[0].text, "\"one\" not found");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(ui.messages[0].topmost);
    EXPECT_EQ(Selected(*form), (Selection{12, "one"}));
    // Runs the queued close of the dialog before its visibility is checked.
    ProcessEvents();
    EXPECT_FALSE(DialogShown(*form));

    // Out of find mode F3 searches on without the dialog, from the top.
    Action(*form, "MenuFindNext")->trigger();
    EXPECT_FALSE(DialogShown(*form));
    EXPECT_EQ(Selected(*form), (Selection{0, "one"}));
    // The search from the top found a match, so no new box was added.
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(FindTest, UpAfterAMatchAtTheStartGoesOnFromTheEndWithoutABox) {
    auto form = StartWithText("one two one");
    FirstSearch(*form, "one", Up);
    // Going up, the first search starts from the end, so it finds 8 before 0.
    EXPECT_EQ(Selected(*form), (Selection{8, "one"}));
    Action(*form, "MenuFindNext")->trigger();
    EXPECT_EQ(Selected(*form), (Selection{0, "one"}));
    // Reaching the start going up raises no box and goes on from the end, unlike the not-found box
    // at the end going down.
    Action(*form, "MenuFindNext")->trigger();
    EXPECT_EQ(Selected(*form), (Selection{8, "one"}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FindTest, ChangingTheDirectionSelectsTheMatchJustFoundOnceMore) {
    // "one" is at 2, 8 and 14.
    auto form = StartWithText("a one b one c one");
    FirstSearch(*form, "one", Down);
    Action(*form, "MenuFindNext")->trigger();
    EXPECT_EQ(Selected(*form), (Selection{8, "one"}));

    Enter(*form, "one", Up);
    // After a change of direction the first Find Next selects the current match at 8 again, and
    // only the next one moves on to 2.
    Action(*form, "MenuFindNext")->trigger();
    EXPECT_EQ(Selected(*form), (Selection{8, "one"}));
    Action(*form, "MenuFindNext")->trigger();
    EXPECT_EQ(Selected(*form), (Selection{2, "one"}));

    Enter(*form, "one", Down);
    Action(*form, "MenuFindNext")->trigger();
    EXPECT_EQ(Selected(*form), (Selection{2, "one"}));
    Action(*form, "MenuFindNext")->trigger();
    EXPECT_EQ(Selected(*form), (Selection{8, "one"}));
    EXPECT_TRUE(ui.messages.empty());
}

// One first search in a window of its own, which starts at the top going
// down and at the end going up.
struct SearchCase {
    const char* text;
    const char* sought;
    Options options;
    int found;  // -1: the not-found box
};

class SearchTableTest : public FindTest {
protected:
    // Runs one first search in a fresh window, traced by text and direction. A not-found row must
    // add exactly one box and leave no selection, and its queued close is run before the next row.
    // A found row must add no box and select a match at c.found whose length is that of the sought
    // text.
    void ExpectSearch(const SearchCase& c, Options direction) {
        SCOPED_TRACE(std::string(c.text) + (direction == Down ? ", down" : ", up"));
        auto form = StartWithText(QString::fromUtf8(c.text));
        if (c.found == -1)
            ExpectNotFound();
        // Boxes recorded before the search, so only the one this search raises is counted.
        const std::size_t boxesBefore = ui.messages.size();

        FirstSearch(*form, QString::fromUtf8(c.sought), c.options | direction);

        if (c.found == -1) {
            EXPECT_EQ(ui.messages.size(), boxesBefore + 1);
            EXPECT_FALSE(EditorOf(*form)->HasSelection());
            ProcessEvents();
        } else {
            EXPECT_EQ(ui.messages.size(), boxesBefore);
            EXPECT_EQ(Selected(*form).start, c.found);
            EXPECT_EQ(Selected(*form).text.size(), QString::fromUtf8(c.sought).size());
        }
    }
};

TEST_F(SearchTableTest, UpwardsWholeWordsEndAtAnythingButAsciiLettersAndDigits) {
    const SearchCase cases[] = {
        {"ab xab", "ab", WholeWord, 0},
        {"ab abx", "ab", WholeWord, 0},
        {"ab 9ab", "ab", WholeWord, 0},
        {"ab ab9", "ab", WholeWord, 0},
        {"xab abx", "ab", WholeWord, -1},
        {"xab _ab", "ab", WholeWord, 5},
        {"xab ab_", "ab", WholeWord, 4},
        {"xab ab", "ab", WholeWord, 4},
        {"xab \u00E9ab", "ab", WholeWord, 5},
        {"abx ab\u00E9", "ab", WholeWord, 4},
        {"xab\nab", "ab", WholeWord, 4},
        {"ab", "ab", WholeWord, 0},
        {"ab xab", "ab", {}, 4},
        {"ONE one x", "One", {}, 4},
        {"ONE One one", "One", MatchCase, 4},
        {"ONE one", "One", MatchCase, -1},
        {"\u00C9a \u00E9a", "\u00C9A", {}, 3},
    };
    for (const SearchCase& c : cases)
        ExpectSearch(c, Up);
}

// Both directions fold case the same way, beyond A to Z.
TEST_F(SearchTableTest, BothDirectionsFoldCaseAlike) {
    const SearchCase cases[] = {
        {"x \u00C9t\u00E9", "\u00E9T\u00C9", {}, 2},
        {"x \u00E9t\u00E9", "\u00C9T\u00C9", {}, 2},
        {"x \u03A3\u03BF\u03C6\u03AF\u03B1", "\u03C3\u039F\u03A6\u0399\u0386", {}, -1},
        {"x \u03A3\u03BF\u03C6\u03AF\u03B1", "\u03C3\u039F\u03A6\u038A\u0391", {}, 2},
        {"x \u00C9t\u00E9", "\u00E9t\u00E9", MatchCase, -1},
    };
    for (const SearchCase& c : cases) {
        for (Options direction : {Down, Up})
            ExpectSearch(c, direction);
    }
}

TEST_F(FindTest, AnEmptyFindTextIsFoundNowhere) {
    // Each pass starts find mode with "one" and then enters empty text, so Find Next searches for
    // "" in each direction.
    for (Options direction : {Down, Up}) {
        auto form = StartWithText("one two");
        FirstSearch(*form, "one", direction);
        Enter(*form, QString(), direction);
        ExpectNotFound();
        Action(*form, "MenuFindNext")->trigger();
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back().text, "\"\" not found");
        // ui outlives each pass's window, so boxes are cleared for the next direction.
        ui.messages.clear();
    }
}

TEST_F(FindTest, EnterAndEscapeInTheEditorSearchAndCloseOnlyInFindMode) {
    auto form = StartWithText("one one one one");
    Action(*form, "ActionFind")->trigger();
    Enter(*form, "one", Down);
    EditorOf(*form)->setFocus();

    // The dialog is open, but no search has run: the keys are the editor's.
    QTest::keyClick(EditorOf(*form), Qt::Key_Return);
    // Before any search, Return inserts a line break at the start, which moves the matches to 1,
    // 5, 9 and 13.
    EXPECT_EQ(EditorText(*form), "\none one one one");
    QTest::keyClick(EditorOf(*form), Qt::Key_Escape);
    // Escape before any search leaves the dialog open.
    ProcessEvents();
    EXPECT_TRUE(DialogShown(*form));

    PressFindNext(*form);
    EXPECT_EQ(Selected(*form), (Selection{1, "one"}));
    // In find mode Return searches on from 1 to 5 instead of inserting a break.
    QTest::keyClick(EditorOf(*form), Qt::Key_Return);
    EXPECT_EQ(Selected(*form), (Selection{5, "one"}));
    // Shift+F3 is Find Previous.
    QTest::keyClick(EditorOf(*form), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Selected(*form), (Selection{1, "one"}));
    // Ctrl+F3 goes forward like F3.
    QTest::keyClick(EditorOf(*form), Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(Selected(*form), (Selection{5, "one"}));
    QTest::keyClick(EditorOf(*form), Qt::Key_F3);
    EXPECT_EQ(Selected(*form), (Selection{9, "one"}));
    EXPECT_EQ(EditorText(*form), "\none one one one");

    QTest::keyClick(EditorOf(*form), Qt::Key_Escape);
    EXPECT_TRUE(DialogShown(*form)) << "the close is a queued request";
    ProcessEvents();
    EXPECT_FALSE(DialogShown(*form));

    QTest::keyClick(EditorOf(*form), Qt::Key_Return);
    // After the close Return is the editor's again and replaces the selected "one" at 9 with a
    // break.
    EXPECT_EQ(EditorText(*form), "\none one \n one");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FindTest, AltOrCtrlWithF4ClosesTheDialogInFindMode) {
    // Alt, Ctrl and Ctrl+Shift with F4 close the dialog; plain F4 and Shift+F4 leave it open.
    const struct {
        Qt::KeyboardModifiers modifiers;
        bool closes;
    } cases[] = {
        {Qt::AltModifier, true}, {Qt::ControlModifier, true}, {Qt::ControlModifier | Qt::ShiftModifier, true},
        {Qt::NoModifier, false}, {Qt::ShiftModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.modifiers));
        auto form = StartWithText("one");
        FirstSearch(*form, "one", Down);
        QTest::keyClick(EditorOf(*form), Qt::Key_F4, c.modifiers);
        ProcessEvents();
        EXPECT_EQ(DialogShown(*form), !c.closes);
    }
}

TEST_F(FindTest, TheFindCommandRereadsTheSettingsUntilTheFirstSearchAndIsIgnoredInFindMode) {
    auto form = StartWithText("two one");
    Action(*form, "ActionFind")->trigger();
    // With no stored position the dialog is placed 10 right of and 100 below the window's corner.
    const QPoint stored = form->pos() + QPoint(10, 100);
    EXPECT_EQ(FindDialogOf(*form)->position(), stored);
    FindDialogOf(*form)->setPosition({40, 50});

    // Before the first search Find Next reopens the dialog from the settings, so the moved
    // position is replaced by the stored one.
    Action(*form, "MenuFindNext")->trigger();
    EXPECT_EQ(FindDialogOf(*form)->position(), stored);

    Enter(*form, "one", Down);
    PressFindNext(*form);
    ASSERT_EQ(Selected(*form), (Selection{4, "one"}));
    FindDialogOf(*form)->setPosition({40, 50});
    // In find mode Find changes neither the moved position nor the selection.
    Action(*form, "ActionFind")->trigger();
    EXPECT_EQ(FindDialogOf(*form)->position(), QPoint(40, 50));
    EXPECT_EQ(Selected(*form), (Selection{4, "one"}));
}

TEST_F(FindTest, TheDialogReopensWhereAndAsItClosedAlsoAfterARestart) {
    {
        auto form = StartWithText("one");
        Action(*form, "ActionFind")->trigger();
        // The default position and Down are shown before anything is stored.
        EXPECT_EQ(FindDialogOf(*form)->position(), form->pos() + QPoint(10, 100));
        EXPECT_EQ(FindDialogOf(*form)->options(), Down);

        Enter(*form, "one", Up | MatchCase | WholeWord);
        FindDialogOf(*form)->setPosition({123, 234});
        // Cancel closes the dialog and stores its position and options, read below from the
        // settings.
        QTest::mouseClick(DialogControl<QPushButton>(*form, "Cancel"), Qt::LeftButton);
        ProcessEvents();
        EXPECT_FALSE(DialogShown(*form));
    }
    const struct {
        const char* key;
        const char* text;
    } stored[] = {
        {"settings/FindDlgXpos", "123"},    {"settings/FindDlgYpos", "234"},   {"settings/FindDlgMatchCase", "1"},
        {"settings/FindDlgWholeWord", "1"}, {"settings/FindDlgFindDown", "0"},
    };
    for (const auto& s : stored)
        EXPECT_EQ(SettingsSandbox::Stored(s.key), s.text) << s.key;

    auto form = StartWithText("one");
    Action(*form, "ActionFind")->trigger();
    EXPECT_EQ(FindDialogOf(*form)->position(), QPoint(123, 234));
    // A second window reads the stored position and options back.
    EXPECT_EQ(FindDialogOf(*form)->options(), Up | MatchCase | WholeWord);
}

TEST_F(FindTest, TheSearchPositionOutlivesTheDocument) {
    QTemporaryDir folder;
    // shorter.pas holds one line, "one", so its only match is at 0.
    const QString shorter = folder.filePath("shorter.pas");
    QFile file(shorter);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("one\r\n");
    file.close();

    auto form = StartWithText("two one");
    FirstSearch(*form, "one", Down);
    // In the old text "two one" the match is at 4.
    EXPECT_EQ(Selected(*form), (Selection{4, "one"}));
    Open(*form, shorter);
    // Opening another file keeps find mode and leaves the dialog open.
    EXPECT_TRUE(DialogShown(*form));

    // Find mode goes on after the end of the old text, where the new one has
    // no match.
    ExpectNotFound();
    Action(*form, "MenuFindNext")->trigger();
    EXPECT_EQ(ui.messages.size(), 1u);
    ProcessEvents();
    // Out of find mode F3 goes on from the top, without the dialog.
    Action(*form, "MenuFindNext")->trigger();
    EXPECT_EQ(Selected(*form), (Selection{0, "one"}));
    EXPECT_FALSE(DialogShown(*form));
}

TEST_F(FindTest, AConversionClosesTheDialogOnlyInFindMode) {
    // Without a search the dialog stays open over the conversion; in find mode the conversion
    // closes it.
    for (bool findMode : {false, true}) {
        SCOPED_TRACE(findMode);
        auto form = StartWithText("one");
        Action(*form, "ActionFind")->trigger();
        Enter(*form, "one", Down);
        if (findMode)
            PressFindNext(*form);
        Action(*form, "ActionEditConvertToHtml")->trigger();
        ProcessEvents();
        // ShowsPage confirms that the conversion ran.
        EXPECT_TRUE(ShowsPage(*form));
        EXPECT_EQ(DialogShown(*form), !findMode);
    }
}

TEST_F(FindTest, ClosingTheWindowWithTheDialogInFindModeIsSafe) {
    auto form = StartWithText("one");
    FirstSearch(*form, "one", Down);
    // The window closes while the dialog is in find mode, queued events run, and then the form is
    // destroyed; the test expects nothing beyond close returning true.
    EXPECT_TRUE(form->close());
    ProcessEvents();
    form.reset();
}

}  // namespace
}  // namespace veltrano
