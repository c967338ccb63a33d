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
    FClickedLine.reset();
    // Taken before the editor scrolls to the end of the paragraph it selects.
    const QTextCursor at = tripleClick ? cursorForPosition(event->position().toPoint()) : QTextCursor();
    const QPoint scrolled = ScrollPosition();
    QPlainTextEdit::mousePressEvent(event);
    if (tripleClick) {
        FClickedLine = LineAround(at);
        SelectLines(*FClickedLine, *FClickedLine);
        // The view stays where it was clicked.
        ScrollTo(scrolled);
    }
}

void SourceEditor::mouseMoveEvent(QMouseEvent* event) {
    // A drag after a triple click selects whole lines, where the editor's own
    // would select whole paragraphs.
    const bool byLines = FClickedLine && (event->buttons() & Qt::LeftButton);
    const QTextCursor at = byLines ? cursorForPosition(event->position().toPoint()) : QTextCursor();
    QPlainTextEdit::mouseMoveEvent(event);
    if (byLines) {
        // The editor's own scrolling towards the mouse stands.
        const QPoint scrolled = ScrollPosition();
        SelectLines(*FClickedLine, LineAround(at));
        ScrollTo(scrolled);
    }
}

void SourceEditor::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        FClickedLine.reset();
}

SourceEditor::LineSpan SourceEditor::LineAround(const QTextCursor& at) const {
    const QTextBlock block = at.block();
    const QString text = block.text();
    const int offset = at.positionInBlock();
    const qsizetype from = offset == 0 ? 0 : text.lastIndexOf(QChar::LineSeparator, offset - 1) + 1;
    const qsizetype to = text.indexOf(QChar::LineSeparator, offset);
    // The paragraph's last line ends with the paragraph's separator, but
    // for the document's last.
    const int end = to >= 0 ? block.position() + int(to) + 1
                            : block.position() + block.length() - (block.next().isValid() ? 0 : 1);
    return {block.position() + int(from), end};
}

void SourceEditor::SelectLines(const LineSpan& anchor, const LineSpan& current) {
    QTextCursor lines(document());
    if (current.start >= anchor.start) {
        lines.setPosition(anchor.start);
        lines.setPosition(current.end, QTextCursor::KeepAnchor);
    } else {
        lines.setPosition(anchor.end);
        lines.setPosition(current.start, QTextCursor::KeepAnchor);
    }
    setTextCursor(lines);
}

QPoint SourceEditor::ScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void SourceEditor::ScrollTo(const QPoint& position) {
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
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
