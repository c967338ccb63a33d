// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology reads of the editor, and edits through it.
#include <QAccessible>
#include <gtest/gtest.h>

#include "app/source_editor.h"

namespace veltrano {
namespace {

TEST(SourceEditorAccessible, ReadsAndEditsTheTextInCharacters) {
    SourceEditor editor;
    // Bytes: "é" 0-1, " " 2, "x" 3, line break 4, "a" 5, "b" 6.
    editor.SetUtf8Text("\xC3\xA9 x\nab");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&editor);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 6);
    EXPECT_EQ(text->text(0, 3), QStringLiteral("\u00E9 x"));
    EXPECT_EQ(text->text(4, 99), QStringLiteral("ab"));

    editor.SelectBytes(2, 6);
    EXPECT_EQ(text->cursorPosition(), 5);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 5));
    text->setSelection(0, 0, 2);
    EXPECT_EQ(std::pair(editor.SelectionStart(), editor.SelectionEnd()), std::pair(std::size_t(0), std::size_t(3)));

    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    editable->replaceText(1, 3, QStringLiteral("y"));
    EXPECT_EQ(editor.TextView(), "\xC3\xA9y\nab");
    editable->insertText(0, QStringLiteral("z"));
    editable->deleteText(4, 6);
    EXPECT_EQ(editor.TextView(), "z\xC3\xA9y\n");
}

}  // namespace
}  // namespace veltrano
