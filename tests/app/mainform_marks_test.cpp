// Marking and unmarking the selection, and the Mark command's switch between
// the two as the selection moves.
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>

#include "../support/send_keys.h"
#include "app/glyphs.h"
#include "convert_fixture.h"

namespace veltrano {
namespace {

const QColor kRed(255, 0, 0);

class MarksTest : public ConvertTest {
protected:
    static void MoveCaret(TMainForm& form, int position) { Select(form, position, position); }

    static void Mark(TMainForm& form, int anchor, int position) {
        Select(form, anchor, position);
        form.ActionEditMark->trigger();
    }

    // The colours of the characters of the editor, "r" for red and "." for
    // none of their own; line breaks left out.
    static std::string Colours(const TMainForm& form) {
        std::string colours;
        for (QTextBlock block = form.Editor->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                const char shown = !format.hasProperty(QTextFormat::ForegroundBrush) ? '.'
                                   : format.foreground().color() == kRed                 ? 'r'
                                                                                         : '?';
                colours.append(std::size_t(it.fragment().length()), shown);
            }
        }
        return colours;
    }

    static bool IsUnmarkMode(const TMainForm& form) {
        const QAction& mark = *form.ActionEditMark;
        const bool unmark = mark.data().toInt() == 2;
        const struct {
            const char* caption;
            const char* toolTip;
            const char* statusTip;
            Glyph glyph;
        } modes[] = {
            {"&Mark Selection", "Mark Selection", "Make the selection appear red when converted to HTML", Glyph::Mark},
            {"Un&mark Selection", "Unmark Selection",
             "Make the selection appear normal again when converted to HTML", Glyph::Unmark},
        };
        const auto& mode = modes[unmark ? 1 : 0];
        EXPECT_EQ(mark.data().toInt(), unmark ? 2 : 1);
        EXPECT_EQ(mark.text(), QString::fromUtf8(mode.caption));
        EXPECT_EQ(mark.toolTip(), QString::fromUtf8(mode.toolTip));
        EXPECT_EQ(mark.statusTip(), QString::fromUtf8(mode.statusTip));
        EXPECT_EQ(mark.icon().pixmap(16, 16).toImage(), GlyphIcon(mode.glyph).pixmap(16, 16).toImage());
        return unmark;
    }
};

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
        {"blanks and a line break around it", "x :=  Foo \ny", 4, 11, "Foo", "....rrrrrr."},
        {"over a line break, kept as CR LF", "a := Foo;\nbar := 1;", 5, 13, "Foo;\r\nbar", ".....rrrrrrr......"},
        {"blanks only", "a   b", 1, 4, "", ".rrr."},
        {"a tab and letters outside ASCII", "\tÄpfel\t", 0, 7, "Äpfel", "rrrrrrr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = StartWith(QString::fromUtf8(c.text));

        Mark(*form, c.anchor, c.position);

        EXPECT_EQ(form->documentState().FMarks, std::vector<std::string>{c.mark});
        EXPECT_EQ(Colours(*form), c.colours);
    }
}

TEST_F(MarksTest, AnEmptySelectionMarksAndUnmarksNothing) {
    auto form = StartWith(QStringLiteral("x := Foo;"));
    Mark(*form, 5, 8);
    MoveCaret(*form, 7);
    ASSERT_TRUE(IsUnmarkMode(*form));

    form->ActionEditMark->trigger();
    EXPECT_EQ(form->documentState().FMarks, std::vector<std::string>{"Foo"});
    EXPECT_EQ(Colours(*form), ".....rrr.");

    MoveCaret(*form, 2);
    ASSERT_FALSE(IsUnmarkMode(*form));
    form->ActionEditMark->trigger();
    EXPECT_EQ(form->documentState().FMarks, std::vector<std::string>{"Foo"});
    EXPECT_EQ(Colours(*form), ".....rrr.");
}

TEST_F(MarksTest, TheSameSelectionMarkedTwiceIsRecordedTwiceAndOneUnmarkTakesOneAway) {
    auto form = StartWith(QStringLiteral("x := Foo;"));
    Mark(*form, 5, 8);
    form->ActionEditMark->trigger();
    EXPECT_EQ(form->documentState().FMarks, (std::vector<std::string>{"Foo", "Foo"}));

    Mark(*form, 5, 8); // selected anew: the command now unmarks
    EXPECT_EQ(form->documentState().FMarks, std::vector<std::string>{"Foo"});
    EXPECT_EQ(Colours(*form), ".........");
}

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
        {"an equal mark", "x := Foo; Bar",
         [](TMainForm& form) {
             Mark(form, 10, 13);
             Mark(form, 5, 8);
             form.ActionEditMark->trigger();
         },
         5, 8, {"Bar", "Foo"}, "..........rrr"},
        {"a mark that differs in case", "x := Foo;",
         [](TMainForm& form) {
             Mark(form, 5, 8);
             // Typed over a red letter, the new one is red too.
             Select(form, 5, 6);
             TypeText(form.Editor, QStringLiteral("f"));
             ASSERT_EQ(form.Editor->toPlainText(), QStringLiteral("x := foo;"));
             ASSERT_EQ(Colours(form), ".....rrr.");
         },
         5, 8, {"Foo"}, "........."},
        {"part of a marked passage", "x := Foo;", [](TMainForm& form) { Mark(form, 5, 8); }, 6, 8, {"Foo"},
         ".....r..."},
        {"no marks at all", "x := Foo;",
         [](TMainForm& form) {
             Mark(form, 5, 8);
             Mark(form, 5, 8);
             // The editor's undo brings the colour back, and not the mark.
             form.ActionEditUndo->trigger();
             ASSERT_EQ(Colours(form), ".....rrr.");
             ASSERT_TRUE(form.documentState().FMarks.empty());
         },
         5, 8, {}, "........."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = StartWith(QString::fromUtf8(c.text));
        c.arrange(*form);

        Mark(*form, c.anchor, c.position);

        EXPECT_EQ(form->documentState().FMarks, c.marksAfter);
        EXPECT_EQ(Colours(*form), c.coloursAfter);
    }
}

TEST_F(MarksTest, TheCommandUnmarksWhereTheSelectionBeginsInRedText) {
    auto form = StartWith(QStringLiteral("x := Foo + Bar;"));
    Mark(*form, 5, 8); // "Foo"
    EXPECT_FALSE(IsUnmarkMode(*form)) << "the mode changes with the selection only";
    const struct {
        const char* name;
        int anchor;
        int position;
        bool unmark;
    } cases[] = {
        {"caret behind a red character", 6, 6, true},
        {"caret behind the last red character", 8, 8, true},
        {"caret just before red text", 5, 5, false},
        {"from red text on into normal text", 6, 12, true},
        {"from normal text on into red text", 2, 7, false},
        {"red text selected backwards", 8, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(*form, c.anchor, c.position);
        EXPECT_EQ(IsUnmarkMode(*form), c.unmark);
    }
}

TEST_F(MarksTest, WhileTheCommandIsDisabledItsModeStays) {
    auto form = StartWith(QStringLiteral("x := Foo;"));
    Mark(*form, 5, 8);
    MoveCaret(*form, 7);
    ASSERT_TRUE(IsUnmarkMode(*form));

    Convert(*form);
    MoveCaret(*form, 2);

    EXPECT_FALSE(form->ActionEditMark->isEnabled());
    EXPECT_TRUE(IsUnmarkMode(*form));
}

}  // namespace
}  // namespace veltrano
