#include "app/source_editor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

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

void SourceEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    FDoubleClicked.start();
    FDoubleClickAt = event->position();
}

void SourceEditor::mousePressEvent(QMouseEvent* event) {
    // The editor's own test for a triple click, which then selects the
    // paragraph with its separator.
    const bool tripleClick = event->button() == Qt::LeftButton && FDoubleClicked.isValid() &&
                             FDoubleClicked.elapsed() < QApplication::doubleClickInterval() &&
                             (event->position() - FDoubleClickAt).manhattanLength() < QApplication::startDragDistance();
    FDoubleClicked.invalidate();
    // Taken before the editor scrolls to the end of the paragraph it selects;
    // the view then stays where it was clicked.
    const QTextCursor at = tripleClick ? cursorForPosition(event->position().toPoint()) : QTextCursor();
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QPlainTextEdit::mousePressEvent(event);
    if (tripleClick) {
        SelectLineAt(at);
        horizontalScrollBar()->setValue(scrolled.x());
        verticalScrollBar()->setValue(scrolled.y());
    }
}

void SourceEditor::SelectLineAt(const QTextCursor& at) {
    const QTextBlock block = at.block();
    const QString text = block.text();
    const QTextCursor selected = textCursor();
    if (!text.contains(QChar::LineSeparator) || selected.selectionStart() != block.position())
        return;
    const int offset = at.positionInBlock();
    const qsizetype from = offset == 0 ? 0 : text.lastIndexOf(QChar::LineSeparator, offset - 1) + 1;
    const qsizetype to = text.indexOf(QChar::LineSeparator, offset);
    QTextCursor line(block);
    line.setPosition(block.position() + int(from));
    if (to < 0) {
        // The paragraph's last line, with the paragraph's separator.
        line.setPosition(selected.selectionEnd(), QTextCursor::KeepAnchor);
    } else {
        line.setPosition(block.position() + int(to) + 1, QTextCursor::KeepAnchor);
    }
    setTextCursor(line);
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
