// SPDX-License-Identifier: GPL-3.0-or-later
// The document: its reset, the save question before changed source or
// converted text is lost, loading a file, and the buffer between files and
// the editor.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <algorithm>
#include <optional>
#include <ostream>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/mainform.h"
#include "app/named_encodings.h"
#include "app/source_editor.h"
#include "convert/document_text.h"
#include "support/event_sound.h"
#include "support/mru.h"
#include "support/whole_file.h"

namespace veltrano {
namespace {

QString FileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

// The bytes of a file; with toTextEnd, up to where its text ends, that end
// kept: its first NUL, or in a file that starts with a UTF-16 byte-order mark
// its first zero code unit. What follows is never shown, so it is not read: a
// large file that holds a NUL early costs no more than its text.
std::optional<QByteArray> ReadText(QFile& file, bool toTextEnd) {
    constexpr qsizetype kBlock = 1 << 20;
    QByteArray bytes;
    bool utf16 = false;
    for (;;) {
        const qsizetype before = bytes.size();
        if (bytes.capacity() < before + kBlock)
            bytes.reserve(std::max(before + kBlock, 2 * bytes.capacity()));
        bytes.resize(before + kBlock);
        const qint64 got = file.read(bytes.data() + before, kBlock);
        if (got < 0)
            return std::nullopt;
        bytes.resize(before + qsizetype(got));
        if (before == 0)
            utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
        qsizetype end = -1;
        if (toTextEnd && !utf16) {
            end = bytes.indexOf('\0', before);
        } else if (toTextEnd) {
            for (qsizetype i = std::max<qsizetype>(2, before & ~qsizetype(1)); end < 0 && i + 1 < bytes.size();
                 i += 2) {
                if (bytes[i] == 0 && bytes[i + 1] == 0)
                    end = i + 1;
            }
        }
        if (end >= 0) {
            bytes.truncate(end + 1);
            return bytes;
        }
        if (got == 0)
            return bytes;
    }
}

// The text bytes of a regular file, or all of them (a text in an encoding
// the user names may hold NUL bytes before the character that ends it).
// Anything else is refused at once: a FIFO would keep the window waiting for
// a writer, a device like /dev/zero would never end. The file is opened
// without waiting, and its type checked before anything is read.
std::optional<QByteArray> ReadRegularFile(const QString& path, bool toTextEnd) {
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
    return ReadText(file, toTextEnd);
#else
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ReadText(file, toTextEnd);
#endif
}

// From this size on, a text takes a tenth of a second or more to go into the
// editor (15 to 20 ms a megabyte where the benchmarks run), half a second on
// a machine a few times slower: the window shows that it is working.
constexpr qint64 kLargeTextBytes = qint64(8) << 20;

// The wait cursor for as long as it lives, when on.
class WaitCursor {
public:
    explicit WaitCursor(bool on) : FOn(on) {
        if (FOn)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (FOn)
            QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool FOn;
};

// While a large file loads: the wait cursor, and a status text naming the
// file; the status bar's text from before comes back afterwards.
class BusyLoading {
public:
    BusyLoading(QStatusBar* statusBar, const QString& fileName, bool large) : FStatusBar(large ? statusBar : nullptr) {
        if (!FStatusBar)
            return;
        FPrevious = FStatusBar->currentMessage();
        FWait.emplace(true);
        FStatusBar->showMessage(QStringLiteral("Loading %1...").arg(FileNameOf(fileName)));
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

LineList::LineList(std::string_view text) {
    text = TextBeforeNul(text);
    // A line break at the very end gives no line of its own, so the lines
    // take one byte more than the text at most.
    FText.reserve(text.size() + 1);
    ForEachLine(text, [this](std::string_view line) {
        FStarts.push_back(FText.size());
        FText.append(line);
        FText += '\n';
    });
}

std::string_view LineList::operator[](std::size_t index) const {
    const std::size_t end = index + 1 < FStarts.size() ? FStarts[index + 1] : FText.size();
    return std::string_view(FText).substr(FStarts[index], end - 1 - FStarts[index]);
}

std::string LineList::TextWithCrLf() const {
    std::string text;
    text.reserve(FText.size() + FStarts.size());
    for (std::size_t index = 0; index < size(); ++index)
        text.append((*this)[index]).append("\r\n");
    return text;
}

bool operator==(const LineList& lines, const std::vector<std::string>& strings) {
    if (lines.size() != strings.size())
        return false;
    for (std::size_t index = 0; index < strings.size(); ++index) {
        if (lines[index] != strings[index])
            return false;
    }
    return true;
}

void PrintTo(const LineList& lines, std::ostream* out) {
    *out << lines.size() << " lines:";
    for (std::size_t index = 0; index < lines.size(); ++index)
        *out << "\n  \"" << lines[index] << '"';
}

Answer TMainForm::AskYesNoCancel(const QString& text) {
    PlayInformationSound();
    return FUserInterface.ShowMessage(
        this, {QStringLiteral("Confirm"), text, MessageIcon::Question, MessageButtons::YesNoCancel});
}

Answer TMainForm::QuerySaveChanges() {
    if (Editor->IsEmpty() || !Editor->isModified())
        return Answer::No;
    if (!FDocument.FConverted) {
        const Answer answer =
            AskYesNoCancel(QStringLiteral("Save changes to %1?").arg(FileNameOf(FDocument.FFileName)));
        if (answer == Answer::Yes && !SaveSource())
            return Answer::Cancel;
        return answer;
    }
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
    const std::optional<QString> target = ChoosePageFile();
    if (!target)
        return Answer::Cancel;
    WriteLines(*target);
    return Answer::Yes;
}

bool TMainForm::ResetDocument() {
    if (QuerySaveChanges() == Answer::Cancel)
        return false;
    FDocument.FLines.clear();
    FDocument.FMarks.clear();
    FDocument.FHtmlFileName.clear();
    FDocument.FFileName = QStringLiteral("Untitled");
    SetSourceFormat(TextFormat());
    ActionFileSave->setStatusTip(QStringLiteral("Save the source text to its file"));
    FDocument.FConverted = false;
    FDocument.FConverting = false;
    // Emptying the editor raises its change event, which resets once more; an
    // editor that is empty already is left alone, so that this ends there.
    if (!Editor->IsEmpty())
        Editor->SetUtf8Text({});
    Editor->setPalette(QPalette());
    Editor->setModified(false);
    updateActionStates();
    setWindowTitle(AppCaption);
    QApplication::processEvents();
    return true;
}

QByteArray TMainForm::EditorText() const {
    const std::string_view text = Editor->TextView();
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::vector<std::string> TMainForm::EditorLines() const { return SplitLines(Editor->TextView()); }

void TMainForm::LinesFromEditor() { FDocument.FLines = LineList(Editor->TextView()); }

void TMainForm::SetEditorText(std::string_view utf8, const std::function<void()>& emptied) {
    // A large text takes a while: a page after a conversion, too.
    const WaitCursor busy(qint64(utf8.size()) >= kLargeTextBytes);
    Editor->SetUtf8Text(utf8, emptied);
}

void TMainForm::EditorFromLines() {
    const std::string_view text = FDocument.FLines.Text();
    // An empty file leaves the (reset) editor alone: emptying it again would
    // reset the document it is being loaded as.
    if (text.empty() && Editor->IsEmpty())
        return;
    const BusyLoading busy(StatusBar1, FDocument.FFileName, qint64(text.size()) >= kLargeTextBytes);
    SetEditorText(text);
}

void TMainForm::WriteLines(const QString& path) const {
    const std::string text = FDocument.FLines.TextWithCrLf();
    FileError error;
    if (!WriteWholeFile(path, QByteArray::fromRawData(text.data(), qsizetype(text.size())), &error))
        throw std::runtime_error(MessageBoxText(error));
}

void TMainForm::ReadLinesFrom(const QString& path, const std::optional<SourceEncoding>& encoding) {
    try {
        const std::optional<QByteArray> bytes = ReadRegularFile(path, !encoding);
        if (!bytes)
            throw std::runtime_error("Cannot open file " + path.toStdString());
        const std::string_view read(bytes->constData(), std::size_t(bytes->size()));
        NamedText decoded;
        if (encoding) {
            decoded = DecodeNamed(read, *encoding);
        } else {
            DecodedText detected = DecodeTextAndFormat(read);
            decoded.text = std::move(detected.text);
            decoded.format = detected.format;
        }
        LineList lines(decoded.text);
        // Nothing of the document changes before the whole text is read.
        FNulLine = LineOfFirstNul(decoded.text);
        FInvalidLines = std::move(decoded.invalidLines);
        FDocument.FLines = std::move(lines);
        SetSourceFormat(decoded.format);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Not enough memory to open " + path.toStdString());
    }
}

void TMainForm::ShowLines(const QString& fileName) {
    FDocument.FFileName = fileName;
    if (!IsSourceFile(fileName))
        FSourceFiles.push_back(fileName);
    EditorFromLines();
    // The text is as its file holds it: nothing to save yet.
    Editor->setModified(false);
    setWindowTitle(QStringLiteral("%1 [%2]").arg(AppCaption, FileNameOf(fileName)));
}

void TMainForm::LoadFile(const QString& fileName, const std::optional<SourceEncoding>& encoding) {
    FDocument.FInitialDir = FolderOf(fileName);
    FMru->AddFile(fileName);
    ReadLinesFrom(fileName, encoding);
    ShowLines(fileName);
    ReportTextEndingAtNul(fileName);
    ReportInvalidBytes(fileName);
}

void TMainForm::ReportTextEndingAtNul(const QString& fileName) {
    // A text ends at its first NUL; say so rather than show less in silence.
    if (FNulLine != 0)
        FUserInterface.ShowError(this, AppTitle,
                                 QStringLiteral("%1 holds a NUL character on line %2: the file is shown up to line %2.")
                                     .arg(QDir::toNativeSeparators(fileName))
                                     .arg(FNulLine));
}

bool TMainForm::FileExists(const QString& path) {
    const QFileInfo file(path);
    return !path.isEmpty() && file.exists() && !file.isDir();
}

QString TMainForm::FolderOf(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).path()); }

QString TMainForm::ProposedFileName() const {
    const QString name = FileNameOf(FDocument.FFileName);
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? QString() : name.left(dot);
}

}  // namespace veltrano
