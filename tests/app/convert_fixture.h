// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions in the window as its user gives them, with a way to act in the
// middle of a run as a user would while it works.
#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

#include "documents_fixture.h"
#include "support/progress_form.h"

namespace veltrano {

class ConvertTest : public DocumentsTest {
protected:
    // Whether the window takes a file dragged onto it.
    static bool TakesDroppedFile(TMainForm& form, const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        return enter.isAccepted();
    }
};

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
