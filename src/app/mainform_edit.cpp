// The Edit menu's editor commands (Cut, Copy, Copy as HTML, Paste, Delete,
// Select All), the editor's change event, and the enabled state of every
// action that depends on the document.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <optional>

#include "app/html_clipboard.h"
#include "app/mainform.h"
#include "app/red_runs.h"
#include "app/source_editor.h"
#include "convert/document_text.h"
#include "convert/html_document.h"

namespace veltrano {

void TMainForm::ActionEditDeleteExecute() {
    // Past the clipboard: what is deleted is gone, save for Undo.
    Editor->textCursor().removeSelectedText();
}

void TMainForm::ActionEditSelectAllExecute() {
    Editor->selectAll();
}

void TMainForm::ActionEditCopyAsHtmlExecute() {
    // Read from the editor only: the document, its marks and FLines stay as
    // they are, and no progress is shown.
    const QTextCursor selection = Editor->textCursor();
    if (FDocument.FConverted) {
        // The page the editor holds, as Save would write it.
        const std::string page = JoinLines(EditorLines());
        QGuiApplication::clipboard()->setMimeData(HtmlMimeData(page, Editor->toPlainText()).release());
        return;
    }
    HtmlCopySource source;
    source.lines = EditorLines();
    source.marks = RedRuns(*Editor->document());
    source.title = ExtractFileName(FDocument.FFileName.toStdString());
    const PageOptions chosen = ChosenPageOptions();
    source.numbering = chosen.numbering;
    source.firstNumber = chosen.firstNumber;
    // Mail programs drop style sheets: the modern page goes with its styles inline.
    source.style = chosen.style == PageStyle::Classic ? PageStyle::Classic : PageStyle::Inline;
    std::optional<LineSpan> span;
    QString plainText;
    if (selection.hasSelection()) {
        span = SelectedLines(*Editor->document(), selection.selectionStart(), selection.selectionEnd());
        // As Copy puts it on the clipboard.
        plainText = selection.selection().toPlainText();
    } else {
        plainText = Editor->toPlainText();
    }
    QGuiApplication::clipboard()->setMimeData(HtmlMimeData(CopiedPage(source, span), plainText).release());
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
    ActionEditCopyAsHtml->setEnabled(hasText);
    ActionFilePrint->setEnabled(FTextArrived);
    ActionEditCut->setEnabled(hasSelection);
    ActionEditCopy->setEnabled(hasSelection);
    ActionEditPaste->setEnabled(Editor->canPaste());
    // Reset, conversion and its undo all pass here.
    ApplySourceColouring();
}

}  // namespace veltrano
