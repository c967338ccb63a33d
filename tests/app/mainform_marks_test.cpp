// SPDX-License-Identifier: GPL-3.0-or-later
// Marking and unmarking the selection, and the Mark command's switch between
// the two as the selection moves.
#include <QTest>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QSignalSpy>

#include "../support/send_keys.h"
#include "app/glyphs.h"
#include "convert_fixture.h"

namespace veltrano {
namespace {

// Adds helpers that select and trigger the Mark command, read the editor's marks one character at
// a time, and check every visible part of the command's current mode.
class MarksTest : public ConvertTest {
protected:
    // A caret is an empty selection, anchor and position at the same place.
    static void MoveCaret(TMainForm& form, int position) { Select(form, position, position); }

    // Goes through the command itself, so it unmarks when the new selection puts the command in
    // unmark mode, as the second Mark of the same text does below.
    static void Mark(TMainForm& form, int anchor, int position) {
        Select(form, anchor, position);
        Action(form, "ActionEditMark")->trigger();
    }

    // The marks of the characters of the editor, "r" for marked and "." for
    // not; line breaks left out.
    static std::string Colours(const TMainForm& form) {
        // The editor text is UTF-8, and IsMarked takes a byte index into it.
        std::string colours;
        const std::string_view text = EditorOf(form)->TextView();
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Bytes of the form 10xxxxxx continue a character, so only a character's first byte
            // counts; "Ä" thus gives one letter, and "\tÄpfel\t" gives seven.
            if (text[i] != '\n' && (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
                colours += EditorOf(form)->IsMarked(i) ? 'r' : '.';
        }
        return colours;
    }

    // The action's data holds the mode, 2 for unmark; the caption, tips and icon must all agree
    // with it, or the expectations fail.
    static bool IsUnmarkMode(const TMainForm& form) {
        const QAction& mark = *Action(form, "ActionEditMark");
        const bool unmark = mark.data().toInt() == 2;
        const struct {
            const char* caption;
            const char* toolTip;
            const char* statusTip;
            Glyph glyph;
        } modes[] = {
            {"&Mark Selection", "Mark Selection", "Make the selection appear red when converted to HTML", Glyph::Mark},
            {"Un&mark Selection", "Unmark Selection", "Make the selection appear normal again when converted to HTML",
             Glyph::Unmark},
        };
        const auto& mode = modes[unmark ? 1 : 0];
        // Any data other than 1 or 2 fails here, though it still counts as mark mode.
        EXPECT_EQ(mark.data().toInt(), unmark ? 2 : 1);
        EXPECT_EQ(mark.text(), QString::fromUtf8(mode.caption));
        EXPECT_EQ(mark.toolTip(), QString::fromUtf8(mode.toolTip));
        EXPECT_EQ(mark.statusTip(), QString::fromUtf8(mode.statusTip));
        // The icons are compared through their 16 by 16 images.
        EXPECT_EQ(mark.icon().pixmap(16, 16).toImage(), GlyphIcon(mode.glyph).pixmap(16, 16).toImage());
        return unmark;
    }
};

// The recorded mark is the selected text trimmed of blanks and line breaks at both ends; a break
// inside it is recorded as CR LF, and only the trimmed span turns red.
TEST_F(MarksTest, MarkingRecordsTheSelectedTextWithoutTheBlanksAndBreaksAroundIt) {
    const struct {
        const char* name;
        const char* text;
        int anchor;
        int position;
        std::string mark;
        std::string colours;
    } cases[] = {
        {"a word", "x := Foo;", 5, 8, "Foo", ".....rrr."},
        {"selected backwards", "x := Foo;", 8, 5, "Foo", ".....rrr."},
        {"blanks and a line break around it", "x :=  Foo \ny", 4, 11, "Foo", "......rrr.."},
        {"over a line break, kept as CR LF", "a := Foo;\nbar := 1;", 5, 13, "Foo;\r\nbar", ".....rrrrrrr......"},
        {"a tab and letters outside ASCII", "\tÄpfel\t", 0, 8, "Äpfel", ".rrrrr."},
    };
    // Each case gets a fresh window, so marks from earlier cases cannot leak in.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = StartWith(QString::fromUtf8(c.text));

        Mark(*form, c.anchor, c.position);

        EXPECT_EQ(DocumentOf(*form).marks(), std::vector<std::string>{c.mark});
        EXPECT_EQ(Colours(*form), c.colours);
    }
}

// 1 to 4 covers the three blanks and 5 to 7 the two line breaks; each still adds an empty record,
// but nothing turns red.
TEST_F(MarksTest, BlanksAloneMarkNothing) {
    auto form = StartWith(QStringLiteral("a   b\n\nc"));
    Mark(*form, 1, 4);
    Mark(*form, 5, 7);
    EXPECT_EQ(DocumentOf(*form).marks(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Colours(*form), "......");
}

// Two lines marked one after the other stay two marks: the page numbers the
// line between them outside the red.
TEST_F(MarksTest, LinesMarkedInTurnStayTwoMarks) {
    // The margin numbers from 0, so the second line is 1 on the page.
    auto form = StartWith(QStringLiteral("one\ntwo\n"));
    Action(*form, "ActionOptionsLineNumbering")->setChecked(true);
    // 0 to 4 takes "one" and its break; the break is trimmed, so the runs stay apart as {0,3} and
    // {4,7}.
    Mark(*form, 0, 4);
    Mark(*form, 4, 8);
    EXPECT_EQ(EditorOf(*form)->Marks(), (TextRuns{{0, 3}, {4, 7}}));
    Convert(*form);
    const QString page = EditorText(*form);
    EXPECT_TRUE(page.contains(QStringLiteral("<font color=\"red\">one</font>\r\n1     <font color=\"red\">two</font>")))
        << page.toStdString();
}

// Marks are a model: they move with edits, typing inside one extends it, and
// Mark and Unmark are steps of the editor's undo.
TEST_F(MarksTest, MarksMoveWithTheTextAndAreStepsOfUndo) {
    // "yy" at 0 moves the mark from 5–8 to 7–10, and "o" at 8 falls inside it, so the mark grows
    // to four characters.
    auto form = StartWith(QStringLiteral("x := Foo;"));
    Mark(*form, 5, 8);
    MoveCaret(*form, 0);
    TypeText(*form, QStringLiteral("yy"));
    EXPECT_EQ(Colours(*form), ".......rrr.");
    MoveCaret(*form, 8);
    TypeText(*form, QStringLiteral("o"));
    EXPECT_EQ(Colours(*form), ".......rrrr.");

    // Three undos remove the typed text in reverse order and then the mark itself; redo brings the
    // mark back.
    Action(*form, "ActionEditUndo")->trigger();  // the "o"
    Action(*form, "ActionEditUndo")->trigger();  // the "yy"
    EXPECT_EQ(Colours(*form), ".....rrr.");
    Action(*form, "ActionEditUndo")->trigger();  // the mark
    EXPECT_EQ(EditorText(*form), QStringLiteral("x := Foo;"));
    EXPECT_EQ(Colours(*form), ".........");
    EditorOf(*form)->redo();
    EXPECT_EQ(Colours(*form), ".....rrr.");
}

// Keys typed at a mark's end extend it, typed over a marked selection take
// its mark; the window hears of each key.
TEST_F(MarksTest, TypedKeysTakeTheMarkBeforeThem) {
    // The caret at 8 is just behind the red "Foo", so each typed "o" joins the mark, and changed
    // is emitted once per key.
    auto form = StartWith(QStringLiteral("x := Foo;"));
    Mark(*form, 5, 8);
    MoveCaret(*form, 8);
    QSignalSpy changes(EditorOf(*form), &SourceEditor::changed);
    QTest::keyClicks(EditorOf(*form), QStringLiteral("oo"));
    EXPECT_EQ(Colours(*form), ".....rrrrr.");
    EXPECT_EQ(changes.count(), 2);

    // 5 to 10 now covers all of "Foooo"; the typed "b" replaces it and stays red.
    Select(*form, 5, 10);
    QTest::keyClick(EditorOf(*form), Qt::Key_B);
    EXPECT_EQ(EditorText(*form), QStringLiteral("x := b;"));
    EXPECT_EQ(Colours(*form), ".....r.");
}

// Undo brings back the marks of the text an edit took away, with the text;
// redo takes both away again.
TEST_F(MarksTest, UndoOfADeletionBringsBackItsMarks) {
    // Each case removes the selection 3 to 10, "= Foo(B", in its own way; that cuts through both
    // marks.
    const struct {
        const char* name;
        std::function<void(TMainForm&)> remove;
    } cases[] = {
        {"Ctrl+X", [](TMainForm& form) { QTest::keyClick(EditorOf(form), Qt::Key_X, Qt::ControlModifier); }},
        {"Delete", [](TMainForm& form) { Action(form, "ActionEditDelete")->trigger(); }},
        {"a key", [](TMainForm& form) { QTest::keyClick(EditorOf(form), Qt::Key_Backspace); }},
        {"typing over", [](TMainForm& form) { QTest::keyClick(EditorOf(form), Qt::Key_Z); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = StartWith(QStringLiteral("x := Foo(Bar);"));
        Mark(*form, 5, 8);
        Mark(*form, 9, 12);
        Select(*form, 3, 10);
        c.remove(*form);
        ASSERT_NE(EditorText(*form), QStringLiteral("x := Foo(Bar);"));

        // Ctrl+Z must restore the text and both marks together, and redo must drop both again.
        QTest::keyClick(EditorOf(*form), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(EditorText(*form), QStringLiteral("x := Foo(Bar);"));
        EXPECT_EQ(Colours(*form), ".....rrr.rrr..");
        EditorOf(*form)->redo();
        // After redo the first three characters, "x :", must be left unmarked.
        EXPECT_EQ(Colours(*form).substr(0, 3), "...");
        EditorOf(*form)->undo();
        EXPECT_EQ(Colours(*form), ".....rrr.rrr..");
    }
}

// Cut, copy and paste within the window carry the marks; text from other
// programs comes in unmarked, also inside a mark; the clipboard's plain text
// is the text exactly.
TEST_F(MarksTest, TheClipboardCarriesMarksWithinTheWindow) {
    // The no-break space takes two bytes, so 3 to 12 runs to the end of the text.
    const QString nbsp = QString(QChar(0xA0));
    auto form = StartWith(QStringLiteral("x := Foo;") + nbsp + QStringLiteral("y"));
    Mark(*form, 5, 8);
    Select(*form, 3, 12);
    Action(*form, "ActionEditCopy")->trigger();
    // The clipboard's plain text is the selection exactly, including the no-break space.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("= Foo;") + nbsp + QStringLiteral("y"));

    // Pasting at 0 inserts eight characters with "Foo" red: "..rrr..." in front of the original
    // ".....rrr...".
    MoveCaret(*form, 0);
    Action(*form, "ActionEditPaste")->trigger();
    EXPECT_EQ(Colours(*form), "..rrr........rrr...");

    // "zz" set from outside comes in with no marks; pasted at 3, inside the pasted red "Foo", it
    // splits that mark into "r" and "rr".
    QApplication::clipboard()->setText(QStringLiteral("zz"));
    MoveCaret(*form, 3);
    Action(*form, "ActionEditPaste")->trigger();
    EXPECT_EQ(Colours(*form), "..r..rr........rrr...");
}

// The caret at 7 sits inside red text, so the command is in unmark mode.
TEST_F(MarksTest, AnEmptySelectionMarksAndUnmarksNothing) {
    auto form = StartWith(QStringLiteral("x := Foo;"));
    Mark(*form, 5, 8);
    MoveCaret(*form, 7);
    ASSERT_TRUE(IsUnmarkMode(*form));

    // With nothing selected the command changes neither the record nor the colour, in either mode.
    Action(*form, "ActionEditMark")->trigger();
    EXPECT_EQ(DocumentOf(*form).marks(), std::vector<std::string>{"Foo"});
    EXPECT_EQ(Colours(*form), ".....rrr.");

    MoveCaret(*form, 2);
    ASSERT_FALSE(IsUnmarkMode(*form));
    Action(*form, "ActionEditMark")->trigger();
    EXPECT_EQ(DocumentOf(*form).marks(), std::vector<std::string>{"Foo"});
    EXPECT_EQ(Colours(*form), ".....rrr.");
}

// The command is triggered again without a new selection, so it keeps its mark mode and records
// "Foo" a second time.
TEST_F(MarksTest, TheSameSelectionMarkedTwiceIsRecordedTwiceAndOneUnmarkTakesOneAway) {
    auto form = StartWith(QStringLiteral("x := Foo;"));
    Mark(*form, 5, 8);
    Action(*form, "ActionEditMark")->trigger();
    EXPECT_EQ(DocumentOf(*form).marks(), (std::vector<std::string>{"Foo", "Foo"}));

    // Selecting the same text again switches the command to unmark; one record goes, and the
    // colour is cleared completely.
    Mark(*form, 5, 8);  // selected anew: the command now unmarks
    EXPECT_EQ(DocumentOf(*form).marks(), std::vector<std::string>{"Foo"});
    EXPECT_EQ(Colours(*form), ".........");
}

// Unmarking always clears the colour of the selection, but a record is removed only when the
// selected text equals it.
TEST_F(MarksTest, UnmarkingResetsTheColourButTakesOnlyAnEqualMarkAway) {
    // Each case marks "Foo" (or its stand-in) at 5 to 8 in its own way first.
    const struct {
        const char* name;
        const char* text;
        std::function<void(TMainForm&)> arrange;
        int anchor;
        int position;
        std::vector<std::string> marksAfter;
        std::string coloursAfter;
    } cases[] = {
        {"an equal mark",
         "x := Foo; Bar",
         [](TMainForm& form) {
             // Records "Bar", "Foo", "Foo"; unmarking "Foo" removes a single "Foo", which leaves
             // {"Bar", "Foo"}.
             Mark(form, 10, 13);
             Mark(form, 5, 8);
             Action(form, "ActionEditMark")->trigger();
         },
         5,
         8,
         {"Bar", "Foo"},
         "..........rrr"},
        {"a mark that differs in case",
         "x := Foo;",
         [](TMainForm& form) {
             // The record stays "Foo" while the text becomes "foo", so the later unmark does not
             // match it.
             Mark(form, 5, 8);
             // Typed over a red letter, the new one is red too.
             Select(form, 5, 6);
             TypeText(form, QStringLiteral("f"));
             ASSERT_EQ(EditorText(form), QStringLiteral("x := foo;"));
             ASSERT_EQ(Colours(form), ".....rrr.");
         },
         5,
         8,
         {"Foo"},
         "........."},
        {"part of a marked passage",
         "x := Foo;",
         [](TMainForm& form) { Mark(form, 5, 8); },
         6,
         8,
         {"Foo"},
         ".....r..."},
        {"no marks at all",
         "x := Foo;",
         [](TMainForm& form) {
             // The second Mark unmarks; undo then restores the red but not the record.
             Mark(form, 5, 8);
             Mark(form, 5, 8);
             // The editor's undo brings the colour back, and not the mark.
             Action(form, "ActionEditUndo")->trigger();
             ASSERT_EQ(Colours(form), ".....rrr.");
             ASSERT_TRUE(DocumentOf(form).marks().empty());
         },
         5,
         8,
         {},
         "........."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = StartWith(QString::fromUtf8(c.text));
        // Each case builds its own state before the common unmark at its anchor and position.
        c.arrange(*form);

        Mark(*form, c.anchor, c.position);

        EXPECT_EQ(DocumentOf(*form).marks(), c.marksAfter);
        EXPECT_EQ(Colours(*form), c.coloursAfter);
    }
}

// A caret looks at the character before it; a selection looks at its first character, whichever
// end the anchor is at.
TEST_F(MarksTest, TheCommandUnmarksWhereTheSelectionBeginsInRedText) {
    auto form = StartWith(QStringLiteral("x := Foo + Bar;"));
    Mark(*form, 5, 8);  // "Foo"
    // The selection is still 5 to 8 after marking; the mode is only worked out again when the
    // selection changes.
    EXPECT_FALSE(IsUnmarkMode(*form)) << "the mode changes with the selection only";
    const struct {
        const char* name;
        int anchor;
        int position;
        bool unmark;
    } cases[] = {
        {"caret behind a red character", 6, 6, true},       {"caret behind the last red character", 8, 8, true},
        {"caret just before red text", 5, 5, false},        {"from red text on into normal text", 6, 12, true},
        {"from normal text on into red text", 2, 7, false}, {"red text selected backwards", 8, 5, true},
    };
    // The selection moves from case to case in a single window; only the mode is checked, and
    // nothing is marked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(*form, c.anchor, c.position);
        EXPECT_EQ(IsUnmarkMode(*form), c.unmark);
    }
}

// The command stays in unmark mode here.
TEST_F(MarksTest, WhileTheCommandIsDisabledItsModeStays) {
    auto form = StartWith(QStringLiteral("x := Foo;"));
    Mark(*form, 5, 8);
    MoveCaret(*form, 7);
    ASSERT_TRUE(IsUnmarkMode(*form));

    // Once the page is shown the command is disabled, and moving the caret to unmarked text leaves
    // its mode as it was.
    Convert(*form);
    MoveCaret(*form, 2);

    EXPECT_FALSE(Action(*form, "ActionEditMark")->isEnabled());
    EXPECT_TRUE(IsUnmarkMode(*form));
}

}  // namespace
}  // namespace veltrano
