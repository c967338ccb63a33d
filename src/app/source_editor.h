// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document editor: a source-code editor component (one file line is one
// editor line; its text is UTF-8, as the core's). Every event of the editor
// that the window has a say in passes here:
// - the keys of the window's commands go to those commands: without this the
//   editor's own bindings would win, Ctrl+Z would skip the window's Undo and
//   Ctrl+Del would delete a word instead of the selection;
// - every other key goes to the window's key handler first, which may keep
//   it from the editor;
// - files dragged onto the editor are left to the window, which opens them;
//   text and other addresses are the editor's to insert;
// - a double click on white space selects nothing.
//
// It also keeps the marks: passages of the text that the page is to show
// red. They move with edits (typing inside one extends it), Mark and Unmark
// are steps of the editor's undo, and cut, copy, paste and drags within the
// window carry them.
#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/red_runs.h"

namespace veltrano {

class SourceEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit SourceEditor(QWidget* parent = nullptr);

    // Answers true when it used the key, which then does not reach the editor.
    using KeyHandler = std::function<bool(QKeyEvent* key)>;
    void setKeyHandler(KeyHandler handler);

    // The text's font. The component sizes fonts in points only: a font
    // sized in pixels keeps its size on this screen.
    void setFont(const QFont& font);

    // ---- the text, in bytes of UTF-8 ----
    // The whole text; good until the next change.
    std::string_view TextView() const;
    std::size_t TextLength() const;
    // [from, from + length) of the text; good until the next change.
    std::string_view RangeView(std::size_t from, std::size_t length) const;
    char CharAt(std::size_t position) const;
    bool IsEmpty() const { return TextLength() == 0; }
    // The whole text := utf8, unmarked, with nothing to undo and the caret
    // at the start. The editor hears of it as one change; emptied, when
    // given, runs once the old text is gone and before the new one comes in.
    void SetUtf8Text(std::string_view utf8, const std::function<void()>& emptied = {});
    std::size_t SelectionStart() const;
    std::size_t SelectionEnd() const;
    bool HasSelection() const { return SelectionStart() != SelectionEnd(); }
    std::size_t CaretPosition() const;
    // Selects from anchor to caret, and shows the caret.
    void SelectBytes(std::size_t anchor, std::size_t caret);
    // The line number of a position (0 first) and the position a line starts at.
    std::size_t LineOf(std::size_t position) const;
    std::size_t LineStart(std::size_t line) const;
    std::size_t LineCount() const;
    // Where a line's first row is drawn in the viewport, from the rows above
    // it: placing a character would lay its whole line out, which for a line
    // of megabytes takes long.
    long LineTop(std::size_t line) const;

    // Where the caret and the view stand, to come back to.
    struct View {
        std::size_t anchor = 0;
        std::size_t caret = 0;
        std::size_t firstVisibleLine = 0;
        int horizontalOffset = 0;
    };
    View CurrentView() const;
    // Clamped to the text as it now is.
    void RestoreView(const View& view);

    // The modified flag, which the program may also set: a converted page
    // is unsaved work though nobody typed it. Asked of the editor's undo
    // history itself: the component's own flag follows only what it is told
    // of the save point, and a mark step leaves that without a word, so
    // that typing after a mark went unnoticed.
    bool isModified() const { return FModified || SendScintilla(SCI_GETMODIFY) != 0; }
    void setModified(bool modified);

    // ---- marks ----
    TextRuns Marks() const;
    bool IsMarked(std::size_t position) const;
    // The whole marks that reach into [from, to).
    TextRuns MarksAround(std::size_t from, std::size_t to) const;
    // Marks or unmarks [start, end), as one step of undo.
    void SetMarked(std::size_t start, std::size_t end, bool marked);
    // Replaces every mark, with nothing to undo.
    void SetMarks(const TextRuns& runs);
    // Marks show red by themselves, for when no colouring shows them.
    void ShowMarksRed(bool shown);

    // Cut and Delete, whose Undo brings back the marks with the text.
    void cut() override;
    void removeSelectedText() override;

