// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mark_lines_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace veltrano {

// updateOk runs once at the end, so OK starts disabled while the field is empty.
MarkLinesDialog::MarkLinesDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MarkLinesDialog"));
    setWindowTitle(tr("Mark Lines"));
    auto* label = new QLabel(tr("&Lines to show red, as 3-5,12:"), this);
    lines_ = new QLineEdit(this);
    lines_->setObjectName(QStringLiteral("MarkLinesEdit"));
    label->setBuddy(lines_);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lines_);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK is re-checked on every edit of the text.
    connect(lines_, &QLineEdit::textChanged, this, &MarkLinesDialog::updateOk);
    updateOk();
}

std::vector<LineNumberRange> MarkLinesDialog::ranges() const {
    // A text that does not parse yields nullopt, which becomes an empty list, so callers never see
    // a partial result.
    return ParseLineRanges(lines_->text().toStdString()).value_or(std::vector<LineNumberRange>{});
}

// OK is enabled only while the text parses to at least one range.
void MarkLinesDialog::updateOk() { buttons_->button(QDialogButtonBox::Ok)->setEnabled(!ranges().empty()); }

}  // namespace veltrano
