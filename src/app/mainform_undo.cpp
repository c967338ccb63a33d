// SPDX-License-Identifier: GPL-3.0-or-later
// Undo: of a conversion, from the snapshot the conversion keeps of the text
// and its marks, or else the editor's last edit.
#include "app/mainform.h"
#include "app/source_editor.h"
#include "app/user_interface.h"

namespace veltrano {

void TMainForm::ActionEditUndoExecute() {
    // Once the page is saved as a file, the conversion is kept: Undo is the
    // editor's own.
    if (FDocument->isConverted() && FDocument->htmlFileName().isEmpty()) {
        const MessageRequest question{AppCaption, tr("Undo conversion to HTML?"), MessageIcon::Question,
                                      MessageButtons::YesNo, true};
        if (FUserInterface.ShowMessage(this, question) == Answer::Yes) {
            // The source that comes back is still the file it was: its name
            // stays for the caption, the next page's title and Save.
            const QString fileName = FDocument->fileName();
            const TextFormat format = FDocument->sourceFormat();
            const bool sourceModified = FDocument->sourceModified();
            const QString caption = windowTitle();
            if (!ResetDocument())
                return;
            FDocument->restoreSnapshot();
            // The caret and the view where they were when the conversion started.
            Editor->RestoreView(FViewBeforeConversion);
            FDocument->setFileName(fileName);
            FDocument->setSourceFormat(format);
            // Changes the source had not saved are still unsaved.
            Editor->setModified(sourceModified);
            setWindowTitle(caption);
            return;
        }
    }
    Editor->undo();
}

}  // namespace veltrano
