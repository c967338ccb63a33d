// The document: its reset, the save question before converted text is lost,
// loading a file, and the buffer between files and the editor.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCharFormat>
#include <optional>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/mainform.h"
#include "app/source_editor.h"
#include "convert/document_text.h"
#include "support/event_sound.h"
#include "support/mru.h"
#include "support/whole_file.h"

namespace veltrano {
namespace {

QString FileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// The bytes of a regular file. Anything else is refused at once: a FIFO would
// keep the window waiting for a writer, a device like /dev/zero would never
// end. The file is opened without waiting, and its type checked before
// anything is read.
std::optional<QByteArray> ReadRegularFile(const QString& path) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    QFile file;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return file.readAll();
#else
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
#endif
}

}  // namespace

Answer TMainForm::AskYesNoCancel(const QString& text) {
    PlayInformationSound();
    return FUserInterface.ShowMessage(
        this, {QStringLiteral("Confirm"), text, MessageIcon::Question, MessageButtons::YesNoCancel});
}

Answer TMainForm::QuerySaveChanges() {
    if (!FDocument.FConverted || Editor->document()->isEmpty() || !Editor->document()->isModified())
        return Answer::No;
    if (FileExists(FDocument.FHtmlFileName)) {
        const Answer answer =
            AskYesNoCancel(QStringLiteral("Save changes to %1?").arg(FileNameOf(FDocument.FHtmlFileName)));
        if (answer == Answer::Yes) {
            LinesFromEditor();
            WriteLines(FDocument.FHtmlFileName);
        }
        return answer;
    }
    const Answer answer =
        AskYesNoCancel(QStringLiteral("Save converted version of %1?").arg(FileNameOf(FDocument.FFileName)));
    if (answer != Answer::Yes)
        return answer;
    LinesFromEditor();
    SaveDialog.proposedName = ProposedFileName();
    const std::optional<FileChoice> choice = FUserInterface.ChooseSaveFile(this, SaveDialog);
    if (!choice)
        return Answer::Cancel;
    SaveDialog.filterIndex = choice->filterIndex;
    WriteLines(QDir::toNativeSeparators(choice->path));
    return Answer::Yes;
}

bool TMainForm::ResetDocument() {
    if (QuerySaveChanges() == Answer::Cancel)
        return false;
    FDocument.FLines.clear();
    FDocument.FMarks.clear();
    FDocument.FHtmlFileName.clear();
    FDocument.FFileName = QStringLiteral("Untitled");
    ActionFileSave->setStatusTip(QStringLiteral("Save current text along with any marks you made"));
    FDocument.FConverted = false;
    FDocument.FConverting = false;
    // Emptying the editor raises its change event, which resets once more; an
    // editor that is empty already is left alone, so that this ends there.
    if (!Editor->document()->isEmpty())
        Editor->clear();
    Editor->setPalette(QPalette());
    Editor->document()->setModified(false);
    Editor->setCurrentCharFormat(QTextCharFormat());
    updateActionStates();
    setWindowTitle(AppCaption);
    QApplication::processEvents();
    return true;
}

std::vector<std::string> TMainForm::EditorLines() const {
    // The raw text keeps non-breaking spaces; paragraph and line separators
    // are the editor's line breaks.
    QString text = Editor->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    const QByteArray utf8 = text.toUtf8();
    return SplitLines(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

void TMainForm::LinesFromEditor() {
    FDocument.FLines = EditorLines();
}

void TMainForm::EditorFromLines() {
    std::string text;
    std::size_t size = 0;
    for (const std::string& line : FDocument.FLines)
        size += line.size() + 1;
    text.reserve(size);
    for (const std::string& line : FDocument.FLines) {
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
    const std::string text = JoinLines(FDocument.FLines);
    if (!WriteWholeFile(path, QByteArray::fromRawData(text.data(), qsizetype(text.size()))))
        throw std::runtime_error("Cannot create file " + path.toStdString());
}

void TMainForm::ReadLinesFrom(const QString& path) {
    const std::optional<QByteArray> bytes = ReadRegularFile(path);
    if (!bytes)
        throw std::runtime_error("Cannot open file " + path.toStdString());
    FDocument.FLines = SplitLines(DecodeText(std::string_view(bytes->constData(), std::size_t(bytes->size()))));
}

void TMainForm::ShowLines(const QString& fileName) {
    FDocument.FFileName = fileName;
    EditorFromLines();
    setWindowTitle(QStringLiteral("%1 [%2]").arg(AppCaption, FileNameOf(fileName)));
}

void TMainForm::LoadFile(const QString& fileName) {
    FDocument.FInitialDir = FolderOf(fileName);
    FMru->AddFile(fileName);
    ReadLinesFrom(fileName);
    ShowLines(fileName);
    Editor->document()->setModified(false);
}

bool TMainForm::FileExists(const QString& path) {
    const QFileInfo file(path);
    return !path.isEmpty() && file.exists() && !file.isDir();
}

QString TMainForm::FolderOf(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).path());
}

QString TMainForm::ProposedFileName() const {
    const QString name = FileNameOf(FDocument.FFileName);
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? QString() : name.left(dot);
}

}  // namespace veltrano
