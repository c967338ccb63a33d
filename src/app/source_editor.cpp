#include "app/source_editor.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace veltrano {

QString FirstLocalFile(const QMimeData* data) {
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return QDir::toNativeSeparators(url.toLocalFile());
    }
    return QString();
}

SourceEditor::SourceEditor(QWidget* parent) : QPlainTextEdit(parent) {}

void SourceEditor::setKeyHandler(KeyHandler handler) {
    FKeyHandler = std::move(handler);
}

bool SourceEditor::event(QEvent* event) {
    // An ignored override lets the window's shortcut run. When its command is
    // disabled the key comes back here as an ordinary key press.
    if (event->type() == QEvent::ShortcutOverride && IsWindowShortcut(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void SourceEditor::keyPressEvent(QKeyEvent* event) {
    if (FKeyHandler && FKeyHandler(event))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

// An ignored drag goes on to the window, which takes files; a drop then goes
// where the drag was taken.
bool SourceEditor::LeaveToWindow(QDropEvent* event) {
    if (FirstLocalFile(event->mimeData()).isEmpty())
        return false;
    event->ignore();
    return true;
}

void SourceEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (!LeaveToWindow(event))
        QPlainTextEdit::dragEnterEvent(event);
}

void SourceEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (!LeaveToWindow(event))
        QPlainTextEdit::dragMoveEvent(event);
}

void SourceEditor::dropEvent(QDropEvent* event) {
    if (!LeaveToWindow(event))
        QPlainTextEdit::dropEvent(event);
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
