// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/find_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "../support/qt_print.h"
#include <utility>
#include <vector>

#include "../support/send_keys.h"

namespace veltrano {
namespace {

using Options = TFindDialog::TFindOptions;

// Each test starts with the dialog executed holding "begin", every OnFind recorded as a text and
// options pair and every OnClose counted.
class FindDialogTest : public ::testing::Test {
public:
    FindDialogTest() {
        QObject::connect(&dialog, &TFindDialog::OnFind,
                         [this](const QString& text, Options options) { finds.emplace_back(text, options); });
        QObject::connect(&dialog, &TFindDialog::OnClose, [this] { ++closes; });
        dialog.setFindText("begin");
        dialog.execute();
    }

    // The dialog's first QLineEdit child, taken here as its find text field.
    QLineEdit* edit() const { return dialog.findChild<QLineEdit*>(); }

    // Matches a child of type Button by its full text, '&' included, as in "&Find Next"; answers
    // nullptr when no child has that text.
    template <class Button = QPushButton>
    Button* button(const QString& text) const {
        for (Button* b : dialog.findChildren<Button*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

    TFindDialog dialog;
    std::vector<std::pair<QString, Options>> finds;
    int closes = 0;
};

// Reopened, the dialog has the focus in its text, all of it selected, ready
// to be typed over.
TEST_F(FindDialogTest, ReopenedItSelectsItsTextInTheFocusedField) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Moving the cursor clears the selection, so the selection checked below can come only from
    // the reopening.
    edit()->setCursorPosition(2);
    button("Cancel")->click();
    dialog.execute();
    EXPECT_EQ(dialog.focusWidget(), edit());
    EXPECT_EQ(edit()->selectedText(), QStringLiteral("begin"));
}

// The place read is the place set: stored and restored at every start, the
// dialog does not move.
TEST_F(FindDialogTest, ItsPlaceIsThePlaceItWasGiven) {
    // Two different places, so a dialog that stayed at the first one fails at the second.
    for (const QPoint place : {QPoint(100, 90), QPoint(40, 300)}) {
        dialog.setPosition(place);
        EXPECT_EQ(dialog.position(), place);
        EXPECT_EQ(dialog.geometry().topLeft(), place);
    }
}

TEST_F(FindDialogTest, OptionsTextAndPositionRoundTrip) {
    // A new dialog searches down and nothing else.
    EXPECT_EQ(TFindDialog().options(), Options(TFindDialog::frDown));
    // Six combinations, from no flag at all to all three, each set and read back.
    const Options all[] = {
        {},
        TFindDialog::frDown,
        TFindDialog::frMatchCase,
        TFindDialog::frWholeWord | TFindDialog::frDown,
        TFindDialog::frWholeWord | TFindDialog::frMatchCase,
        TFindDialog::frDown | TFindDialog::frWholeWord | TFindDialog::frMatchCase,
    };
    for (Options options : all) {
        dialog.setOptions(options);
        EXPECT_EQ(dialog.options(), options);
        // Read through the meta-object, so the Qt property must agree with options().
        EXPECT_EQ(dialog.property("options").value<Options>(), options);
    }
    dialog.setFindText("Tamsworth");
    EXPECT_EQ(dialog.findText(), "Tamsworth");
    dialog.setPosition(QPoint(130, 240));
    EXPECT_EQ(dialog.position(), QPoint(130, 240));
    EXPECT_EQ(dialog.property("position").toPoint(), QPoint(130, 240));
    // The position survives a close and the next show.
    dialog.close();
    EXPECT_EQ(dialog.position(), QPoint(130, 240));
    dialog.execute();
    EXPECT_EQ(dialog.position(), QPoint(130, 240));
}

TEST_F(FindDialogTest, UserChoicesShowInTheOptions) {
    // The direction is the frDown flag: Up clears it, so Up with Match case leaves frMatchCase
    // alone; Down sets it again.
    button<QRadioButton>("&Up")->click();
    button<QCheckBox>("Match &case")->click();
    EXPECT_EQ(dialog.options(), Options(TFindDialog::frMatchCase));
    button<QRadioButton>("&Down")->click();
    button<QCheckBox>("Match &whole word only")->click();
    EXPECT_EQ(dialog.options(), TFindDialog::frDown | TFindDialog::frMatchCase | TFindDialog::frWholeWord);
}

TEST_F(FindDialogTest, FindNextReportsTextAndOptionsAndKeepsTheDialogOpen) {
    dialog.setOptions(TFindDialog::frMatchCase);
    button("&Find Next")->click();
    // Return in the field finds as the button does, so two equal finds are expected.
    PressKey(edit(), Qt::Key_Return);
    const std::pair<QString, Options> expected("begin", TFindDialog::frMatchCase);
    EXPECT_EQ(finds, decltype(finds)({expected, expected}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(closes, 0);
}

TEST_F(FindDialogTest, NothingToFindWithAnEmptyText) {
    // With an empty text the button is disabled and Return reports nothing, without closing the
    // dialog.
    dialog.setFindText("");
    EXPECT_FALSE(button("&Find Next")->isEnabled());
    PressKey(edit(), Qt::Key_Return);
    EXPECT_TRUE(finds.empty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(FindDialogTest, EveryWayOfClosingReportsOneClose) {
    // Each case is one way of closing; the loop reopens the dialog and zeroes the count before
    // each, so every way must give exactly one OnClose.
    struct Case {
        const char* name;
        void (*close)(FindDialogTest&);
    };
    const Case cases[] = {
        {"Cancel", [](FindDialogTest& t) { t.button("Cancel")->click(); }},
        {"Escape", [](FindDialogTest& t) { PressKey(t.edit(), Qt::Key_Escape); }},
        {"close box", [](FindDialogTest& t) { t.dialog.close(); }},
        {"request",
         [](FindDialogTest& t) {
             t.dialog.closeDialog();
             EXPECT_TRUE(t.dialog.isVisible()) << "the request waits for the event loop";
             QCoreApplication::processEvents();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closes = 0;
        dialog.execute();
        c.close(*this);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(closes, 1);
    }
    // No way of closing may report a find.
    EXPECT_TRUE(finds.empty());
}

TEST_F(FindDialogTest, FindTextHoldsAtMost255Characters) {
    // The limit holds for the setter (300 cut to 255) and for typing (the 256th character is
    // refused).
    dialog.setFindText(QString(300, 'x'));
    EXPECT_EQ(dialog.findText(), QString(255, 'x'));
    edit()->clear();
    TypeText(edit(), QString(256, 'y'));
    EXPECT_EQ(dialog.findText(), QString(255, 'y'));
}

}  // namespace
}  // namespace veltrano
