// SPDX-License-Identifier: GPL-3.0-or-later
// Keys never type what the user did not type: a chord with Ctrl or Alt is a
// command or nothing; Ctrl++, Ctrl+=, Ctrl+- and Ctrl+0 zoom the text.
#include <QTest>

#include "../support/send_keys.h"
#include "documents_fixture.h"

namespace veltrano {
namespace {

// Checks that key chords with Ctrl or Alt leave the editor's text and modified state unchanged,
// and that the zoom chords step the editor's zoom level. Each test starts a shown, active window
// holding text through StartWithText, so keys reach the window's shortcuts. It then presses chords
// from a table one at a time and checks the result after each one. ChordsTest adds only a helper
// that reads the current zoom. The zoom test depends on the order of its steps, because each
// expected level is counted from the level the step before left.
class ChordsTest : public DocumentsTest {
protected:
    // Reads the zoom straight from Scintilla with SCI_GETZOOM. The tests treat 0 as the normal
    // size, and each zoom key moves it by one.
    static int Zoom(const TMainForm& form) {
        return int(EditorOf(form)->SendScintilla(QsciScintillaBase::SCI_GETZOOM));
    }
};

// Each entry carries the text the key would type, so the editor is offered a character along with
// the chord and must not insert it.
TEST_F(ChordsTest, AChordWithCtrlOrAltInsertsNothing) {
    // Each as the keyboard sends it: the key, the modifiers, and the text
    // the key would type.
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    } chords[] = {
        {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, "1"},
        {"Ctrl+0", Qt::Key_0, Qt::ControlModifier, "0"},
        {"Ctrl+9", Qt::Key_9, Qt::ControlModifier, "9"},
        {"Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, "="},
        {"Ctrl++", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+"},
        {"Ctrl+.", Qt::Key_Period, Qt::ControlModifier, "."},
        {"Ctrl+,", Qt::Key_Comma, Qt::ControlModifier, ","},
        {"Ctrl+;", Qt::Key_Semicolon, Qt::ControlModifier, ";"},
        {"Ctrl+'", Qt::Key_Apostrophe, Qt::ControlModifier, "'"},
        {"Ctrl+Shift+1", Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, "!"},
        {"Alt+Q", Qt::Key_Q, Qt::AltModifier, "q"},
        {"Alt+1", Qt::Key_1, Qt::AltModifier, "1"},
        {"Ctrl+Alt+K", Qt::Key_K, Qt::ControlModifier | Qt::AltModifier, "k"},
    };
    auto form = StartWithText(QStringLiteral("begin\nend."));
    for (const auto& c : chords) {
        SCOPED_TRACE(c.name);
        // The caret goes back to offset 5, the end of "begin", before every chord, so any inserted
        // character would land in the same place.
        MoveCaretTo(*form, 5);

        PressKey(EditorOf(*form), c.key, c.modifiers, QString::fromLatin1(c.text));

        EXPECT_EQ(EditorText(*form), QStringLiteral("begin\nend."));
        // The modified flag is checked as well as the text, so an edit that leaves the text
        // unchanged would still fail.
        EXPECT_FALSE(IsModified(*form));
    }
    // The keys themselves still type.
    PressKey(EditorOf(*form), Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!"));
    // Shift+1 without Ctrl inserts "!" at offset 5. This shows the plain key still types and the
    // caret stayed where the loop left it.
    EXPECT_EQ(EditorText(*form), QStringLiteral("begin!\nend."));
}

TEST_F(ChordsTest, CtrlPlusAndEqualsZoomInCtrlMinusOutCtrlZeroBackToNormal) {
    auto form = StartWithText(QStringLiteral("begin\nend."));
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        // The level expected after this key is pressed, counted from the start at 0.
        int zoom;  // after the key
    } steps[] = {
        {"Ctrl++", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+", 1},
        {"Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, "=", 2},
        {"Ctrl+- ", Qt::Key_Minus, Qt::ControlModifier, "-", 1},
        {"Ctrl+-", Qt::Key_Minus, Qt::ControlModifier, "-", 0},
        {"Ctrl+- below normal", Qt::Key_Minus, Qt::ControlModifier, "-", -1},
        {"Ctrl+0", Qt::Key_0, Qt::ControlModifier, "0", 0},
        {"Ctrl++ on the keypad", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "+", 1},
    };
    // The steps run in order: from 0, Ctrl++ gives 1 and Ctrl+= gives 2, two presses of Ctrl+-
    // return to 0, a third gives -1, Ctrl+0 resets to 0, and the keypad plus gives 1.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        PressKey(EditorOf(*form), s.key, s.modifiers, QString::fromLatin1(s.text));
        EXPECT_EQ(Zoom(*form), s.zoom);
    }
    // No zoom key may change the text.
    EXPECT_EQ(EditorText(*form), QStringLiteral("begin\nend."));
}

}  // namespace
}  // namespace veltrano
