// Marking passages that the page is to show red, unmarking them, and the Mark
// command's switch between the two.
#include <QAction>
#include <QTextCharFormat>
#include <QTextCursor>
#include <algorithm>

#include "app/glyphs.h"
#include "app/mainform.h"
#include "app/source_editor.h"

namespace veltrano {
namespace {

const QColor kMarkColour(255, 0, 0);

struct MarkModeLook {
    const char* caption;
    const char* shortHint;
    const char* longHint;
    Glyph glyph;
};
constexpr MarkModeLook kMarkLook{"&Mark Selection", "Mark Selection",
                                 "Make the selection appear red when converted to HTML", Glyph::Mark};
constexpr MarkModeLook kUnmarkLook{"Un&mark Selection", "Unmark Selection",
                                   "Make the selection appear normal again when converted to HTML", Glyph::Unmark};

// The selected text as the document's lines hold it: line breaks as CR LF,
// so that a mark over several lines is found in the text being converted;
// the characters of code 32 or less around it cut off.
std::string MarkText(const QTextCursor& selection) {
    QString text = selection.selectedText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.sliced(begin, end - begin).toStdString();
}

bool IsMarkColour(const QTextCharFormat& format) {
    return format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().color().rgb() == kMarkColour.rgb();
}

}  // namespace

TMainForm::MarkMode TMainForm::CurrentMarkMode() const {
    return MarkMode(ActionEditMark->data().toInt());
}

void TMainForm::SetMarkMode(MarkMode mode) {
    // Most caret moves keep the mode; the menus and tool bar need no update then.
    if (ActionEditMark->data().toInt() == int(mode))
        return;
    const MarkModeLook& look = mode == MarkMode::Unmark ? kUnmarkLook : kMarkLook;
    // The action's data is its tag, the number the mode goes by.
    ActionEditMark->setData(int(mode));
    ActionEditMark->setText(QString::fromUtf8(look.caption));
    ActionEditMark->setToolTip(QString::fromUtf8(look.shortHint));
    ActionEditMark->setStatusTip(QString::fromUtf8(look.longHint));
    ActionEditMark->setIcon(GlyphIcon(look.glyph));
}

void TMainForm::ActionEditMarkExecute() {
    QTextCursor selection = Editor->textCursor();
    if (!selection.hasSelection())
        return;
    const std::string text = MarkText(selection);
    if (CurrentMarkMode() == MarkMode::Unmark) {
        // The editor's characters carry nothing but a colour; without one
        // they show in the window-text colour.
        selection.setCharFormat(QTextCharFormat());
        const auto found = std::find(FDocument.FMarks.begin(), FDocument.FMarks.end(), text);
        if (found != FDocument.FMarks.end())
            FDocument.FMarks.erase(found);
        return;
    }
    QTextCharFormat red;
    red.setForeground(kMarkColour);
    selection.mergeCharFormat(red);
    FDocument.FMarks.push_back(text);
}

void TMainForm::EditorSelectionChange() {
    if (!ActionEditMark->isEnabled())
        return;
    const QTextCursor cursor = Editor->textCursor();
    // A cursor without a selection reads the character before it: for a
    // selection, the one just behind its first character.
    QTextCursor reader = cursor;
    if (cursor.hasSelection())
        reader.setPosition(cursor.selectionStart() + 1);
    const QTextCharFormat format = reader.charFormat();
    SetMarkMode(IsMarkColour(format) ? MarkMode::Unmark : MarkMode::Mark);
}

}  // namespace veltrano
