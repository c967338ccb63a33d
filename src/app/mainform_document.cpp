// SPDX-License-Identifier: GPL-3.0-or-later
// The document in the window: its reset, the save question before changed
// source or converted text is lost, and loading a file.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <optional>

#include "app/mainform.h"
#include "app/source_editor.h"
#include "support/event_sound.h"
#include "support/mru.h"
#include "app/wait_cursor.h"
#include "files/file_error.h"
#include "files/safe_file.h"

namespace veltrano {
namespace {

QString FileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

// While a large file loads: the wait cursor, and a status text naming the
// file; the status bar's text from before comes back afterwards.
class BusyLoading {
public:
    BusyLoading(QStatusBar* statusBar, const QString& fileName, bool large) : FStatusBar(large ? statusBar : nullptr) {
        if (!FStatusBar)
            return;
        FPrevious = FStatusBar->currentMessage();
        FWait.emplace(true);
        FStatusBar->showMessage(TMainForm::tr("Loading %1...").arg(FileNameOf(fileName)));
        // Painted now: the load holds the event loop until it ends.
        FStatusBar->repaint();
    }
    ~BusyLoading() {
        if (!FStatusBar)
            return;
        FWait.reset();
        FStatusBar->showMessage(FPrevious);
    }
    BusyLoading(const BusyLoading&) = delete;
    BusyLoading& operator=(const BusyLoading&) = delete;

private:
    QStatusBar* FStatusBar;
    QString FPrevious;
    std::optional<WaitCursor> FWait;
};

}  // namespace

QString TMainForm::shownFileName() const {
    // A new document's name is a word, said in the user's language.
    return FDocument->hasSourceFile() ? FileNameOf(FDocument->fileName()) : tr("Untitled");
}

Answer TMainForm::AskYesNoCancel(const QString& text) {
    PlayInformationSound();
    return FUserInterface.ShowMessage(this, {tr("Confirm"), text, MessageIcon::Question, MessageButtons::YesNoCancel});
}

Answer TMainForm::QuerySaveChanges() {
    if (Editor->IsEmpty() || !Editor->isModified())
        return Answer::No;
    if (!FDocument->isConverted()) {
        const Answer answer = AskYesNoCancel(tr("Save changes to %1?").arg(shownFileName()));
        if (answer == Answer::Yes && !SaveSource())
            return Answer::Cancel;
        return answer;
    }
    if (FileExists(FDocument->htmlFileName())) {
        const Answer answer = AskYesNoCancel(tr("Save changes to %1?").arg(FileNameOf(FDocument->htmlFileName())));
        if (answer == Answer::Yes)
            FDocument->writeLines(FDocument->htmlFileName());
        return answer;
    }
    const Answer answer = AskYesNoCancel(tr("Save converted version of %1?").arg(shownFileName()));
    if (answer != Answer::Yes)
        return answer;
    const std::optional<QString> target = ChoosePageFile();
    if (!target)
        return Answer::Cancel;
    FDocument->writeLines(*target);
    return Answer::Yes;
}

bool TMainForm::ResetDocument() {
    if (QuerySaveChanges() == Answer::Cancel)
        return false;
    FDocument->clear();
    ActionFileSave->setStatusTip(tr("Save the source text to its file"));
    // Emptying the editor raises its change event, which resets once more; an
    // editor that is empty already is left alone, so that this ends there.
    if (!Editor->IsEmpty())
        Editor->SetUtf8Text({});
    Editor->setPalette(QPalette());
    Editor->setModified(false);
    updateActionStates();
    ShowCaption();
    WatchDocumentFile(std::nullopt);
    QApplication::processEvents();
    return true;
}

void TMainForm::ShowLines(const Document::ReadFile& file, const QString& fileName) {
    // A finished run's "Done." is not news about the document loaded.
    StatusBar1->clearMessage();
    FDocument->setFileName(fileName);
    FDocument->addSourceFile(fileName);
    FDocument->setShownUpToLine(file.nulLine);
    // An empty file leaves the (reset) editor alone: emptying it again would
    // reset the document it is being loaded as.
    std::string_view text = file.lines.Text();
    // A last line without a line break shows as the last line, with no
    // empty line after it: the caret goes to its end, typing extends it. (A
    // text cut at a NUL ends where the NUL is, not at a last line.)
    if (!FDocument->sourceFormat().finalLineBreak && file.nulLine == 0 && !text.empty())
        text.remove_suffix(1);
    if (!text.empty() || !Editor->IsEmpty()) {
        const BusyLoading busy(StatusBar1, fileName, IsLargeText(text.size()));
        FDocument->setEditorText(text);
    }
    // The text is as its file holds it: nothing to save yet.
    Editor->setModified(false);
    ShowCaption();
    WatchDocumentFile(FileWatch::StampOf(fileName));
}

void TMainForm::LoadFile(const QString& fileName, const std::optional<SourceEncoding>& encoding) {
    FDocument->setInitialDir(FolderOf(fileName));
    FMru->AddFile(fileName);
    const Document::ReadFile file = FDocument->readLinesFrom(fileName, encoding);
    ShowLines(file, fileName);
    ReportTextEndingAtNul(fileName, file.nulLine);
    ReportInvalidBytes(fileName, file.invalidLines);
    // A save that was killed half-way kept the file's old content beside it.
    const std::string path = QFile::encodeName(fileName).toStdString();
    for (const std::string& copy : LeftoverOldContent(path))
        FUserInterface.ShowError(this, AppTitle, QString::fromStdString(LeftoverCopyText(path, copy) + "."));
}

void TMainForm::ReportTextEndingAtNul(const QString& fileName, std::size_t nulLine) {
    // A text ends at its first NUL; say so rather than show less in silence.
    if (nulLine != 0)
        FUserInterface.ShowError(this, AppTitle,
                                 tr("%1 holds a NUL character on line %2: the file is shown up to line %2.")
                                     .arg(QDir::toNativeSeparators(fileName))
                                     .arg(MarginLine(nulLine)));
}

bool TMainForm::FileExists(const QString& path) {
    const QFileInfo file(path);
    return !path.isEmpty() && file.exists() && !file.isDir();
}

QString TMainForm::FolderOf(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).path()); }

QString TMainForm::ProposedFileName() const {
    const QString name = FileNameOf(FDocument->fileName());
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? QString() : name.left(dot);
}

}  // namespace veltrano
