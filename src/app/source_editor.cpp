#include "app/source_editor.h"

#include <QAction>
#include <QKeyEvent>

namespace veltrano {

SourceEditor::SourceEditor(QWidget* parent) : QPlainTextEdit(parent) {}

bool SourceEditor::event(QEvent* event) {
    // An ignored override lets the window's shortcut run. When its command is
    // disabled the key comes back here as an ordinary key press.
    if (event->type() == QEvent::ShortcutOverride && IsWindowShortcut(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QPlainTextEdit::event(event);
}

bool SourceEditor::IsWindowShortcut(const QKeyEvent& key) const {
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (const QAction* action : window()->actions()) {
        if (action->shortcut() == pressed)
            return true;
    }
    return false;
}

}  // namespace veltrano
