// SPDX-License-Identifier: GPL-3.0-or-later
// The View menu: the tool bar and word-wrap toggles, and View as webpage;
// the Colour Source option, which changes how the editor looks.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QToolBar>
#include <QUrl>
#include <stdexcept>

#include "app/mainform.h"
#include "app/source_editor.h"
#include "app/source_highlighter.h"
#include "app/user_interface.h"

namespace veltrano {

void TMainForm::MenuToolBarClick() { SetToolBarShown(MenuToolBar->isChecked()); }

void TMainForm::MenuWordWrapClick() { SetWordWrap(MenuWordWrap->isChecked()); }

void TMainForm::MenuLineNumbersClick() { SetLineNumbersShown(MenuLineNumbers->isChecked()); }

void TMainForm::SetLineNumbersShown(bool shown) {
    MenuLineNumbers->setChecked(shown);
    Editor->SetLineNumbersShown(shown);
}

void TMainForm::ActionOptionsColourSourceExecute() { ApplySourceColouring(); }

void TMainForm::ApplySourceColouring() {
    EditorHighlighter->setEnabled(ActionOptionsColourSource->isChecked() && !FDocument->isConverted());
}

void TMainForm::SetToolBarShown(bool shown) {
    MenuToolBar->setChecked(shown);
    ToolBar1->setVisible(shown);
    // A maximized or full-screen window keeps its size: the editor takes or
    // gives the tool bar's space.
    if (!isMaximized() && !isFullScreen())
        resize(width(), height() + (shown ? ToolBar1->height() : -ToolBar1->height()));
}

void TMainForm::SetWordWrap(bool on) {
    MenuWordWrap->setChecked(on);
    Editor->setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}

void TMainForm::ShowInBrowser(const QString& path) {
    if (!FUserInterface.OpenUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(path))))
        throw std::runtime_error(tr("Cannot show %1: no web browser could be started").arg(path).toStdString());
}

void TMainForm::ActionViewAsWebPageExecute() {
    // The window repaints before anything comes up in front of it.
    QCoreApplication::processEvents();
    if (FDocument->isConverted()) {
        ShowInBrowser(FDocument->codeHtmPath());
        return;
    }
    MessageRequest question;
    question.caption = tr("Viewing as webpage not possible");
    question.text =
        tr("The text has not been converted to HTML.\n"
           "Do you want to convert the text right now?");
    question.icon = MessageIcon::Information;
    question.buttons = MessageButtons::YesNo;
    question.topmost = true;
    if (FUserInterface.ShowMessage(this, question) != Answer::Yes)
        return;
    // As if the user chose both commands: a disabled one does nothing. After
    // an aborted conversion the second one asks again.
    if (ActionEditConvertToHtml->isEnabled())
        ActionEditConvertToHtmlExecute();
    if (ActionViewAsWebPage->isEnabled())
        ActionViewAsWebPageExecute();
}

}  // namespace veltrano
