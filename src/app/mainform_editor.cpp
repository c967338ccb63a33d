// The editor commands, the action states and the editor's keys.
#include <QAction>
#include <QKeyEvent>
#include <QTextCursor>
#include <functional>

#include "app/source_editor.h"
#include "app/mainform.h"

namespace veltrano {
namespace {

// The chord letter's key: Ctrl+Shift with it arms the progress window's
// hidden look. Qt names a letter key by the letter the keyboard layout types
// with it, so this is the key that types "k" on any layout.
constexpr int kHiddenChordKey = Qt::Key_K;

// Hands the events of one object to a function first; the function answers
// true when the object is not to see the event.
class EventHook : public QObject {
public:
    EventHook(QObject* watched, std::function<bool(QEvent*)> onEvent)
        : QObject(watched), FOnEvent(std::move(onEvent)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return FOnEvent(event); }

private:
    std::function<bool(QEvent*)> FOnEvent;
};

}  // namespace

void TMainForm::connectEditorEvents() {
    connect(Editor, &QPlainTextEdit::textChanged, this, [this] { RunCommand([this] { EditorChange(); }); });
    // Keys reach the editor itself, drags its viewport. Other events pass by
    // untouched, also while the window is being destroyed.
    const auto onEvent = [this](QEvent* event) {
        switch (event->type()) {
        case QEvent::KeyPress:
            FormKeyDown(static_cast<QKeyEvent*>(event));
            return EditorKeyDown(static_cast<QKeyEvent*>(event));
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return EditorDragEvent(static_cast<QDropEvent*>(event));
        default:
            return false;
        }
    };
    new EventHook(Editor, onEvent);
    new EventHook(Editor->viewport(), onEvent);
}

void TMainForm::EditorChange() {
    if (Editor->document()->isEmpty()) {
        ResetDocument();
        return;
    }
    if (!FConverted) {
        for (QAction* action : {ActionViewAsWebPage, ActionEditConvertToHtml, ActionEditMark})
            action->setEnabled(true);
    }
    for (QAction* action : {ActionEditSelectAll, ActionEditDelete, ActionFilePrint})
        action->setEnabled(true);
}

void TMainForm::EditorUndo() {
    Editor->undo();
}

void TMainForm::ActionEditDeleteExecute() {
    // Past the clipboard: what is deleted is gone, save for Undo.
    Editor->textCursor().removeSelectedText();
}

void TMainForm::ActionEditSelectAllExecute() {
    Editor->selectAll();
}

void TMainForm::FormKeyDown(QKeyEvent* event) {
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held == (Qt::ShiftModifier | Qt::ControlModifier) && event->key() == kHiddenChordKey)
        FHiddenArmed = true;
}

bool TMainForm::EditorKeyDown(QKeyEvent* event) {
    // Outside find mode every key has its ordinary effect in the editor.
    return FindModeKeyDown(event);
}

}  // namespace veltrano
