// SPDX-License-Identifier: GPL-3.0-or-later
// Undo: of a conversion, from the snapshot the conversion keeps of the text
// and its marks, or else the editor's last edit.
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "app/mainform.h"
#include "app/source_editor.h"
#include "app/user_interface.h"
#include "support/rich_text_snapshot.h"
#include "support/snapshot_marks.h"

namespace veltrano {

void TMainForm::ActionEditUndoExecute() {
    // Once the page is saved as a file, the conversion is kept: Undo is the
    // editor's own.
    if (FDocument.FConverted && FDocument.FHtmlFileName.isEmpty()) {
        const MessageRequest question{AppCaption, QStringLiteral("Undo conversion to HTML?"), MessageIcon::Question,
                                      MessageButtons::YesNo, true};
        if (FUserInterface.ShowMessage(this, question) == Answer::Yes) {
            // The source that comes back is still the file it was: its name
            // stays for the caption, the next page's title and Save.
            const QString fileName = FDocument.FFileName;
            const TextFormat format = FDocument.FSourceFormat;
            const bool sourceModified = FDocument.FSourceModified;
            const QString caption = windowTitle();
            if (!ResetDocument())
                return;
            const std::optional<MarkedText> snapshot = LoadRichTextFile(FWorking.FLinesTmpPath);
            if (!snapshot)
                throw std::runtime_error("Cannot open file " + FWorking.FLinesTmpPath.toStdString());
            SetEditorText(snapshot->text);
            Editor->SetMarks(snapshot->marks);
            // The caret and the view where they were when the conversion started.
            Editor->RestoreView(FViewBeforeConversion);
            Editor->setModified(false);
            FDocument.FFileName = fileName;
            SetSourceFormat(format);
            // Changes the source had not saved are still unsaved.
            Editor->setModified(sourceModified);
            setWindowTitle(caption);
            // The reset has emptied FMarks.
            QStringList marks;
            if (!LoadMarksFile(marks, FWorking.FMarkedTmpPath))
                throw std::runtime_error("Cannot open file " + FWorking.FMarkedTmpPath.toStdString());
            for (const QString& mark : marks)
                FDocument.FMarks.push_back(mark.toStdString());
            return;
        }
    }
    Editor->undo();
}

namespace {

QStringList MarksList(const std::vector<std::string>& marks) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(marks.size()));
    for (const std::string& mark : marks)
        list << QString::fromStdString(mark);
    return list;
}

std::optional<FileError> SaveSnapshot(std::string_view text, const TextRuns& runs, const QStringList& marks,
                                      const QString& linesPath, const QString& marksPath) {
    FileError error;
    if (!SaveRichTextFile(text, runs, linesPath, &error) || !SaveMarksFile(marks, marksPath, &error))
        return error;
    return std::nullopt;
}

}  // namespace

void TMainForm::WriteSnapshot() {
    RequireWorkingFolder();
    WaitForSnapshot();
    if (const auto error = SaveSnapshot(Editor->TextView(), Editor->Marks(), MarksList(FDocument.FMarks),
                                        FWorking.FLinesTmpPath, FWorking.FMarkedTmpPath))
        throw std::runtime_error(MessageBoxText(*error));
}

void TMainForm::StartSnapshot() {
    RequireWorkingFolder();
    WaitForSnapshot();
    try {
        FSnapshotWrite = std::async(
            std::launch::async,
            [text = std::string(Editor->TextView()), runs = Editor->Marks(), marks = MarksList(FDocument.FMarks),
             linesPath = FWorking.FLinesTmpPath,
             marksPath = FWorking.FMarkedTmpPath] { return SaveSnapshot(text, runs, marks, linesPath, marksPath); });
    } catch (const std::system_error&) {
        WriteSnapshot();  // no thread to be had: written here
    }
}

void TMainForm::FinishSnapshot() {
    if (!FSnapshotWrite.valid())
        return;
    if (const auto error = FSnapshotWrite.get())
        throw std::runtime_error(MessageBoxText(*error));
}

void TMainForm::WaitForSnapshot() {
    if (FSnapshotWrite.valid())
        FSnapshotWrite.wait();
}

}  // namespace veltrano
