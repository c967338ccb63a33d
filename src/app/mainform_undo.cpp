// SPDX-License-Identifier: GPL-3.0-or-later
// Undo: of a conversion, from the snapshot the conversion keeps of the text
// and its marks, or else the editor's last edit.
#include <QStringList>
#include <optional>
#include <stdexcept>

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

void TMainForm::WriteSnapshot() {
    RequireWorkingFolder();
    FileError error;
    if (!SaveRichTextFile(Editor->TextView(), Editor->Marks(), FWorking.FLinesTmpPath, &error))
        throw std::runtime_error(MessageBoxText(error));
    QStringList marks;
    marks.reserve(static_cast<qsizetype>(FDocument.FMarks.size()));
    for (const std::string& mark : FDocument.FMarks)
        marks << QString::fromStdString(mark);
    if (!SaveMarksFile(marks, FWorking.FMarkedTmpPath, &error))
        throw std::runtime_error(MessageBoxText(error));
}

}  // namespace veltrano
