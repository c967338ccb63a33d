// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's text as tests read and set it: through these helpers only, so
// that the tests say what a user sees and does, not how the editor keeps it.
// Positions are bytes of the editor's UTF-8 text.
#include <QString>
#include <cstddef>
#include <string>
#include <vector>

#include "app/mainform.h"
#include "app/source_editor.h"
#include "editor_looks.h"
#include "window_parts.h"

namespace veltrano {

inline QString EditorText(const TMainForm& form) {
    const std::string_view text = EditorOf(form)->TextView();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The whole text, with nothing to undo, as a loaded file's.
inline void SetEditorText(TMainForm& form, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    EditorOf(form)->SetUtf8Text(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

// text in place of the selection, or at the caret, as typing or pasting puts it.
inline void TypeText(TMainForm& form, const QString& text) {
    EditorOf(form)->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, text.toUtf8().constData());
}

// A line of text after the last one.
inline void AppendLine(TMainForm& form, const QString& text) {
    const QByteArray utf8 = "\n" + text.toUtf8();
    EditorOf(form)->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()),
                                  utf8.constData());
}

// Selects from anchor to caret (the caret alone when they are equal).
inline void SelectRange(TMainForm& form, std::size_t anchor, std::size_t caret) {
    EditorOf(form)->SelectBytes(anchor, caret);
}

inline void MoveCaretTo(TMainForm& form, std::size_t position) { EditorOf(form)->SelectBytes(position, position); }

inline void MoveCaretToEnd(TMainForm& form) { MoveCaretTo(form, EditorOf(form)->TextLength()); }

// The middle of the character at position, where the editor shows it.
inline QPoint PointOf(const TMainForm& form, std::size_t position) {
    const auto x = int(EditorOf(form)->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, long(position)));
    const auto y = int(EditorOf(form)->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, long(position)));
    const auto height = int(EditorOf(form)->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    return {x + 2, y + height / 2};
}

inline QString SelectedText(const TMainForm& form) { return EditorOf(form)->selectedText(); }

inline std::vector<std::string> Looks(TMainForm& form) { return Looks(*EditorOf(form), *HighlighterOf(form)); }

}  // namespace veltrano