    // ---- the line-number margin ----
    // Numbered as the page numbers lines: from 0, or from the number set.
    void SetLineNumbersShown(bool shown);
    bool LineNumbersShown() const { return FLineNumbers; }
    void SetFirstLineNumber(int number);
    int FirstLineNumber() const { return FFirstLineNumber; }

    // What the page and the snapshot make of the editor's lines.
    static constexpr int kTabWidth = 8;

signals:
    // The text changed: once for each edit or key, and once for a whole new
    // text.
    void changed();
    // Text came in at [position, position + length): told once it is there.
    void inserted(std::size_t position, std::size_t length);
    // The marks of [start, end) changed (the text did not).
    void marksChanged(std::size_t start, std::size_t end);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

private:
    bool IsWindowShortcut(const QKeyEvent& key) const;
    // Ctrl++ and Ctrl+= zoom in, Ctrl+- out, Ctrl+0 back to the normal
    // size; true when the key was one of them.
    bool ZoomKey(const QKeyEvent& key);
    // Ignores a drag that brings files; answers whether it did.
    static bool LeaveToWindow(QDropEvent* event);
    void SelectLinesTo(const QPoint& point);
    QPoint FDoubleClickAt;
    QElapsedTimer FSinceDoubleClick;
    // The line a triple click selected, while the button is down.
    std::optional<std::size_t> FLineDragFrom;
    void UpdateMarginWidth();
    void PaintLineNumbers(QPaintEvent* event);
    void ApplyPaletteColours();

    void InitMarks();
    // Every notice of a change from the editor component.
    void Modified(int position, int type, int length, int token);
    // The text has changed: type tells how (inserted or deleted, by whom).
    void TextChanged(int type, std::size_t position, std::size_t length);
    // The marks' part of a change of the text, and of undo and redo.
    void MarksBeforeChange(int position, int type);
    void MarksAfterInsert(int type, std::size_t position, std::size_t length);
    void UndoMarkStep(int type, int token);
    void FillMarks(std::size_t start, std::size_t end, bool marked);
    // The component's undo brings back the text an edit takes away, but not
    // its marks: edit runs as one step of undo with a step that brings back
    // the marks the selection has now.
    void KeepingMarksOfSelection(const std::function<void()>& edit);

    // Keys come in the thousands, and each notice after a change costs time
    // in proportion to the text before it: the component's accessibility
    // counts the characters from the start of the text for every one. While
    // a key is handled the editor hears only of changes to come, and
    // finishes each once the next one comes or the key is done.
    void RunQuietly(const std::function<void()>& edit);
    void FinishQuietChange();
    struct QuietChange {
        int type;  // as it comes after the change
        std::size_t position;
        std::size_t length;
        // Deleted text, as assistive technology is told of it.
        QString removed;
    };
    void TellAccessibility(const QuietChange& change);
    void TellCaretMoved();
    int FAccessibleCaret = -1;
    bool FQuiet = false;
    std::optional<QuietChange> FQuietChange;
    bool FQuietChanged = false;  // the text changed; told once the key is done

    // One Mark or Unmark, for undo and redo.
    struct MarkStep {
        std::size_t start;
        std::size_t end;
        bool marked;
        TextRuns before;  // the marks of [start, end) before the step
    };
    std::vector<MarkStep> FMarkSteps;
    // The marks of the text a paste or drop is about to insert, relative to
    // its start; set for the next insertion only.
    mutable std::optional<TextRuns> FIncomingMarks;
    // Where text typed over a selection goes, and whether its first
    // character was marked.
    std::optional<std::pair<std::size_t, bool>> FReplacedMark;
    bool FMarksRed = false;
    // A whole new text is going in: its steps are one change.
    bool FReplacing = false;

    bool FModified = false;
    // The modified state last told through modificationChanged.
    bool FReportedModified = false;
    void ReportModified();
    KeyHandler FKeyHandler;
    bool FLineNumbers = true;
    int FFirstLineNumber = 0;
    int FMarginDigits = 0;
};

// The first local file a drag brings; empty when it brings none.
QString FirstLocalFile(const QMimeData* data);

}  // namespace veltrano
