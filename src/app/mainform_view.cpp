// The View menu's toggles: the tool bar and the editor's word wrap.
#include <QToolBar>

#include "app/source_editor.h"
#include "app/mainform.h"

namespace veltrano {

void TMainForm::MenuToolBarClick() {
    SetToolBarShown(MenuToolBar->isChecked());
}

void TMainForm::MenuWordWrapClick() {
    SetWordWrap(MenuWordWrap->isChecked());
}

void TMainForm::SetToolBarShown(bool shown) {
    MenuToolBar->setChecked(shown);
    ToolBar1->setVisible(shown);
    resize(width(), height() + (shown ? ToolBar1->height() : -ToolBar1->height()));
}

void TMainForm::SetWordWrap(bool on) {
    MenuWordWrap->setChecked(on);
    Editor->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

}  // namespace veltrano
