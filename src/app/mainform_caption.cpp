// SPDX-License-Identifier: GPL-3.0-or-later
// The caption, which names the document's file and shows whether it has
// unsaved changes, and the caret's line and column in the status bar.
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

#include "app/mainform.h"
#include "app/source_editor.h"

namespace veltrano {

void TMainForm::ShowCaption() {
    if (!FDocument->hasSourceFile()) {
        setWindowTitle(AppCaption);
        return;
    }
    const QString modified = Editor->isModified() ? QStringLiteral("*") : QString();
    setWindowTitle(QStringLiteral("%1 [%2%3]").arg(AppCaption, modified, QFileInfo(FDocument->fileName()).fileName()));
}

void TMainForm::createPositionStatus() {
    StatusPosition = new QLabel(StatusBar1);
    StatusPosition->setObjectName(QStringLiteral("StatusPosition"));
    StatusPosition->setToolTip(tr("The caret's line, as the margin numbers it, and column"));
    StatusBar1->addPermanentWidget(StatusPosition);
    ShowCaretPosition();
}

int TMainForm::MarginLine(std::size_t line) const { return int(line) - 1 + Editor->FirstLineNumber(); }

void TMainForm::ShowCaretPosition() {
    int line = 0;
    int column = 0;
    Editor->getCursorPosition(&line, &column);
    // The column as the user counts it: tabs to their width, characters
    // (not bytes) from 1.
    const long caret = long(Editor->CaretPosition());
    column = int(Editor->SendScintilla(QsciScintillaBase::SCI_GETCOLUMN, static_cast<unsigned long>(caret)));
    StatusPosition->setText(tr("Ln %1, Col %2").arg(MarginLine(std::size_t(line) + 1)).arg(column + 1));
}

}  // namespace veltrano
