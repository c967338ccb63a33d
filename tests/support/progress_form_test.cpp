// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/progress_form.h"

#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include "qt_print.h"

#include "send_keys.h"

namespace veltrano {
namespace {

class ProgressFormTest : public ::testing::Test {
protected:
    // A run's start: shown, then the bar set to the document's length.
    void showForRun(int lines) {
        form.show();
        form.ProgressBar1->setMaximum(lines);
    }

    // Draws an icon file at 32 by 32, so it can be compared pixel for pixel with what Image1
    // shows.
    static QImage iconImage(const char* path) { return QIcon(path).pixmap(32, 32).toImage(); }

    QImage shownIcon() const { return form.Image1->pixmap().toImage(); }

    TProgressForm form;
    // What the form's query for the hidden look returns; each test sets it before show() to choose
    // the look.
    bool hiddenArmed = false;

    void SetUp() override {
        // The form asks through this callback, so a test flips hiddenArmed instead of pressing the
        // chord.
        form.setHiddenArmedQuery([this] { return hiddenArmed; });
        // A fresh form starts with the abort flag clear.
        ASSERT_FALSE(form.AbortRequested());
    }
};

TEST_F(ProgressFormTest, ShowClearsTheFlagAndLeavesBarAndLabelAlone) {
    form.setProgress(7, "Busy\r\n7% completed...");
    // Calling ButtonAbortClick directly sets the flag even though the form was never shown.
    form.ButtonAbortClick();  // the flag set as a run's Abort leaves it
    ASSERT_TRUE(form.AbortRequested());
    form.ProgressBar1->setMaximum(20);
    form.ProgressBar1->setValue(5);
    // show() clears the flag for the new run but keeps the bar and label from before.
    form.show();
    EXPECT_FALSE(form.AbortRequested());
    EXPECT_EQ(form.ProgressBar1->value(), 5);
    // The label shows the text with its CR LF turned into a single LF.
    EXPECT_EQ(form.Label1->text(), "Busy\n7% completed...");
}

TEST_F(ProgressFormTest, EveryWayOfStoppingSetsTheFlagAndEmptiesTheBar) {
    struct Case {
        const char* name;
        // A plain function pointer works here because none of the lambdas below captures anything.
        void (*stop)(TProgressForm&);
        bool staysVisible;
    };
    const Case cases[] = {
        {"hide", [](TProgressForm& f) { f.hide(); }, false},
        {"close box", [](TProgressForm& f) { f.close(); }, false},
        {"Abort button", [](TProgressForm& f) { f.ButtonAbort->click(); }, true},
        {"Escape", [](TProgressForm& f) { PressKey(f.ButtonAbort, Qt::Key_Escape); }, true},
        {"Shift+Escape", [](TProgressForm& f) { PressKey(&f, Qt::Key_Escape, Qt::ShiftModifier); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts a new run on the same form, which the hide() at the end of the loop has
        // left hidden.
        showForRun(300);
        form.setProgress(120, "Busy converting a.pas to HTML.\r\n40% completed...");
        ASSERT_FALSE(form.AbortRequested());
        c.stop(form);
        EXPECT_TRUE(form.AbortRequested());
        // Empty, and not the busy animation Qt shows for a range of 0 to 0.
        EXPECT_EQ(form.ProgressBar1->value(), form.ProgressBar1->minimum());
        EXPECT_GT(form.ProgressBar1->maximum(), form.ProgressBar1->minimum());
        // The Abort button and both Escape keys keep the window open; only hide and close take it
        // away.
        EXPECT_EQ(form.isVisible(), c.staysVisible);
        form.hide();
    }
}

TEST_F(ProgressFormTest, OtherKeysDoNotAbort) {
    showForRun(300);
    form.setProgress(10, "x");
    // A letter sent to the Abort button and Return sent to the form leave both the flag and the
    // bar as they were.
    PressKey(form.ButtonAbort, Qt::Key_A, Qt::NoModifier, "a");
    PressKey(&form, Qt::Key_Return);
    EXPECT_FALSE(form.AbortRequested());
    EXPECT_EQ(form.ProgressBar1->value(), 10);
}

TEST_F(ProgressFormTest, ProgressTextTakesTwoLines) {
    showForRun(1000);
    form.setProgress(1, "Busy converting unit1.pas to HTML.\r\n0% completed...");
    EXPECT_EQ(form.Label1->text(), "Busy converting unit1.pas to HTML.\n0% completed...");
    // At least two line heights tall, so the second line is not cut off.
    EXPECT_GE(form.Label1->height(), 2 * form.Label1->fontMetrics().lineSpacing());
    EXPECT_EQ(form.ProgressBar1->value(), 1);

    form.setProgress(500, "Busy converting unit1.pas to HTML.\r\n50% completed...");
    EXPECT_EQ(form.Label1->text(), "Busy converting unit1.pas to HTML.\n50% completed...");
    EXPECT_EQ(form.ProgressBar1->value(), 500);
}

TEST_F(ProgressFormTest, NormalLookByDefault) {
    // VELTRANO_VERSION has to be a string literal, since it is joined to "Veltrano " at compile
    // time.
    EXPECT_EQ(form.windowTitle(), "Veltrano " VELTRANO_VERSION);
    EXPECT_EQ(form.Label1->text(), "Label1");
    EXPECT_EQ(form.ButtonAbort->text(), "&Abort");
    // The form stays above other windows and has no minimize button.
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    ASSERT_FALSE(shownIcon().isNull());
    EXPECT_EQ(shownIcon(), iconImage(":/icons/mainicon.svg"));
    form.show();
    EXPECT_EQ(form.windowTitle(), "Veltrano " VELTRANO_VERSION);
}

TEST_F(ProgressFormTest, HiddenLookOnlyWhileArmedAndUntilTheNextHide) {
    // The two icons must differ, or the checks below could not tell the two looks apart.
    ASSERT_NE(iconImage(":/icons/bonusicon.svg"), iconImage(":/icons/mainicon.svg"));
    hiddenArmed = true;
    form.setProgress(0, "Busy");
    form.show();
    // While the query is armed, show() swaps in the hidden title and icon.
    EXPECT_EQ(form.windowTitle(), "Tamsworth found!");
    EXPECT_EQ(shownIcon(), iconImage(":/icons/bonusicon.svg"));
    EXPECT_EQ(form.Label1->text(), "Busy");  // the label is not the caption

    // hide() brings back the normal title and icon.
    form.hide();
    EXPECT_EQ(form.windowTitle(), "Veltrano " VELTRANO_VERSION);
    EXPECT_EQ(shownIcon(), iconImage(":/icons/mainicon.svg"));

    // An aborted run leaves the chord armed: the next run shows it again.
    form.show();
    EXPECT_EQ(form.windowTitle(), "Tamsworth found!");
    form.hide();

    // Once disarmed, the next show() keeps the normal look.
    hiddenArmed = false;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Veltrano " VELTRANO_VERSION);
    EXPECT_EQ(shownIcon(), iconImage(":/icons/mainicon.svg"));
}

}  // namespace
}  // namespace veltrano
