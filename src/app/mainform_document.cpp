// The document: its reset, the save question before converted text is lost,
// loading a file, the recent files and New.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextCharFormat>
#include <stdexcept>

#include "app/source_editor.h"
#include "app/mainform.h"
#include "convert/document_text.h"
#include "support/event_sound.h"
#include "support/get_dirs.h"
#include "support/mru.h"
#include "support/whole_file.h"

namespace veltrano {
namespace {

// The folder of a path: up to its last separator, which is dropped unless a
// separator or a drive's colon stands before it, so that a root keeps it
// ("/x.pas" gives "/", "C:\x.pas" gives "C:\"). A bare name has none.
QString FolderOf(const QString& path) {
    qsizetype end = path.size() - ExtractFileName(path).size();
    if (end > 1 && IsPathSeparator(path[end - 1]) && !ExtractFileName(path.left(end - 1)).isEmpty())
        --end;
    return path.left(end);
}

// Something that is there and is not a folder.
bool FileExists(const QString& path) {
    const QFileInfo file(path);
    return !path.isEmpty() && file.exists() && !file.isDir();
}

std::vector<std::string> ReadLines(const QString& path) {
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        throw std::runtime_error("Cannot open file " + path.toStdString());
    return SplitLines(DecodeText(std::string_view(bytes->constData(), std::size_t(bytes->size()))));
}

QString LoadedCaption(const QString& fileName) {
    return QStringLiteral("%1 [%2]").arg(AppCaption, ExtractFileName(fileName));
}

}  // namespace

int TMainForm::AskYesNoCancel(const QString& text) {
    PlayInformationSound();
    return FUserInterface.ShowMessage(
        this, {QStringLiteral("Confirm"), text, MessageIcon::Question, MessageButtons::YesNoCancel});
}

int TMainForm::QuerySaveChanges() {
    if (!FConverted || Editor->document()->isEmpty() || !Editor->document()->isModified())
        return AnswerNo;
    if (FileExists(FHtmlFileName)) {
        const int answer = AskYesNoCancel(QStringLiteral("Save changes to %1?").arg(ExtractFileName(FHtmlFileName)));
        if (answer == AnswerYes) {
            LinesFromEditor();
            WriteLines(FHtmlFileName);
        }
        return answer;
    }
    const int answer = AskYesNoCancel(QStringLiteral("Save converted version of %1?").arg(ExtractFileName(FFileName)));
    if (answer != AnswerYes)
        return answer;
    LinesFromEditor();
    SaveDialog.proposedName = ProposedFileName();
    const std::optional<FileChoice> choice = FUserInterface.ChooseSaveFile(this, SaveDialog);
    if (!choice)
        return AnswerCancel;
    SaveDialog.filterIndex = choice->filterIndex;
    WriteLines(QDir::toNativeSeparators(choice->path));
    return AnswerYes;
}

int TMainForm::ResetDocument() {
    if (QuerySaveChanges() == AnswerCancel)
        return AnswerCancel;
    FLines.clear();
    FMarks.clear();
    FHtmlFileName.clear();
    FFileName = QStringLiteral("Untitled");
    for (QAction* action : {ActionViewAsWebPage, ActionEditConvertToHtml, ActionEditMark, ActionEditSelectAll,
                            ActionEditDelete})
        action->setEnabled(false);
    ActionFileSave->setStatusTip(QStringLiteral("Save current text along with any marks you made"));
    FConverted = false;
    FConverting = false;
    // Emptying the editor raises its change event, which resets once more; an
    // editor that is empty already is left alone, so that this ends there.
    if (!Editor->document()->isEmpty())
        Editor->clear();
    Editor->setPalette(QPalette());
    Editor->document()->setModified(false);
    Editor->setCurrentCharFormat(QTextCharFormat());
    setWindowTitle(AppCaption);
    QApplication::processEvents();
    return 0;
}

void TMainForm::LinesFromEditor() {
    // The raw text keeps non-breaking spaces; paragraph and line separators
    // are the editor's line breaks.
    QString text = Editor->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    const QByteArray utf8 = text.toUtf8();
    FLines = SplitLines(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

void TMainForm::EditorFromLines() {
    std::string text;
    std::size_t size = 0;
    for (const std::string& line : FLines)
        size += line.size() + 1;
    text.reserve(size);
    for (const std::string& line : FLines) {
        text += line;
        text += '\n';
    }
    // An empty file leaves the (reset) editor alone: emptying it again would
    // reset the document it is being loaded as.
    if (text.empty() && Editor->document()->isEmpty())
        return;
    Editor->setPlainText(QString::fromStdString(text));
}

void TMainForm::WriteLines(const QString& path) const {
    const std::string text = JoinLines(FLines);
    if (!WriteWholeFile(path, QByteArray::fromRawData(text.data(), qsizetype(text.size()))))
        throw std::runtime_error("Cannot create file " + path.toStdString());
}

void TMainForm::LoadFile(const QString& fileName) {
    FInitialDir = FolderOf(fileName);
    FMru->AddFile(fileName);
    FLines = ReadLines(fileName);
    FFileName = fileName;
    EditorFromLines();
    Editor->document()->setModified(false);
    setWindowTitle(LoadedCaption(fileName));
}

void TMainForm::OpenRecentFile() {
    if (ResetDocument() == AnswerCancel)
        return;
    const QString name = FMru->FileName();
    if (FileExists(name)) {
        FLines = ReadLines(name);
        FFileName = name;
        FMru->AddFile(name);
        EditorFromLines();
        setWindowTitle(LoadedCaption(name));
        return;
    }
    FUserInterface.ShowMessage(this, {QStringLiteral("Error"), QStringLiteral("File \"%1\" not found.").arg(name),
                                      MessageIcon::Warning, MessageButtons::Ok});
    // The Open dialog starts where the file was.
    FInitialDir = FolderOf(name);
    ActionFileOpenExecute();
}

void TMainForm::ActionFileNewExecute() {
    ResetDocument();
}

QString TMainForm::ProposedFileName() const {
    const QString name = ExtractFileName(FFileName);
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? QString() : name.left(dot);
}

}  // namespace veltrano
