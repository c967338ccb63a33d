// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Edit > Mark Lines…: the lines to mark whole, by the numbers the margin
// shows them with ("3-5,12"), as veltrano-convert's --mark-lines takes them.
#include <QDialog>
#include <vector>

#include "convert/line_ranges.h"

class QDialogButtonBox;
class QLineEdit;

namespace veltrano {

class MarkLinesDialog : public QDialog {
    Q_OBJECT
public:
    explicit MarkLinesDialog(QWidget* parent);

    // What was typed; empty while it is not a list of lines (OK is then
    // disabled).
    std::vector<LineNumberRange> ranges() const;

private:
    void updateOk();

    QLineEdit* lines_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace veltrano
