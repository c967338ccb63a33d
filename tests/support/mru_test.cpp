// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/mru.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <gtest/gtest.h>

#include "qt_print.h"
#include "shown_items.h"

namespace veltrano {
namespace {

// Writes a path with the platform's separator in place of "\".
QString Native(const QString& path) {
    // The copy matters because QString::replace changes the string it is called on; where the
    // separator is "\" the text comes back as it was.
    QString native = path;
    return native.replace(u'\\', QDir::separator());
}

// A File menu like the main window's: New, Open, Save, Save As, Print, a
// separator and Exit, with the list's entries going in at index 6.
class MruTest : public ::testing::Test {
protected:
    // Fills the given menu and hands it back, so that mru's initializer can take a finished menu;
    // menu is declared before mru, so it already exists when this runs.
    static QMenu* FileMenu(QMenu* menu) {
        for (const char* caption : {"&New", "&Open", "&Save", "Save &As...", "&Print"})
            menu->addAction(QString::fromLatin1(caption));
        menu->addSeparator();
        menu->addAction(QStringLiteral("E&xit"));
        return menu;
    }

    QStringList Shown() const { return ShownItems(menu); }

    QMenu menu;
    TMru mru{FileMenu(&menu), 6};
};

TEST_F(MruTest, EmptyListShowsOnlyTheMenusOwnItems) {
    EXPECT_EQ(Shown(), (QStringList{"&New", "&Open", "&Save", "Save &As...", "&Print", "-", "E&xit"}));
    // Shown() lists seven items while actions() holds eight: the list has put a separator of its
    // own at index 6, and Shown() leaves it out while the list is empty.
    EXPECT_TRUE(menu.actions().at(6)->isSeparator());
    EXPECT_EQ(mru.Count(), 0);
    // A capacity of four is what the test of a fifth name relies on.
    EXPECT_EQ(mru.Capacity(), 4);

    // An empty name adds neither an entry nor a menu action.
    mru.AddFile(QString());
    EXPECT_TRUE(mru.Files().isEmpty());
    EXPECT_EQ(menu.actions().size(), 8);
}

TEST_F(MruTest, EntriesStandNewestFirstBetweenTheSeparatorsAndShowTheirPath) {
    mru.AddFile(QStringLiteral("a.pas"));
    mru.AddFile(QStringLiteral("b.pas"));

    // Newest first: b.pas, added last, gets &0. Each caption is the access key, three blanks and
    // the name. The list's own separator closes its entries ahead of Exit.
    EXPECT_EQ(Shown(), (QStringList{"&New", "&Open", "&Save", "Save &As...", "&Print", "-", "&0   b.pas", "&1   a.pas",
                                    "-", "E&xit"}));
    // Action 7 is the second entry, a.pas, and its status tip carries the whole path.
    EXPECT_EQ(menu.actions().at(7)->statusTip(), QStringLiteral("a.pas"));
    EXPECT_EQ(mru.Count(), 2);
}

TEST_F(MruTest, ReAddingInAnotherLetterCaseMovesTheNameToTheTopInItsNewCase) {
    mru.AddFile(QStringLiteral("Main.pas"));
    mru.AddFile(QStringLiteral("Other.pas"));
    // Names compare without regard to letter case, so MAIN.PAS takes the place of Main.pas instead
    // of becoming a third entry, and its new spelling is kept.
    mru.AddFile(QStringLiteral("MAIN.PAS"));

    EXPECT_EQ(mru.Files(), (QStringList{"MAIN.PAS", "Other.pas"}));
    EXPECT_EQ(mru.Count(), 2);
    EXPECT_EQ(Shown().mid(6, 3), (QStringList{"&0   MAIN.PAS", "&1   Other.pas", "-"}));
}

TEST_F(MruTest, AFifthNameDropsTheOldest) {
    for (const char* name : {"1.pas", "2.pas", "3.pas", "4.pas", "5.pas"})
        mru.AddFile(QString::fromLatin1(name));

    // With four places, 1.pas, the oldest, falls off the end.
    EXPECT_EQ(mru.Files(), (QStringList{"5.pas", "4.pas", "3.pas", "2.pas"}));
    EXPECT_EQ(mru.Count(), 4);
    EXPECT_EQ(Shown().mid(6), (QStringList{"&0   5.pas", "&1   4.pas", "&2   3.pas", "&3   2.pas", "-", "E&xit"}));
}

TEST_F(MruTest, ASmallerCapacityDropsTheOldestAtOnce) {
    for (const char* name : {"1.pas", "2.pas", "3.pas"})
        mru.AddFile(QString::fromLatin1(name));
    // Lowering the capacity drops 1.pas right away, not at the next AddFile.
    mru.SetCapacity(2);
    EXPECT_EQ(mru.Files(), (QStringList{"3.pas", "2.pas"}));
    EXPECT_EQ(Shown().mid(6), (QStringList{"&0   3.pas", "&1   2.pas", "-", "E&xit"}));

    mru.SetCapacity(0);
    EXPECT_EQ(mru.Count(), 0);
    // At capacity 0 only Exit follows index 6: the list's separator goes along with its entries.
    EXPECT_EQ(Shown().mid(6), QStringList{"E&xit"});
}

TEST_F(MruTest, ChoosingAnEntryReportsItsNameWithoutReordering) {
    mru.AddFile(QStringLiteral("old.pas"));
    mru.AddFile(QStringLiteral("new.pas"));
    int calls = 0;
    // The handler gets the list itself as sender; the chosen name is read afterwards through
    // FileName().
    mru.OnClick = [&](TMru* sender) {
        ++calls;
        EXPECT_EQ(sender, &mru);
    };

    // Triggers the second entry, old.pas, just as a click on it would.
    menu.actions().at(7)->trigger();

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(mru.FileName(), QStringLiteral("old.pas"));
    // Unlike AddFile, choosing an entry leaves the order as it was.
    EXPECT_EQ(mru.Files(), (QStringList{"new.pas", "old.pas"}));
}

TEST(MruCaptionTest, LongNamesAreShortenedToTheirFirstFoldersAndFileName) {
    struct Case {
        const char* name;  // "\" stands for the platform's separator
        int index;
        const char* caption;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Tools\\Projects\\Demo\\Main.pas", 1, "&1   C:\\Program Files\\...\\Main.pas"},
        // Exactly 30 characters: whole.
        {"\\home\\ann\\projects\\src\\abc.pas", 0, "&0   \\home\\ann\\projects\\src\\abc.pas"},
        // 31 characters: shortened.
        {"\\home\\ann\\projects\\src\\abcd.pas", 0, "&0   \\home\\...\\abcd.pas"},
        // Two separators in a row (a network name): whole, however long.
        {"\\\\server\\share\\projects\\delphi\\unit1.pas", 2, "&2   \\\\server\\share\\projects\\delphi\\unit1.pas"},
        // The second separator is the last: nothing is left out, the dots stay.
        {"\\projects\\a_rather_long_unit_name.pas", 3, "&3   \\projects\\...\\a_rather_long_unit_name.pas"},
        // One separator only.
        {"C:\\a_rather_long_unit_name_here.pas", 0, "&0   C:\\...\\a_rather_long_unit_name_here.pas"},
        // No separator.
        {"a_rather_long_unit_name_here_1.pas", 0, "&0   ...\\a_rather_long_unit_name_here_1.pas"},
        // A "&" in the name is shown, not taken as the access key.
        {"\\src\\R&D.pas", 1, "&1   \\src\\R&&D.pas"},
    };
    for (const Case& c : cases) {
        // The name and the expected caption both go through Native, so every case reads the same
        // on every platform.
        const QString name = Native(QString::fromLatin1(c.name));
        SCOPED_TRACE(name.toStdString());
        // BuildCaption is static, so captions are checked without any menu.
        EXPECT_EQ(TMru::BuildCaption(name, c.index), Native(QString::fromLatin1(c.caption)));
    }
    // These checks show that the border cases really have 30 and 31 characters once the separators
    // are swapped in, which puts the limit between them.
    EXPECT_EQ(Native(QString::fromLatin1(cases[1].name)).size(), 30);
    EXPECT_EQ(Native(QString::fromLatin1(cases[2].name)).size(), 31);
}

}  // namespace
}  // namespace veltrano
