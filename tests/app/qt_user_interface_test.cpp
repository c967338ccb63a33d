// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt_user_interface.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "../support/qt_print.h"

namespace veltrano {
namespace {

// Each "description|patterns" pair becomes one Qt filter: the description before its parenthesis
// is kept, and the parenthesis is rebuilt from the patterns, semicolons turned to spaces and "*.*"
// to "*".
TEST(QtUserInterfaceTest, FiltersBecomeQtNameFilters) {
    EXPECT_EQ(NameFiltersOf(QStringLiteral(
                  "Delphi file (*.pas;*.bpg;*.dpr;*.dpk)|*.pas;*.bpg;*.dpr;*.dpk|Text file (*.txt)|*.txt|Any file "
                  "(*.*)|*.*")),
              (QStringList{"Delphi file (*.pas *.bpg *.dpr *.dpk)", "Text file (*.txt)", "Any file (*)"}));
    // The description's own list may be wrong; the patterns count.
    EXPECT_EQ(NameFiltersOf(QStringLiteral("html file (*.html;* htm)|*.html;*.htm|text file (*.txt)|*.txt")),
              (QStringList{"html file (*.html *.htm)", "text file (*.txt)"}));
    // A space after the semicolon in the description does not carry over, since the patterns alone
    // fill the parenthesis.
    EXPECT_EQ(NameFiltersOf(QStringLiteral("HTML file (*.htm; *.html)|*.htm;*.html")),
              QStringList{"HTML file (*.htm *.html)"});
}

// A file named with markup shows its name as written in every kind of box.
TEST(QtUserInterfaceTest, BoxesShowNamesAsPlainText) {
    // A name holding tags, which as rich text would render as a coloured heading instead of the
    // characters typed.
    const QString name = QStringLiteral("<h1><font color=red>PWNED.pas");
    const struct {
        const char* box;
        std::function<void(QtUserInterface&)> show;
    } boxes[] = {
        {"message box",
         [&](QtUserInterface& ui) {
             ui.ShowMessage(nullptr,
                            {QStringLiteral("Confirm"), QStringLiteral("Save converted version of %1?").arg(name),
                             MessageIcon::Question, MessageButtons::YesNoCancel});
         }},
        {"error box",
         [&](QtUserInterface& ui) { ui.ShowError(nullptr, "Veltrano", "Cannot open file " + name + "."); }},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        Qt::TextFormat format = Qt::RichText;
        QString text;
        // The box is modal, so the show call blocks; the zero-delay timer runs inside its event
        // loop, reads the open box and rejects it so the call can return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            format = box->textFormat();
            text = box->text();
            box->reject();
        });
        QtUserInterface ui;

        b.show(ui);

        // format starts as RichText, so this check also fails if the timer never found a box.
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_TRUE(text.contains(name)) << text.toStdString();
    }
}

// The question whether to save as UTF-8: Yes or Cancel, Escape cancelling.
TEST(QtUserInterfaceTest, AYesCancelBoxHasThoseTwoButtonsAndEscapeCancels) {
    QMessageBox::StandardButtons buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        buttons = box->standardButtons();
        box->reject();
    });
    QtUserInterface ui;

    // Rejecting the box, as Escape does, has to come back as Cancel.
    const Answer answer = ui.ShowMessage(nullptr, {QStringLiteral("Veltrano 1.1"), QStringLiteral("Save it as UTF-8?"),
                                                   MessageIcon::Warning, MessageButtons::YesCancel});

    // Only the two buttons asked for appear, with no No among them.
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::Cancel);
    EXPECT_EQ(answer, Answer::Cancel);
}

// A question whose answers are actions names them on its buttons; one whose
// Yes cannot be undone has No as its default.
TEST(QtUserInterfaceTest, ButtonsTakeTheCaptionsAndTheDefaultAsked) {
    QStringList captions;
    QString defaultCaption;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Each standard button is looked up by role, so the captions are read for Yes, No and
        // Cancel in that order whatever their place in the box.
        for (const QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            captions << box->button(button)->text();
        defaultCaption = box->defaultButton()->text();
        box->reject();
    });
    QtUserInterface ui;
    MessageRequest question{QStringLiteral("Veltrano"), QStringLiteral("Recover them?"), MessageIcon::Question,
                            MessageButtons::YesNoCancel};
    question.yesText = QStringLiteral("Recover");
    question.noText = QStringLiteral("Discard");
    question.cancelText = QStringLiteral("Later");
    // No is made the default button; it shows here by its caption, "Discard".
    question.noIsDefault = true;

    // Rejecting still answers Cancel when the buttons carry captions of their own and No is the
    // default.
    EXPECT_EQ(ui.ShowMessage(nullptr, question), Answer::Cancel);

    EXPECT_EQ(captions, (QStringList{"Recover", "Discard", "Later"}));
    EXPECT_EQ(defaultCaption, QStringLiteral("Discard"));
}

}  // namespace
}  // namespace veltrano
