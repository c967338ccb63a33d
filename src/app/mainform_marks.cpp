// SPDX-License-Identifier: GPL-3.0-or-later
// Marking passages that the page is to show red, unmarking them, the Mark
// command's switch between the two, and marking lines by number.
#include <QAction>
#include <algorithm>

#include "app/mark_lines_dialog.h"
#include "app/glyphs.h"
#include "app/mainform.h"
#include "app/source_editor.h"

namespace veltrano {
namespace {

struct MarkModeLook {
    const char* caption;
    const char* shortHint;
    const char* longHint;
    Glyph glyph;
};
constexpr MarkModeLook kMarkLook{
    QT_TRANSLATE_NOOP("veltrano::TMainForm", "&Mark Selection"),
    QT_TRANSLATE_NOOP("veltrano::TMainForm", "Mark Selection"),
    QT_TRANSLATE_NOOP("veltrano::TMainForm", "Make the selection appear red when converted to HTML"), Glyph::Mark};
constexpr MarkModeLook kUnmarkLook{
    QT_TRANSLATE_NOOP("veltrano::TMainForm", "Un&mark Selection"),
    QT_TRANSLATE_NOOP("veltrano::TMainForm", "Unmark Selection"),
    QT_TRANSLATE_NOOP("veltrano::TMainForm", "Make the selection appear normal again when converted to HTML"),
    Glyph::Unmark};

bool IsBlankOrBreak(char c) { return static_cast<unsigned char>(c) <= 32; }

// The text of a mark as the document's lines hold it: line breaks as CR LF,
// so that a mark over several lines is found in the text being converted.
std::string MarkText(std::string_view text) {
    std::string mark;
    mark.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            mark += "\r\n";
        } else {
            mark += text[i];
        }
    }
    return mark;
}

}  // namespace

TMainForm::MarkMode TMainForm::CurrentMarkMode() const { return MarkMode(ActionEditMark->data().toInt()); }

void TMainForm::SetMarkMode(MarkMode mode) {
    // Most caret moves keep the mode; the menus and tool bar need no update then.
    if (ActionEditMark->data().toInt() == int(mode))
        return;
    const MarkModeLook& look = mode == MarkMode::Unmark ? kUnmarkLook : kMarkLook;
    // The action's data is its tag, the number the mode goes by.
    ActionEditMark->setData(int(mode));
    ActionEditMark->setText(tr(look.caption));
    ActionEditMark->setToolTip(tr(look.shortHint));
    ActionEditMark->setStatusTip(tr(look.longHint));
    ActionEditMark->setIcon(GlyphIcon(look.glyph));
}

void TMainForm::ActionEditMarkExecute() {
    if (!Editor->HasSelection())
        return;
    const std::string_view text = Editor->TextView();
    std::size_t start = Editor->SelectionStart(), end = Editor->SelectionEnd();
    // A mark leaves out the blanks and line breaks at the selection's ends:
    // two lines marked one after the other stay two marks, and the line
    // break between them stays unmarked.
    while (start < end && IsBlankOrBreak(text[start]))
        ++start;
    while (end > start && IsBlankOrBreak(text[end - 1]))
        --end;
    const std::string mark = MarkText(text.substr(start, end - start));
    if (CurrentMarkMode() == MarkMode::Unmark) {
        Editor->SetMarked(Editor->SelectionStart(), Editor->SelectionEnd(), false);
        FDocument->removeMark(mark);
        return;
    }
    // Blanks alone mark nothing; the (empty) mark is recorded all the same,
    // as the snapshot of the marks has always held it.
    Editor->SetMarked(start, end, true);
    FDocument->addMark(mark);
}

void TMainForm::EditorSelectionChange() {
    if (!ActionEditMark->isEnabled())
        return;
    // The selection's first character, or the one before the caret.
    const bool marked = Editor->HasSelection()
                            ? Editor->IsMarked(Editor->SelectionStart())
                            : Editor->CaretPosition() > 0 && Editor->IsMarked(Editor->CaretPosition() - 1);
    SetMarkMode(marked ? MarkMode::Unmark : MarkMode::Mark);
}

QAction* TMainForm::createMarkLinesItem() {
    MenuMarkLines = new QAction(tr("Mark &Lines\u2026"), this);
    MenuMarkLines->setObjectName(QStringLiteral("MenuMarkLines"));
    MenuMarkLines->setToolTip(tr("Mark Lines"));
    MenuMarkLines->setStatusTip(tr("Make whole lines, given by number, appear red when converted to HTML"));
    MenuMarkLines->setEnabled(ActionEditMark->isEnabled());
    connect(ActionEditMark, &QAction::enabledChanged, MenuMarkLines, &QAction::setEnabled);
    connect(MenuMarkLines, &QAction::triggered, this, [this] { RunCommand([this] { MenuMarkLinesClick(); }); });
    return MenuMarkLines;
}

void TMainForm::MenuMarkLinesClick() {
    // Open, not exec: the window goes on answering, and the dialog goes when closed.
    auto* dialog = new MarkLinesDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const std::vector<LineNumberRange> ranges = dialog->ranges();
        RunCommand([this, ranges] { markLines(ranges); });
    });
    dialog->open();
}

void TMainForm::markLines(const std::vector<LineNumberRange>& ranges) {
    if (!ActionEditMark->isEnabled())
        return;
    // The ranges joined and cut to the lines there are, as the converter's
    // --mark-lines takes them: from each first line's start (its indent too)
    // to the last one's end, so that the page is the converter's.
    const std::string_view text = Editor->TextView();
    std::vector<std::string_view> lines;
    for (std::size_t line = 0; line < Editor->LineCount(); ++line) {
        const std::size_t start = Editor->LineStart(line);
        const std::size_t end = line + 1 < Editor->LineCount() ? Editor->LineStart(line + 1) : text.size();
        std::string_view shown = text.substr(start, end - start);
        while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r'))
            shown.remove_suffix(1);
        lines.push_back(shown);
    }
    std::vector<MarkerRun> markers;
    AddLineMarkers(lines, ranges, Editor->FirstLineNumber(), markers);
    std::vector<std::string> marks;
    for (std::size_t i = 0; i + 1 < markers.size(); i += 2) {
        const std::size_t start = Editor->LineStart(markers[i].line);
        const std::size_t end = Editor->LineStart(markers[i + 1].line) + markers[i + 1].offset;
        marks.push_back(MarkText(text.substr(start, end - start)));
        Editor->SetMarked(start, end, true);
    }
    for (const std::string& mark : marks)
        FDocument->addMark(mark);
    EditorSelectionChange();
}

}  // namespace veltrano
