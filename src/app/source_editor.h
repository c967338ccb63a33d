#pragma once
// The document editor: a plain-text editor (it keeps character colours, undo,
// selection, word wrap and printing, and stays fast on documents of hundreds
// of thousands of lines). Every event of the editor that the window has a say
// in passes here:
// - the keys of the window's commands go to those commands: without this the
//   editor's own bindings would win, Ctrl+Z would skip the window's Undo and
//   Ctrl+Del would delete a word instead of the selection;
// - every other key goes to the window's key handler first, which may keep
//   it from the editor;
// - files dragged onto the editor are left to the window, which opens them;
//   text and other addresses are the editor's to insert;
// - a triple click selects the line under the mouse, and a drag after it
//   whole lines, as in a document of one paragraph per line, though the
//   editor's paragraphs hold many lines.
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointF>
#include <functional>
#include <optional>

namespace veltrano {

class SourceEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SourceEditor(QWidget* parent = nullptr);

    // Answers true when it used the key, which then does not reach the editor.
    using KeyHandler = std::function<bool(QKeyEvent* key)>;
    void setKeyHandler(KeyHandler handler);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool IsWindowShortcut(const QKeyEvent& key) const;
    // Ignores a drag that brings files; answers whether it did.
    static bool LeaveToWindow(QDropEvent* event);

    // A line's document positions, its line break included.
    struct LineSpan {
        int start;
        int end;
    };
    LineSpan LineAround(const QTextCursor& at) const;
    // Selects from the anchor line to the current one, both whole.
    void SelectLines(const LineSpan& anchor, const LineSpan& current);
    QPoint ScrollPosition() const;
    void ScrollTo(const QPoint& position);

    KeyHandler FKeyHandler;
    // The last double click: a press soon after near it is a triple click.
    QElapsedTimer FDoubleClicked;
    QPointF FDoubleClickAt;
    // The line a triple click selected, while its button is down.
    std::optional<LineSpan> FClickedLine;
};

// The first local file a drag brings; empty when it brings none.
QString FirstLocalFile(const QMimeData* data);

}  // namespace veltrano
