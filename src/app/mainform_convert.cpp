// The conversion run: the whole document into the HTML page, with progress in
// the progress window or the status bar, and its abort.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCharFormat>
#include <cmath>

#include "app/mainform.h"
#include "app/source_editor.h"
#include "convert/document_text.h"
#include "convert/highlighter.h"
#include "convert/html_document.h"
#include "convert/markers.h"
#include "support/progress_form.h"

namespace veltrano {
namespace {

// Longer documents show the progress window, shorter ones report in the
// status bar.
constexpr std::size_t kStatusBarLines = 250;
// How often, in milliseconds, a run lets other handlers run: often enough
// that the window answers at once, seldom enough that lines are not paid
// for one by one.
constexpr qint64 kEventInterval = 10;
const QColor kConvertedTextColour(0, 0, 0xD7);

// done / total × 100 rounded to a whole number, a value lying exactly halfway
// going to the even neighbour (the default rounding mode). A single line is
// all of its document.
int Percent(std::size_t done, std::size_t total) {
    if (total == 0)
        return 100;
    return static_cast<int>(std::nearbyint(static_cast<double>(done) / static_cast<double>(total) * 100.0));
}

}  // namespace

void TMainForm::ActionEditConvertToHtmlExecute() {
    LinesFromEditor();
    // Save writes the snapshot of the unconverted text; when it cannot, its
    // error ends the run before anything else changes.
    ActionFileSaveExecute();
    if (FFind.FFindDlgOpen)
        CloseFindDialog();
    // Dropped files are refused from here on. Set before other handlers first
    // get to run, so that a command that resets the document or converts it
    // meanwhile ends this run wherever it finds that.
    FDocument.FConverting = true;
    QApplication::processEvents();
    if (!FDocument.FConverting) {
        AbortConversion();
        return;
    }

    // The run's own lines: whatever other commands do to FLines while the run
    // lets them, it cannot run short of lines.
    const std::vector<std::string> lines = SplitLines(InsertMarkers(JoinLines(FDocument.FLines), FDocument.FMarks));
    if (lines.size() > kStatusBarLines) {
        ProgressForm->show();
        ProgressForm->ProgressBar1->setMaximum(static_cast<int>(lines.size()));
    }
    std::string body;
    if (!ConvertLines(lines, body)) {
        AbortConversion();
        return;
    }

    FDocument.FLines = SplitLines(BuildHtmlDocument(ExtractFileName(FDocument.FFileName.toStdString()), body));
    try {
        WriteLines(FWorking.FCodeHtmPath);
    } catch (...) {
        // The editor keeps the source text; the error box follows.
        AbortConversion();
        throw;
    }
    ActionFileSave->setStatusTip(QStringLiteral("Save current text"));
    StatusBar1->showMessage(QStringLiteral("Done."));
    FDocument.FConverting = false;
    FDocument.FConverted = true;
    updateActionStates();

    // One colour for the whole page, without formatting its characters; and
    // no red of a mark at the caret to spread over the page as it comes in.
    QPalette palette = Editor->palette();
    palette.setColor(QPalette::Text, kConvertedTextColour);
    Editor->setPalette(palette);
    Editor->setTextCursor(QTextCursor(Editor->document()));
    Editor->setCurrentCharFormat(QTextCharFormat());
    EditorFromLines();
    Editor->verticalScrollBar()->setValue(0);
    Editor->viewport()->repaint();
    Editor->document()->setModified(true);
    ProgressForm->hide();
    repaint();
    FHiddenArmed = false;
    QApplication::processEvents();
}

bool TMainForm::ConvertLines(const std::vector<std::string>& lines, std::string& body) {
    const QString fileName = QString::fromStdString(ExtractFileName(FDocument.FFileName.toStdString()));
    const bool numbering = ActionOptionsLineNumbering->isChecked();
    const std::size_t n = lines.size();
    LineHighlighter highlighter;
    // Every run starts with no comment open: a page does not depend on the
    // document converted before it.
    CommentState comment;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    // The texts on show change with the percentage only.
    int windowPercent = -1;
    int statusPercent = -1;
    QString windowText;

    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0 || sinceEvents.elapsed() >= kEventInterval) {
            QApplication::processEvents();
            sinceEvents.restart();
        }
        if (!FDocument.FConverting)
            return false;
        // The window can come and go during the run (the main window
        // minimized and restored); the run follows it.
        if (ProgressForm->isVisible()) {
            if (ProgressForm->AbortRequested())
                return false;
            const int percent = Percent(i, n - 1);
            if (percent != windowPercent) {
                windowPercent = percent;
                windowText = QStringLiteral("Busy converting %1 to HTML.\r\n%2% completed...").arg(fileName).arg(percent);
            }
            ProgressForm->setProgress(static_cast<int>(i + 1), windowText);
        } else {
            const int percent = Percent(i, n);
            if (percent != statusPercent) {
                statusPercent = percent;
                StatusBar1->showMessage(QStringLiteral("Busy formatting... %1% completed").arg(percent));
            }
        }
        highlighter.AppendMarkup(lines[i], static_cast<std::int32_t>(i), numbering, comment, body);
        body += "\r\n";
    }
    return true;
}

void TMainForm::AbortConversion() {
    ProgressForm->hide();
    if (FDocument.FConverting) {
        FDocument.FConverting = false;
        FDocument.FConverted = false;
        updateActionStates();
    }
    show();
    raise();
    activateWindow();
}

}  // namespace veltrano
