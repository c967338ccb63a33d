#pragma once
// The document editor: a plain-text editor (it keeps character colours, undo,
// selection, word wrap and printing, and stays fast on documents of hundreds
// of thousands of lines) that leaves the keys of its window's commands to
// those commands. Without this its own bindings would win: Ctrl+Z would skip
// the window's Undo, and Ctrl+Del would delete a word instead of the selection.
#include <QPlainTextEdit>

namespace veltrano {

class SourceEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SourceEditor(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    bool IsWindowShortcut(const QKeyEvent& key) const;
};

}  // namespace veltrano
