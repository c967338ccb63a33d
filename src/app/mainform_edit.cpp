// The Edit menu's editor commands (Cut, Copy, Paste, Delete, Select All), the
// editor's change event, and the enabled state of every action that depends
// on the document.
#include <QAction>
#include <QTextCursor>

#include "app/mainform.h"
#include "app/source_editor.h"

namespace veltrano {

void TMainForm::ActionEditDeleteExecute() {
    // Past the clipboard: what is deleted is gone, save for Undo.
    Editor->textCursor().removeSelectedText();
}

void TMainForm::ActionEditSelectAllExecute() {
    Editor->selectAll();
}

void TMainForm::EditorChange() {
    if (Editor->document()->isEmpty()) {
        ResetDocument();
        return;
    }
    FTextArrived = true;
    updateActionStates();
}

void TMainForm::updateActionStates() {
    const bool hasText = !Editor->document()->isEmpty();
    const bool hasSelection = Editor->textCursor().hasSelection();
    ActionEditSelectAll->setEnabled(hasText);
    ActionEditDelete->setEnabled(hasText);
    // Marks and a conversion are for source text; a run in progress may be
    // started again, which ends it and converts the text once.
    ActionEditMark->setEnabled(hasText && !FDocument.FConverted);
    ActionEditConvertToHtml->setEnabled(hasText && !FDocument.FConverted);
    ActionViewAsWebPage->setEnabled(hasText);
    ActionFilePrint->setEnabled(FTextArrived);
    ActionEditCut->setEnabled(hasSelection);
    ActionEditCopy->setEnabled(hasSelection);
    ActionEditPaste->setEnabled(Editor->canPaste());
}

}  // namespace veltrano
