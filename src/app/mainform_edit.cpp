// SPDX-License-Identifier: GPL-3.0-or-later
// The Edit menu's editor commands (Cut, Copy, Copy as HTML, Paste, Delete,
// Select All), the editor's change event, and the enabled state of every
// action that depends on the document.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <optional>
#include <stdexcept>

#include "app/html_clipboard.h"
#include "app/mainform.h"
#include "app/red_runs.h"
#include "app/source_editor.h"
#include "convert/document_text.h"
#include "convert/html_document.h"
#include "support/rich_text_snapshot.h"

namespace veltrano {

void TMainForm::ActionEditDeleteExecute() {
    // Past the clipboard: what is deleted is gone, save for Undo.
    Editor->removeSelectedText();
}

void TMainForm::ActionEditSelectAllExecute() { Editor->selectAll(); }

HtmlCopySource TMainForm::CopySource(std::string_view text, const TextRuns& marks, const PageOptions& options) const {
    HtmlCopySource source;
    source.lines = SplitLines(text);
    source.marks = RedRuns(text, marks);
    source.title = ExtractFileName(FDocument->fileName().toStdString());
    source.numbering = options.numbering;
    source.firstNumber = options.firstNumber;
    // Mail programs drop style sheets: the modern page goes with its styles inline.
    source.style = options.style == PageStyle::Classic ? PageStyle::Classic : PageStyle::Inline;
    source.rules = options.rules;
    return source;
}

void TMainForm::ActionEditCopyAsHtmlExecute() {
    // Read from the editor only: the document, its marks and FLines stay as
    // they are, and no progress is shown.
    const std::string_view text = Editor->TextView();
    const QString wholeText = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (FDocument->isConverted() && FDocument->convertedOptions().style == PageStyle::Classic) {
        // The page the editor holds, as Save would write it.
        const std::string page = JoinLines(FDocument->editorLines());
        QGuiApplication::clipboard()->setMimeData(HtmlMimeData(page, wholeText).release());
        return;
    }
    if (FDocument->isConverted()) {
        // A modern page goes as its inline form, made again from the source
        // it was made of: the snapshot.
        const std::optional<MarkedText> snapshot = LoadRichTextFile(FDocument->linesTmpPath());
        if (!snapshot)
            throw std::runtime_error(tr("Cannot open file %1").arg(FDocument->linesTmpPath()).toStdString());
        const HtmlCopySource source = CopySource(snapshot->text, snapshot->marks, FDocument->convertedOptions());
        QGuiApplication::clipboard()->setMimeData(HtmlMimeData(CopiedPage(source, std::nullopt), wholeText).release());
        return;
    }
    const HtmlCopySource source = CopySource(text, Editor->Marks(), ChosenPageOptions());
    std::optional<LineSpan> span;
    QString plainText = wholeText;
    if (Editor->HasSelection()) {
        span = SelectedLines(text, Editor->SelectionStart(), Editor->SelectionEnd());
        // As Copy puts it on the clipboard.
        plainText = Editor->selectedText();
    }
    QGuiApplication::clipboard()->setMimeData(HtmlMimeData(CopiedPage(source, span), plainText).release());
}

void TMainForm::EditorChange() {
    if (Editor->IsEmpty()) {
        ResetDocument();
        return;
    }
    FTextArrived = true;
    updateActionStates();
}

void TMainForm::updateActionStates() {
    const bool hasText = !Editor->IsEmpty();
    const bool hasSelection = Editor->HasSelection();
    ActionEditSelectAll->setEnabled(hasText);
    ActionEditDelete->setEnabled(hasText);
    // Marks and a conversion are for source text; a run in progress may be
    // started again, which ends it and converts the text once.
    ActionEditMark->setEnabled(hasText && !FDocument->isConverted());
    ActionEditConvertToHtml->setEnabled(hasText && !FDocument->isConverted());
    ActionViewAsWebPage->setEnabled(hasText);
    ActionEditCopyAsHtml->setEnabled(hasText);
    ActionFilePrint->setEnabled(FTextArrived);
    MenuReopenWithEncoding->setEnabled(FDocument->hasSourceFile());
    ActionEditCut->setEnabled(hasSelection);
    ActionEditCopy->setEnabled(hasSelection);
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    ActionEditPaste->setEnabled(clipboard && clipboard->hasText() && !clipboard->text().isEmpty());
    UpdateUndoRedo();
    // Reset, conversion and its undo all pass here.
    ApplySourceColouring();
    ShowDocumentEncoding();
}

}  // namespace veltrano
