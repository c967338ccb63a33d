// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The find dialog driven the way its user drives it, and what the editor
// shows of a search.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/source_editor.h"
#include "app/find_dialog.h"
#include "main_form_fixture.h"

namespace veltrano {

// What the editor has selected: where it starts and what it holds.
struct Selection {
    int start;
    QString text;
    bool operator==(const Selection&) const = default;
};

inline void PrintTo(const Selection& selection, std::ostream* out) {
    *out << selection.start << " \"" << selection.text.toStdString() << '"';
}

class ShellTest : public MainFormTest {
protected:
    static Selection Selected(const TMainForm& form) {
        // In characters, as the texts the tests search are written.
        const std::string_view text = EditorOf(form)->TextView();
        return {int(QString::fromUtf8(text.data(), qsizetype(EditorOf(form)->SelectionStart())).size()),
                SelectedText(form)};
    }

    template <class Control>
    static Control* DialogControl(const TMainForm& form, const QString& text) {
        for (Control* control : FindDialogOf(form)->findChildren<Control*>()) {
            if (control->text() == text)
                return control;
        }
        ADD_FAILURE() << "no control " << text.toStdString();
        return nullptr;
    }

    // Types sought into the open dialog and sets its options as the user
    // would, in the dialog's own controls.
    static void Enter(const TMainForm& form, const QString& sought, TFindDialog::TFindOptions options) {
        FindDialogOf(form)->findChild<QLineEdit*>()->setText(sought);
        DialogControl<QRadioButton>(form, options & TFindDialog::frDown ? "&Down" : "&Up")->setChecked(true);
        DialogControl<QCheckBox>(form, "Match &case")->setChecked(options & TFindDialog::frMatchCase);
        DialogControl<QCheckBox>(form, "Match &whole word only")->setChecked(options & TFindDialog::frWholeWord);
    }

    static void PressFindNext(const TMainForm& form) {
        QTest::mouseClick(DialogControl<QPushButton>(form, "&Find Next"), Qt::LeftButton);
    }

    // The find command, then sought with options, then the dialog's Find Next.
    static void FirstSearch(TMainForm& form, const QString& sought, TFindDialog::TFindOptions options) {
        Action(form, "ActionFind")->trigger();
        Enter(form, sought, options);
        PressFindNext(form);
    }

    // Lets the queued close requests of the dialog take effect.
    static void ProcessEvents() { QApplication::processEvents(); }

    static bool DialogShown(const TMainForm& form) { return FindDialogOf(form) && FindDialogOf(form)->isVisible(); }

    // Answers the next not-found box.
    void ExpectNotFound() { ui.answers.push_back(Answer::Ok); }
};

}  // namespace veltrano
