// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What assistive technology reads of the document editor: its text, caret
// and selection, in characters, and edits made through it.
//
// The editor component's own account counts the characters from the start
// of the text at every change and every move of the caret, whether anyone
// listens or not, which at a hundred thousand lines costs more than a key
// may. This one counts only when asked, and the editor tells of changes and
// caret moves only while assistive technology listens.
#include <QAccessibleWidget>
#include <cstddef>

namespace veltrano {

class SourceEditor;

// Makes every SourceEditor's accessible one of these; more calls do nothing.
void InstallSourceEditorAccessible();

// The character offset of a byte position of editor's text, and back.
int AccessibleOffset(const SourceEditor& editor, std::size_t position);
std::size_t AccessiblePosition(const SourceEditor& editor, int offset);

class SourceEditorAccessible : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface {
public:
    explicit SourceEditorAccessible(SourceEditor* editor);

    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(QAccessible::Text type) const override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    SourceEditor* editor() const;
};

}  // namespace veltrano
