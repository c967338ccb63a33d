// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/source_editor_accessible.h"

#include <QAccessible>

#include "app/source_editor.h"

namespace veltrano {
namespace {

using Sci = QsciScintillaBase;

// The factory Qt asks for each object's accessible; for any object that is not a SourceEditor it
// answers null, which leaves the object to the other factories and to Qt's own.
QAccessibleInterface* MakeAccessible(const QString&, QObject* object) {
    // Asked first with the class's own name, so this one comes before the
    // component's.
    if (auto* editor = qobject_cast<SourceEditor*>(object))
        return new SourceEditorAccessible(editor);
    return nullptr;
}

}  // namespace

void InstallSourceEditorAccessible() {
    // A function-local static is initialised once, on the first call, so the factory is installed
    // once however often this runs.
    static const bool installed = [] {
        QAccessible::installFactory(MakeAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

// Counts characters over the bytes [0, position), so its cost grows with the position; in the text
// "aé b" the é takes two bytes, and position 3, just after it, gives offset 2.
int AccessibleOffset(const SourceEditor& editor, std::size_t position) {
    return int(editor.SendScintilla(Sci::SCI_COUNTCHARACTERS, 0UL, long(position)));
}

// Walks offset characters forward from the start. For "aé" (3 bytes), offset 2 gives 3, and offset
// 5, past the end, gets 0 from the component and so 3, the text's length.
std::size_t AccessiblePosition(const SourceEditor& editor, int offset) {
    if (offset <= 0)
        return 0;
    // Past the end the component answers 0.
    const auto position = std::size_t(editor.SendScintilla(Sci::SCI_POSITIONRELATIVE, 0UL, long(offset)));
    return position == 0 ? editor.TextLength() : position;
}

SourceEditorAccessible::SourceEditorAccessible(SourceEditor* editor)
    : QAccessibleWidget(editor, QAccessible::EditableText) {}

// The constructor takes a SourceEditor, so the widget is always one.
SourceEditor* SourceEditorAccessible::editor() const { return static_cast<SourceEditor*>(widget()); }

// Hands out the two text interfaces this class implements; every other kind is the widget's.
void* SourceEditorAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// Only selection 0 exists, and only while it is not empty; otherwise both offsets stay 0.
void SourceEditorAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !editor()->HasSelection())
        return;
    *startOffset = AccessibleOffset(*editor(), editor()->SelectionStart());
    *endOffset = AccessibleOffset(*editor(), editor()->SelectionEnd());
}

int SourceEditorAccessible::selectionCount() const { return editor()->HasSelection() ? 1 : 0; }

void SourceEditorAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

// Collapses the selection onto the caret, which stays where it was.
void SourceEditorAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        editor()->SelectBytes(editor()->CaretPosition(), editor()->CaretPosition());
}

// The start offset becomes the anchor and the end offset the caret, so the caret lands at
// endOffset even when it comes before startOffset.
void SourceEditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0)
        editor()->SelectBytes(AccessiblePosition(*editor(), startOffset), AccessiblePosition(*editor(), endOffset));
}

int SourceEditorAccessible::cursorPosition() const { return AccessibleOffset(*editor(), editor()->CaretPosition()); }

void SourceEditorAccessible::setCursorPosition(int position) {
    const std::size_t at = AccessiblePosition(*editor(), position);
    editor()->SelectBytes(at, at);
}

// Only the value is the editor's text; name, description and the other kinds come from the widget.
QString SourceEditorAccessible::text(QAccessible::Text type) const {
    if (type != QAccessible::Value)
        return QAccessibleWidget::text(type);
    const std::string_view text = editor()->TextView();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The end is clamped to the start, so a reversed range reads as an empty string.
QString SourceEditorAccessible::text(int startOffset, int endOffset) const {
    const std::size_t start = AccessiblePosition(*editor(), startOffset);
    const std::size_t end = std::max(start, AccessiblePosition(*editor(), endOffset));
    const std::string_view text = editor()->RangeView(start, end - start);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

int SourceEditorAccessible::characterCount() const { return AccessibleOffset(*editor(), editor()->TextLength()); }

QRect SourceEditorAccessible::characterRect(int offset) const {
    const std::size_t position = AccessiblePosition(*editor(), offset);
    const auto next =
        std::size_t(editor()->SendScintilla(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(position)));
    const auto x = int(editor()->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, long(position)));
    const auto y = int(editor()->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, long(position)));
    const auto nextX = int(editor()->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, long(next)));
    const auto height = int(editor()->SendScintilla(Sci::SCI_TEXTHEIGHT, 0UL));
    const QRect rect(x, y, std::max(1, nextX - x), height);
    return QRect(editor()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

// The component answers a negative position when no character lies near the point; that becomes
// -1.
int SourceEditorAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = editor()->viewport()->mapFromGlobal(point);
    const long position = editor()->SendScintilla(Sci::SCI_POSITIONFROMPOINTCLOSE,
                                                  static_cast<unsigned long>(local.x()), long(local.y()));
    return position < 0 ? -1 : AccessibleOffset(*editor(), std::size_t(position));
}

// The component takes the position it shows for sure second and the one it shows if it can first,
// so the start is passed as the one it must show.
void SourceEditorAccessible::scrollToSubstring(int startIndex, int endIndex) {
    editor()->SendScintilla(Sci::SCI_SCROLLRANGE, static_cast<unsigned long>(AccessiblePosition(*editor(), endIndex)),
                            long(AccessiblePosition(*editor(), startIndex)));
}

// No attributes: an empty run at the offset.
QString SourceEditorAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return QString();
}

void SourceEditorAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, {}); }

void SourceEditorAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

// deleteText and insertText come here with empty text or an empty range. The end is clamped to the
// start, so a reversed range replaces nothing and inserts at the start. The byte count of the text
// is passed with it.
void SourceEditorAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    const std::size_t start = AccessiblePosition(*editor(), startOffset);
    const std::size_t end = std::max(start, AccessiblePosition(*editor(), endOffset));
    const QByteArray utf8 = text.toUtf8();
    editor()->SendScintilla(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), long(end));
    editor()->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.constData());
}

}  // namespace veltrano
