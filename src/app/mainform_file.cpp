// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu: New, Open, Save, Save As, Print, Exit and the recent files;
// and files dropped on the window.
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <memory>
#include <utility>
#include <vector>

#include "app/mainform.h"
#include "app/source_editor.h"
#include "app/source_highlighter.h"
#include "support/mru.h"

namespace veltrano {
namespace {

// While it lives, the editor shows the colours of paper; the screen's come back.
class PaperColours {
public:
    explicit PaperColours(SourceHighlighter& highlighter) : FHighlighter(highlighter) {
        FHighlighter.setPaperColours(true);
    }
    ~PaperColours() { FHighlighter.setPaperColours(false); }
    PaperColours(const PaperColours&) = delete;
    PaperColours& operator=(const PaperColours&) = delete;

private:
    SourceHighlighter& FHighlighter;
};

// The Pascal files the Open and the source's Save As dialogs list first.
//: A file dialog's filter: "Description (patterns)|patterns", pieces joined by |; only the descriptions are translated.
const char* const kPascalFilter = QT_TRANSLATE_NOOP(
    "veltrano::TMainForm", "Pascal files (*.pas;*.pp;*.dpr;*.lpr;*.inc)|*.pas;*.pp;*.dpr;*.lpr;*.inc");

}  // namespace

FileDialogRequest TMainForm::DesignedOpenDialog() {
    FileDialogRequest dialog;
    dialog.filter = tr(kPascalFilter) + tr("|HTML file (*.htm;*.html)|*.htm;*.html|Any file (*.*)|*.*");
    dialog.defaultExtension = QStringLiteral("pas");
    return dialog;
}

FileDialogRequest TMainForm::DesignedSourceSaveDialog() {
    FileDialogRequest dialog;
    dialog.filter = tr(kPascalFilter) + tr("|Text file (*.txt)|*.txt|Any file (*.*)|*.*");
    dialog.defaultExtension = QStringLiteral("pas");
    return dialog;
}

FileDialogRequest TMainForm::DesignedSaveDialog() {
    FileDialogRequest dialog;
    dialog.filter = tr("html file (*.html;* htm)|*.html;*.htm|text file (*.txt)|*.txt");
    dialog.defaultExtension = QStringLiteral("htm");
    return dialog;
}

void TMainForm::ActionFileNewExecute() { ResetDocument(); }

void TMainForm::ActionFileOpenExecute() {
    // The document stays until a file is chosen: Cancel changes nothing.
    OpenDialog.initialDir = FDocument->initialDir();
    const std::optional<FileChoice> choice = FUserInterface.ChooseOpenFile(this, OpenDialog);
    if (!choice)
        return;
    OpenDialog.filterIndex = choice->filterIndex;
    if (!ResetDocument())
        return;
    LoadFile(QDir::toNativeSeparators(choice->path));
}

void TMainForm::ActionFileSaveExecute() {
    if (!FDocument->isConverted()) {
        if (SaveSource())
            FDocument->writeSnapshot();
        return;
    }
    QString target = FDocument->htmlFileName();
    if (target.isEmpty() || FDocument->isSourceFile(target)) {
        const std::optional<QString> chosen = ChoosePageFile();
        if (!chosen)
            return;
        target = *chosen;
    }
    FDocument->writeLines(target);
    // The preview page shows what was saved.
    FDocument->writeLines(FDocument->codeHtmPath());
    FDocument->setHtmlFileName(target);
    Editor->setModified(false);
}

void TMainForm::ActionFileSaveAsExecute() {
    if (!FDocument->isConverted()) {
        SaveSourceAs();
        return;
    }
    SaveDialog.initialDir = FDocument->initialDir();
    SaveDialog.filter = tr("HTML file (*.htm; *.html)|*.htm;*.html|Text file (*.txt)|*.txt");
    const std::optional<QString> target = ChoosePageFile();
    if (!target)
        return;
    FDocument->writeLines(*target);
    FDocument->setHtmlFileName(*target);
    Editor->setModified(false);
}

void TMainForm::ActionFilePrintExecute() {
    QString pdfPath;
    if (!FUserInterface.HasPrinter()) {
        const MessageRequest question{AppCaption, tr("There is no printer set up.\nPrint to a PDF file instead?"),
                                      MessageIcon::Question, MessageButtons::YesNo, false};
        if (FUserInterface.ShowMessage(this, question) != Answer::Yes)
            return;
        FileDialogRequest dialog;
        dialog.filter = tr("PDF file (*.pdf)|*.pdf");
        dialog.defaultExtension = QStringLiteral("pdf");
        dialog.initialDir = FDocument->initialDir();
        dialog.proposedName = ProposedFileName();
        const std::optional<FileChoice> choice = FUserInterface.ChooseSaveFile(this, dialog);
        if (!choice)
            return;
        pdfPath = QDir::toNativeSeparators(choice->path);
    }
    // Paper is white whatever the screen's theme: the text on it is black
    // (or the converted page's blue), comments navy, marks red.
    const PaperColours paper(*EditorHighlighter);
    EditorHighlighter->finish();
    FUserInterface.Print(*Editor, FDocument->fileName(), pdfPath);
}

void TMainForm::ActionFileExitExecute() { close(); }

void TMainForm::OpenRecentFile() {
    const QString name = FMru->FileName();
    if (FileExists(name)) {
        if (!ResetDocument())
            return;
        const Document::ReadFile file = FDocument->readLinesFrom(name, std::nullopt);
        FMru->AddFile(name);
        ShowLines(file, name);
        ReportTextEndingAtNul(name, file.nulLine);
        return;
    }
    // A file that is gone throws nothing away: the Open dialog asks first.
    FUserInterface.ShowMessage(
        this, {tr("Error"), tr("File \"%1\" not found.").arg(name), MessageIcon::Warning, MessageButtons::Ok});
    // The Open dialog starts where the file was.
    FDocument->setInitialDir(FolderOf(name));
    ActionFileOpenExecute();
}

bool TMainForm::AcceptFileDrag(QDropEvent* event) {
    if (FDocument->isConverting() || FirstLocalFile(event->mimeData()).isEmpty()) {
        event->ignore();
        return false;
    }
    event->acceptProposedAction();
    return true;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) { AcceptFileDrag(event); }

void TMainForm::dropEvent(QDropEvent* event) {
    if (!AcceptFileDrag(event))
        return;
    // Opened once the drag is over, so that the save question does not keep
    // the program the file came from waiting.
    QMetaObject::invokeMethod(
        this, [this, fileName = FirstLocalFile(event->mimeData())] { RunCommand([&] { WMDropFiles(fileName); }); },
        Qt::QueuedConnection);
}

void TMainForm::WMDropFiles(const QString& fileName) {
    if (FDocument->isConverting() || !ResetDocument())
        return;
    // A folder, or a name that is gone, loads nothing; anything else that is
    // no regular file is reported as a file that cannot be opened.
    const QFileInfo dropped(fileName);
    if (dropped.exists() && !dropped.isDir())
        LoadFile(fileName);
    activateWindow();
    raise();
}

}  // namespace veltrano
