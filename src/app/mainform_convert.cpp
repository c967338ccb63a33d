// SPDX-License-Identifier: GPL-3.0-or-later
// Convert to HTML: the core makes the page of the editor's lines and red
// runs; the window shows the run's
// progress in the status bar or the progress window, lets the user abort it,
// and puts the page into the preview file and the editor.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <QProgressBar>
#include <QStatusBar>
#include <cmath>
#include <stdexcept>

#include "app/mainform.h"
#include "app/red_runs.h"
#include "app/source_editor.h"
#include "convert/document_text.h"
#include "convert/html_document.h"
#include "convert/page_builder.h"
#include "support/progress_form.h"
#include "support/whole_file.h"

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
// The progress bar moves a line at a time in a document of up to this many
// lines; in a longer one, by as many lines as make this share of it. Every
// move has the bar look its style up again, some microseconds, and the bar
// has a few hundred pixels to show the moves on.
constexpr std::size_t kBarMoves = 10000;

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
    FViewBeforeConversion = Editor->CurrentView();
    // The snapshot of the unconverted text, written beside the run; when it
    // cannot be written, the error ends the run with the source in the
    // editor. The source's file is left alone: converting is not saving.
    FDocument->startSnapshot();
    FDocument->setSourceModified(Editor->isModified());
    // The run's own text and marks: whatever other commands do while the run
    // lets them, it cannot run short of lines. The lines are views of one
    // copy of the text, not a string each. The page marks what the editor
    // shows red, where it shows it; the document's marks only go with the
    // snapshot.
    QByteArray text = FDocument->editorText();
    std::vector<std::string_view> lines;
    lines.reserve(Editor->LineCount());
    ForEachLine(std::string_view(text.constData(), std::size_t(text.size())),
                [&lines](std::string_view line) { lines.push_back(line); });
    const MarkRanges marks = RedRuns(std::string_view(text.constData(), std::size_t(text.size())), Editor->Marks());
    if (FFind.FFindDlgOpen)
        CloseFindDialog();
    // Dropped files are refused from here on. Set before other handlers first
    // get to run, so that a command that resets the document or converts it
    // meanwhile ends this run wherever it finds that.
    FDocument->setState(Document::State::Converting);
    QApplication::processEvents();
    if (!FDocument->isConverting()) {
        AbortConversion();
        return;
    }

    if (lines.size() > kStatusBarLines) {
        ProgressForm->show();
        ProgressForm->ProgressBar1->setMaximum(static_cast<int>(lines.size()));
    }
    const PageOptions options = ChosenPageOptions();
    FDocument->setConvertedOptions(options);
    // Every run starts with no comment open: a page does not depend on the
    // document converted before it.
    CommentState comment;
    std::string page;
    // Room for the markup the text is likely to grow into, so that the page
    // is not copied as it grows; what is not written to takes no memory.
    page.reserve(2 * std::size_t(text.size()) + 16 * lines.size() + 4096);
    if (!BuildPage(lines, ExtractFileName(FDocument->fileName().toStdString()), options, marks, comment, page,
                   ConversionProgress())) {
        AbortConversion();
        return;
    }
    std::vector<std::string_view>().swap(lines);
    text = QByteArray();
    // Undo needs the snapshot whole before the page replaces the text; the
    // window answers while it waits (not the user: the run is not over).
    while (!FDocument->snapshotWritten(20))
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        FDocument->finishSnapshot();
    } catch (...) {
        AbortConversion();
        throw;
    }
    page += PageLineBreak(options);
    FileError error;
    if (!WriteWholeFile(FDocument->codeHtmPath(), QByteArray::fromRawData(page.data(), qsizetype(page.size())),
                        &error)) {
        // The editor keeps the source text.
        AbortConversion();
        throw std::runtime_error(MessageBoxText(error));
    }
    // The window answers once more before the page goes into the editor
    // (not the user: the run is not over).
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ShowConvertedPage(page);
}

PageProgress TMainForm::ConversionProgress() {
    struct Shown {
        QElapsedTimer sinceEvents;
        // The texts on show change with the percentage only.
        int windowPercent = -1;
        int statusPercent = -1;
        QString windowText;
    };
    auto shown = std::make_shared<Shown>();
    shown->sinceEvents.start();
    const QString fileName = shownFileName();
    return [this, shown, fileName](std::size_t done, std::size_t total) {
        if (done == 0 || shown->sinceEvents.elapsed() >= kEventInterval) {
            QApplication::processEvents();
            shown->sinceEvents.restart();
        }
        if (!FDocument->isConverting())
            return false;
        // The window can come and go during the run (the main window
        // minimized and restored); the run follows it.
        if (ProgressForm->isVisible()) {
            if (ProgressForm->AbortRequested())
                return false;
            const int percent = Percent(done, total - 1);
            const bool percentChanged = percent != shown->windowPercent;
            if (percentChanged) {
                shown->windowPercent = percent;
                shown->windowText = tr("Busy converting %1 to HTML.\r\n%2% completed...").arg(fileName).arg(percent);
            }
            // A window shown during the run (the main window restored) has a
            // bar of its own length yet.
            if (ProgressForm->ProgressBar1->maximum() != static_cast<int>(total))
                ProgressForm->ProgressBar1->setMaximum(static_cast<int>(total));
            const std::size_t position = done + 1;
            const std::size_t linesPerMove = (total + kBarMoves - 1) / kBarMoves;
            if (percentChanged || position % linesPerMove == 0 || position == total)
                ProgressForm->setProgress(static_cast<int>(position), shown->windowText);
        } else {
            const int percent = Percent(done, total);
            if (percent != shown->statusPercent) {
                shown->statusPercent = percent;
                StatusBar1->showMessage(tr("Busy formatting... %1% completed").arg(percent));
            }
        }
        return true;
    };
}

void TMainForm::ShowConvertedPage(const std::string& page) {
    ActionFileSave->setStatusTip(tr("Save current text"));
    StatusBar1->showMessage(tr("Done."));
    FDocument->setState(Document::State::Converted);

    // One colour for the whole page, without formatting its characters. The
    // page goes in through a cursor of its own, so no red of a mark at the
    // caret spreads over it.
    QPalette palette = Editor->palette();
    palette.setColor(QPalette::Text, kConvertedTextColour);
    Editor->setPalette(palette);
    // The editor takes CR LF as one line break, as the page's lines were
    // split. The actions of a converted page and the end of the colouring are
    // set once the source is gone: taking the colours off a large source
    // first would walk every one of its lines for nothing.
    FDocument->setEditorText(page, [this] {
        updateActionStates();
        // Off before the page comes in: no time goes to colouring its markup.
        ApplySourceColouring();
    });
    Editor->viewport()->repaint();
    Editor->setModified(true);
    ProgressForm->hide();
    repaint();
    FHiddenArmed = false;
    QApplication::processEvents();
}

void TMainForm::AbortConversion() {
    ProgressForm->hide();
    if (FDocument->isConverting()) {
        FDocument->setState(Document::State::Source);
        updateActionStates();
    }
    show();
    raise();
    activateWindow();
}

}  // namespace veltrano
