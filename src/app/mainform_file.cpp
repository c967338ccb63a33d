// The file commands: Open, Save, Save As, Print, and files dropped on the window.
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <utility>
#include <vector>

#include "app/source_editor.h"
#include "app/mainform.h"

namespace veltrano {
namespace {

// The first local file a drag brings; empty when it brings none.
QString FirstLocalFile(const QMimeData* data) {
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return QDir::toNativeSeparators(url.toLocalFile());
    }
    return QString();
}

// Gives colour to every character of document that has no colour of its own.
void ColourUncolouredText(QTextDocument& document, const QColor& colour) {
    QTextCharFormat coloured;
    coloured.setForeground(colour);
    std::vector<std::pair<int, int>> uncoloured; // position, length
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().hasProperty(QTextFormat::ForegroundBrush))
                uncoloured.emplace_back(fragment.position(), fragment.length());
        }
    }
    QTextCursor cursor(&document);
    for (const auto& [position, length] : uncoloured) {
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(coloured);
    }
}

}  // namespace

FileDialogRequest TMainForm::DesignedOpenDialog() {
    FileDialogRequest dialog;
    dialog.filter = QStringLiteral(
        "Delphi file (*.pas;*.bpg;*.dpr;*.dpk)|*.pas;*.bpg;*.dpr;*.dpk|Text file (*.txt)|*.txt|Any file (*.*)|*.*");
    dialog.defaultExtension = QStringLiteral("pas");
    return dialog;
}

FileDialogRequest TMainForm::DesignedSaveDialog() {
    FileDialogRequest dialog;
    dialog.filter = QStringLiteral("html file (*.html;* htm)|*.html;*.htm|text file (*.txt)|*.txt");
    dialog.defaultExtension = QStringLiteral("htm");
    return dialog;
}

void TMainForm::ActionFileOpenExecute() {
    OpenDialog.initialDir = FInitialDir;
    if (ResetDocument() == AnswerCancel)
        return;
    const std::optional<FileChoice> choice = FUserInterface.ChooseOpenFile(this, OpenDialog);
    if (!choice)
        return;
    OpenDialog.filterIndex = choice->filterIndex;
    LoadFile(QDir::toNativeSeparators(choice->path));
}

void TMainForm::ActionFileSaveExecute() {
    if (!FConverted) {
        WriteSnapshot();
        Editor->document()->setModified(false);
        return;
    }
    LinesFromEditor();
    QString target = FHtmlFileName;
    if (target.isEmpty()) {
        SaveDialog.proposedName = ProposedFileName();
        const std::optional<FileChoice> choice = FUserInterface.ChooseSaveFile(this, SaveDialog);
        if (!choice)
            return;
        SaveDialog.filterIndex = choice->filterIndex;
        target = QDir::toNativeSeparators(choice->path);
    }
    WriteLines(target);
    // The preview page shows what was saved.
    WriteLines(FCodeHtmPath);
    FHtmlFileName = target;
    Editor->document()->setModified(false);
}

void TMainForm::ActionFileSaveAsExecute() {
    SaveDialog.proposedName = ProposedFileName();
    SaveDialog.initialDir = FInitialDir;
    SaveDialog.filter = FConverted ? QStringLiteral("HTML file (*.htm; *.html)|*.htm;*.html|Text file (*.txt)|*.txt")
                                   : QStringLiteral("Text file (*.txt)|*.txt");
    const std::optional<FileChoice> choice = FUserInterface.ChooseSaveFile(this, SaveDialog);
    if (!choice)
        return;
    SaveDialog.filterIndex = choice->filterIndex;
    const QString target = QDir::toNativeSeparators(choice->path);
    LinesFromEditor();
    WriteLines(target);
    FHtmlFileName = target;
    Editor->document()->setModified(false);
}

void TMainForm::ActionFilePrintExecute() {
    // A copy laid out for pages, with the editor's character formats. The
    // editor's font is sized in screen pixels; on paper it keeps its size in
    // points rather than shrink to the printer's much smaller dots.
    const std::unique_ptr<QTextDocument> printed(Editor->document()->clone());
    QFont font = printed->defaultFont();
    font.setPointSizeF(font.pixelSize() * 72.0 / Editor->logicalDpiY());
    printed->setDefaultFont(font);
    // A text colour the program gave the whole editor (the converted page's)
    // goes on paper too; the desktop's own stays the printer's black.
    const QColor textColour = Editor->palette().color(QPalette::Text);
    if (textColour != QApplication::palette(Editor).color(QPalette::Text))
        ColourUncolouredText(*printed, textColour);
    FUserInterface.Print(*printed, FFileName);
}

bool TMainForm::AcceptFileDrag(QDropEvent* event) {
    if (FConverting || FirstLocalFile(event->mimeData()).isEmpty()) {
        event->ignore();
        return false;
    }
    event->acceptProposedAction();
    return true;
}

bool TMainForm::EditorDragEvent(QDropEvent* event) {
    // Text dragged within the editor stays the editor's; files are refused
    // rather than typed in while a conversion runs.
    if (FirstLocalFile(event->mimeData()).isEmpty())
        return false;
    if (event->type() == QEvent::Drop)
        dropEvent(event);
    else
        AcceptFileDrag(event);
    return true;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    AcceptFileDrag(event);
}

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
    if (FConverting || ResetDocument() == AnswerCancel)
        return;
    if (QFileInfo(fileName).isFile())
        LoadFile(fileName);
    activateWindow();
    raise();
}

}  // namespace veltrano
