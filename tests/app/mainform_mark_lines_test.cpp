// SPDX-License-Identifier: GPL-3.0-or-later
// Edit > Mark Lines…: lines given by the margin's numbers are marked whole,
// as veltrano-convert's --mark-lines marks them.
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/mark_lines_dialog.h"
#include "convert_fixture.h"

namespace veltrano {
namespace {

class MarkLinesTest : public ConvertTest {
protected:
    // Chooses Mark Lines… and types lines into its dialog; OK when it can be.
    static bool MarkLines(TMainForm& form, const QString& lines) {
        Action(form, "MenuMarkLines")->trigger();
        auto* dialog = form.findChild<MarkLinesDialog*>(QStringLiteral("MarkLinesDialog"));
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return false;
        dialog->findChild<QLineEdit*>(QStringLiteral("MarkLinesEdit"))->setText(lines);
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        const bool enabled = ok->isEnabled();
        if (enabled)
            ok->click();
        else
            dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return enabled;
    }
};

TEST_F(MarkLinesTest, LinesByTheMarginsNumbersAreMarkedWhole) {
    const struct {
        const char* lines;
        bool fromOne;
        TextRuns marked;
    } cases[] = {
        {"1-2", false, {{4, 15}}},             // "  two" and "three", the indent too
        {"1-2", true, {{0, 9}}},               // "one" and "  two"
        {"0,4-9", false, {{0, 3}, {17, 21}}},  // the empty line 3 alone marks nothing; cut at the end
        {"3", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        auto form = StartWith(QStringLiteral("one\n  two\nthree\n\nfive"));
        Action(*form, "ActionOptionsNumberFromOne")->setChecked(!c.fromOne);
        Action(*form, "ActionOptionsNumberFromOne")->trigger();  // checked as fromOne, the margin with it
        ASSERT_TRUE(MarkLines(*form, QString::fromUtf8(c.lines)));
        EXPECT_EQ(EditorOf(*form)->Marks(), c.marked);
    }
}

TEST_F(MarkLinesTest, WrongLinesLeaveOkDisabledAndMarkNothing) {
    auto form = StartWith(QStringLiteral("one\ntwo"));
    for (const char* lines : {"", "2-1", "a", "1,"}) {
        SCOPED_TRACE(lines);
        EXPECT_FALSE(MarkLines(*form, QString::fromUtf8(lines)));
    }
    EXPECT_TRUE(EditorOf(*form)->Marks().empty());
}

// The page is the one veltrano-convert --mark-lines makes.
TEST_F(MarkLinesTest, PageIsTheConvertersPage) {
    auto form = StartWith(QStringLiteral("begin\n  x := 1;\nend."));
    ASSERT_TRUE(MarkLines(*form, QStringLiteral("1")));
    Convert(*form);
    const QString page = EditorText(*form);
    EXPECT_TRUE(page.contains(QStringLiteral("<b>begin</b>\r\n<font color=\"red\">  x := 1;</font>\r\n<b>end.</b>")))
        << page.toStdString();
}

}  // namespace
}  // namespace veltrano
