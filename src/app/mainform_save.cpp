// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the document: the source back in the encoding and line breaks its
// file was read in, the page in UTF-8; and the Save dialogs that name their
// files, which never let a page replace a source file.
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

#include "app/mainform.h"
#include "app/named_encodings.h"
#include "app/source_editor.h"
#include "support/mru.h"
#include "support/whole_file.h"

namespace veltrano {
namespace {

// A character as the user sees it, named by its code point too: a lone
// combining mark or an unusual space shows little of itself.
QString CharacterShown(char32_t character) {
    return TMainForm::tr("\"%1\" (U+%2)")
        .arg(QString::fromUcs4(&character, 1), QString::number(uint(character), 16).toUpper().rightJustified(4, u'0'));
}

// Both paths name one file: the same spelling, or the same file on disk.
bool SameFile(const QString& a, const QString& b) {
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return a == b || (!canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath());
}

}  // namespace

QString TMainForm::SourceFolder() const {
    return FDocument->hasSourceFile() ? FolderOf(FDocument->fileName()) : FDocument->initialDir();
}

bool TMainForm::SaveSource() {
    if (FDocument->shownUpToLine() != 0)
        return OfferSaveAsForPartFile() && SaveSourceAs();
    return FDocument->hasSourceFile() ? WriteSource(FDocument->fileName()) : SaveSourceAs();
}

bool TMainForm::OfferSaveAsForPartFile() {
    MessageRequest question{
        AppCaption,
        tr("%1 was shown only up to line %2, where it holds a NUL character. Saving would cut the rest of it.")
            .arg(QFileInfo(FDocument->fileName()).fileName())
            .arg(MarginLine(FDocument->shownUpToLine())),
        MessageIcon::Warning, MessageButtons::YesCancel};
    question.yesText = tr("Save &As...");
    return FUserInterface.ShowMessage(this, question) == Answer::Yes;
}

bool TMainForm::SaveSourceAs() {
    SourceSaveDialog.proposedName = ProposedFileName();
    SourceSaveDialog.initialDir = FDocument->initialDir();
    // A name typed without an extension gets the source's own.
    const QString extension = QFileInfo(FDocument->fileName()).suffix();
    SourceSaveDialog.defaultExtension =
        FDocument->hasSourceFile() && !extension.isEmpty() ? extension : QStringLiteral("pas");
    const std::optional<FileChoice> choice = FUserInterface.ChooseSaveFile(this, SourceSaveDialog);
    if (!choice)
        return false;
    SourceSaveDialog.filterIndex = choice->filterIndex;
    const QString path = QDir::toNativeSeparators(choice->path);
    // Chosen again, the file shown in part is still not to be cut.
    if (FDocument->shownUpToLine() != 0 && SameFile(path, FDocument->fileName()))
        return OfferSaveAsForPartFile() && SaveSourceAs();
    return WriteSource(path);
}

bool TMainForm::WriteSource(const QString& path) {
    if (!MayWriteOver(path))
        return false;
    const QByteArray text = FDocument->editorText();
    const std::string_view utf8(text.constData(), std::size_t(text.size()));
    TextFormat format = FDocument->sourceFormat();
    EncodedText encoded = EncodeText(utf8, format, EncoderFor(format));
    if (encoded.unencodable) {
        // Never written with a stand-in for what the encoding cannot hold.
        const MessageRequest question{
            AppCaption,
            tr("%1 is written in %2, which cannot hold the character %3 on line %4.\n\nSave it as UTF-8?")
                .arg(QFileInfo(path).fileName(), EncodingLabel(format), CharacterShown(encoded.unencodable->character))
                .arg(MarginLine(encoded.unencodable->line)),
            MessageIcon::Warning, MessageButtons::YesCancel};
        if (FUserInterface.ShowMessage(this, question) != Answer::Yes)
            return false;
        format.encoding = TextEncoding::Utf8;
        format.encodingName.clear();
        encoded = EncodeText(utf8, format);
    }
    FileError error;
    if (!WriteWholeFile(path, QByteArray::fromRawData(encoded.bytes.data(), qsizetype(encoded.bytes.size())), &error))
        throw std::runtime_error(MessageBoxText(error));
    FDocument->setSourceFormat(format);
    FDocument->addSourceFile(path);
    // The file written holds all of the text.
    FDocument->setShownUpToLine(0);
    if (path != FDocument->fileName()) {
        FDocument->setFileName(path);
        // The recent files name the file the text is now in.
        FMru->AddFile(path);
    }
    Editor->setModified(false);
    ShowCaption();
    // What is on disk now is what was written.
    WatchDocumentFile(FileWatch::StampOf(path));
    return true;
}

std::optional<QString> TMainForm::ChoosePageFile() {
    const QString proposed = ProposedFileName();
    SaveDialog.proposedName = proposed.isEmpty() ? QString() : proposed + QStringLiteral(".htm");
    // Until a Save As places the dialog, it starts beside the source.
    FileDialogRequest dialog = SaveDialog;
    if (dialog.initialDir.isEmpty())
        dialog.initialDir = SourceFolder();
    for (;;) {
        const std::optional<FileChoice> choice = FUserInterface.ChooseSaveFile(this, dialog);
        if (!choice)
            return std::nullopt;
        SaveDialog.filterIndex = dialog.filterIndex = choice->filterIndex;
        const QString path = QDir::toNativeSeparators(choice->path);
        if (!FDocument->isSourceFile(path))
            return path;
        FUserInterface.ShowError(this, AppTitle, tr("It would replace the source file %1.").arg(path));
        // Asked again, in the folder the user was in.
        dialog.initialDir = FolderOf(path);
    }
}

}  // namespace veltrano
