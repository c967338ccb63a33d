// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace veltrano {

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("FindDialog");
    setWindowTitle(tr("Find"));
    setModal(false);
    createControls();
}

void TFindDialog::createControls() {
    auto* findLabel = new QLabel(tr("Fi&nd what:"));
    FindEdit = new QLineEdit;
    FindEdit->setMaxLength(255);
    findLabel->setBuddy(FindEdit);

    WholeWordCheck = new QCheckBox(tr("Match &whole word only"));
    MatchCaseCheck = new QCheckBox(tr("Match &case"));

    auto* direction = new QGroupBox(tr("Direction"));
    UpRadio = new QRadioButton(tr("&Up"));
    DownRadio = new QRadioButton(tr("&Down"));
    DownRadio->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(UpRadio);
    directionLayout->addWidget(DownRadio);

    FindNextButton = new QPushButton(tr("&Find Next"));
    FindNextButton->setDefault(true);
    FindNextButton->setEnabled(false);
    CancelButton = new QPushButton(tr("Cancel"));

    auto* optionBoxes = new QVBoxLayout;
    optionBoxes->addWidget(WholeWordCheck);
    optionBoxes->addWidget(MatchCaseCheck);
    optionBoxes->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(findLabel, 0, 0);
    layout->addWidget(FindEdit, 0, 1, 1, 2);
    layout->addWidget(FindNextButton, 0, 3);
    layout->addLayout(optionBoxes, 1, 0, 1, 2);
    layout->addWidget(direction, 1, 2);
    layout->addWidget(CancelButton, 1, 3, Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(FindEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { FindNextButton->setEnabled(!text.isEmpty()); });
    connect(FindNextButton, &QPushButton::clicked, this, [this] { emit OnFind(findText(), options()); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The place of the dialog's inside, without the window manager's frame: read
// and set alike, so that a place stored and restored stays where it was. A
// window moved before it is shown is placed by its inside, and read back
// by its frame, a title bar higher.
QPoint TFindDialog::position() const { return geometry().topLeft(); }

void TFindDialog::setPosition(QPoint topLeft) { setGeometry(QRect(topLeft, geometry().size())); }

TFindDialog::TFindOptions TFindDialog::options() const {
    TFindOptions result;
    result.setFlag(frDown, DownRadio->isChecked());
    result.setFlag(frWholeWord, WholeWordCheck->isChecked());
    result.setFlag(frMatchCase, MatchCaseCheck->isChecked());
    return result;
}

void TFindDialog::setOptions(TFindOptions options) {
    (options & frDown ? DownRadio : UpRadio)->setChecked(true);
    WholeWordCheck->setChecked(options & frWholeWord);
    MatchCaseCheck->setChecked(options & frMatchCase);
}

QString TFindDialog::findText() const { return FindEdit->text(); }

void TFindDialog::setFindText(const QString& text) { FindEdit->setText(text); }

void TFindDialog::execute() {
    show();
    raise();
    activateWindow();
    // As every find dialog: the text to find is ready to be typed over.
    FindEdit->setFocus();
    FindEdit->selectAll();
}

void TFindDialog::closeDialog() { QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection); }

// Every way of closing ends up hiding the dialog; a window manager hiding it
// along with a minimized main window is not a close.
void TFindDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        emit OnClose();
}

}  // namespace veltrano
