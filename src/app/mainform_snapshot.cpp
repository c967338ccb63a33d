// The snapshot a conversion keeps of the text and its marks, and its undo.
#include <QStringList>
#include <stdexcept>

#include "app/source_editor.h"
#include "app/mainform.h"
#include "app/user_interface.h"
#include "support/rich_text_snapshot.h"
#include "support/snapshot_marks.h"

namespace veltrano {

void TMainForm::WriteSnapshot() {
    if (!SaveRichTextFile(*Editor->document(), FLinesTmpPath))
        throw std::runtime_error("Cannot create file " + FLinesTmpPath.toStdString());
    QStringList marks;
    marks.reserve(static_cast<qsizetype>(FMarks.size()));
    for (const std::string& mark : FMarks)
        marks << QString::fromStdString(mark);
    if (!SaveMarksFile(marks, FMarkedTmpPath))
        throw std::runtime_error("Cannot create file " + FMarkedTmpPath.toStdString());
}

void TMainForm::ActionEditUndoExecute() {
    // Once the page is saved as a file, the conversion is kept: Undo is the
    // editor's own.
    if (FConverted && FHtmlFileName.isEmpty()) {
        const MessageRequest question{AppCaption, QStringLiteral("Undo conversion to HTML?"), MessageIcon::Question,
                                      MessageButtons::YesNo, true};
        if (FUserInterface.ShowMessage(this, question) == AnswerYes) {
            if (ResetDocument() == AnswerCancel)
                return;
            if (!LoadRichTextFile(*Editor->document(), FLinesTmpPath))
                throw std::runtime_error("Cannot open file " + FLinesTmpPath.toStdString());
            // The reset has emptied FMarks.
            QStringList marks;
            if (!LoadMarksFile(marks, FMarkedTmpPath))
                throw std::runtime_error("Cannot open file " + FMarkedTmpPath.toStdString());
            for (const QString& mark : marks)
                FMarks.push_back(mark.toStdString());
            return;
        }
    }
    EditorUndo();
}

}  // namespace veltrano
