// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions in the window as its user gives them, with a way to act in the
// middle of a run as a user would while it works.
#include <QApplication>
#include <QProgressBar>
#include <QStatusBar>
#include <QStringList>
#include <functional>
#include <memory>

#include "documents_fixture.h"
#include "support/progress_form.h"

namespace veltrano {

using ConvertTest = DocumentsTest;

// The status bar's texts as they are shown, one after another.
class StatusBarRecord {
public:
    explicit StatusBarRecord(QStatusBar& bar) {
        QObject::connect(&bar, &QStatusBar::messageChanged, &FContext, [this](const QString& text) { texts << text; });
    }
    QStringList texts;

private:
    QObject FContext;
};

}  // namespace veltrano
