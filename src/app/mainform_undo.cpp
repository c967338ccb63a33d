// SPDX-License-Identifier: GPL-3.0-or-later
// Undo: of a conversion, from the snapshot the conversion keeps of the text
// and its marks, or else the editor's last edit; and what the Undo and Redo
// items say they would do.
#include <QAction>

#include "app/mainform.h"
#include "app/source_editor.h"
#include "app/user_interface.h"

namespace veltrano {

namespace {

// Once the page is saved as a file, the conversion is kept: Undo is the
// editor's own. (Undo stays enabled, as it always was; its caption tells.)
bool ConversionUndoable(const Document& document) {
    return document.isConverted() && document.htmlFileName().isEmpty();
}

}  // namespace

void TMainForm::UpdateUndoRedo() {
    const bool conversion = ConversionUndoable(*FDocument);
    ActionEditUndo->setText(conversion                  ? tr("&Undo Conversion to HTML")
                            : Editor->isUndoAvailable() ? tr("&Undo Edit")
                                                        : tr("&Undo"));
    ActionEditRedo->setText(Editor->isRedoAvailable() ? tr("&Redo Edit") : tr("&Redo"));
    ActionEditRedo->setEnabled(Editor->isRedoAvailable());
}

void TMainForm::ActionEditUndoExecute() {
    if (ConversionUndoable(*FDocument)) {
        const MessageRequest question{AppCaption, tr("Undo conversion to HTML?"), MessageIcon::Question,
                                      MessageButtons::YesNo, true};
        if (FUserInterface.ShowMessage(this, question) == Answer::Yes) {
            // The source that comes back is still the file it was: its name
            // stays for the caption, the next page's title and Save.
            const QString fileName = FDocument->fileName();
            const TextFormat format = FDocument->sourceFormat();
            const bool sourceModified = FDocument->sourceModified();
            const std::size_t shownUpTo = FDocument->shownUpToLine();
            // A change to the file during the conversion is still news.
            const std::optional<FileWatch::Stamp> stamp = FWatch->stamp();
            if (!ResetDocument())
                return;
            FDocument->restoreSnapshot();
            // The caret and the view where they were when the conversion started.
            Editor->RestoreView(FViewBeforeConversion);
            FDocument->setFileName(fileName);
            FDocument->setSourceFormat(format);
            FDocument->setShownUpToLine(shownUpTo);
            // Changes the source had not saved are still unsaved.
            Editor->setModified(sourceModified);
            ShowCaption();
            UpdateUndoRedo();
            WatchDocumentFile(stamp);
            return;
        }
    }
    Editor->undo();
}

}  // namespace veltrano
