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

#include "convert/document_text.h"
#include "documents_fixture.h"
#include "support/progress_form.h"

namespace veltrano {

class ConvertTest : public DocumentsTest {
protected:
    // A window holding text as if typed in: not converted, its commands enabled.
    std::unique_ptr<TMainForm> StartWith(const QString& text) {
        auto form = Start();
        form->Editor->setPlainText(text);
        return form;
    }

    // count lines of Pascal, each one different.
    static QString PascalLines(int count) {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("  x%1 := Foo(%1); { step }").arg(i);
        return lines.join(u'\n');
    }

    static void Convert(TMainForm& form) { form.ActionEditConvertToHtml->trigger(); }

    // Runs action once, when a run that shows the progress window is about
    // to convert the line at index.
    static void AtLine(TMainForm& form, int index, std::function<void()> action) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(form.ProgressForm->ProgressBar1, &QProgressBar::valueChanged,
                                       [connection, index, action](int value) {
                                           if (value != index + 1)
                                               return;
                                           const std::function<void()> run = action;
                                           QObject::disconnect(*connection);
                                           run();
                                       });
    }

    // What Save would write of the editor's text: every line followed by CR LF.
    static QByteArray EditorFileText(TMainForm& form) {
        form.LinesFromEditor();
        return QByteArray::fromStdString(JoinLines(form.FLines));
    }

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
        QObject::connect(&bar, &QStatusBar::messageChanged, &FContext,
                         [this](const QString& text) { texts << text; });
    }
    QStringList texts;

private:
    QObject FContext;
};

}  // namespace veltrano
