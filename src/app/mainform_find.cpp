// SPDX-License-Identifier: GPL-3.0-or-later
// The find dialog, Find Next and the editor keys of find mode.
//
// Positions are those of the editor's text, in bytes of its UTF-8. Case is
// folded letter by letter, alike in both directions; whole words are bounded
// by anything but an ASCII letter or digit.
#include <QKeyEvent>
#include <optional>

#include "app/find_dialog.h"
#include "app/mainform.h"
#include "app/settings_keys.h"
#include "app/source_editor.h"
#include "app/user_interface.h"
#include "support/settings_store.h"

namespace veltrano {
namespace {

bool IsAsciiLetterOrDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

struct Match {
    int start;
    int end;
};

// The bytes of UTF-8 that the first units UTF-16 units of text take.
int Utf8Length(QStringView text, qsizetype units) { return int(text.first(units).toUtf8().size()); }

// The first match of sought from byte `from` on (down), or the last one that
// starts before it (up); none for an empty text. Compared in UTF-16 as the
// find of a text document compares, case folded letter by letter.
std::optional<Match> FindIn(const SourceEditor& editor, const QString& sought, int from, bool down, bool matchCase,
                            bool wholeWord) {
    if (sought.isEmpty())
        return std::nullopt;
    const std::string_view bytes = editor.TextView();
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    const qsizetype start = QString::fromUtf8(bytes.data(), std::min<qsizetype>(from, qsizetype(bytes.size()))).size();
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const auto bounded = [&](qsizetype at) {
        const qsizetype after = at + sought.size();
        return !wholeWord || ((at == 0 || !IsAsciiLetterOrDigit(text[at - 1])) &&
                              (after >= text.size() || !IsAsciiLetterOrDigit(text[after])));
    };
    qsizetype at = down ? text.indexOf(sought, start, cs) : (start == 0 ? -1 : text.lastIndexOf(sought, start - 1, cs));
    while (at >= 0 && !bounded(at))
        at = down ? text.indexOf(sought, at + 1, cs) : (at == 0 ? -1 : text.lastIndexOf(sought, at - 1, cs));
    if (at < 0)
        return std::nullopt;
    return Match{Utf8Length(text, at), Utf8Length(text, at + sought.size())};
}

}  // namespace

void TMainForm::ActionFindExecute() {
    if (FFind.FFindDlgOpen)
        return;
    FFind.FFoundPos = 0;
    if (!FindDialog) {
        FindDialog = new TFindDialog(this);
        // Every option off: the stored ones are switched on below.
        FindDialog->setOptions({});
        connect(FindDialog, &TFindDialog::OnFind, this, &TMainForm::FindDialogFind);
        connect(FindDialog, &TFindDialog::OnClose, this, &TMainForm::FindDialogClose);
        // F3 and Shift+F3 work while the dialog has the focus, too.
        FindDialog->addActions({MenuFindNext, MenuFindPrevious});
    }
    FFind.FFindDlgPos = ReadFindDialogPosition(pos());
    FindDialog->setPosition(FFind.FFindDlgPos);
    // Options are only switched on here; one stored as off keeps the
    // dialog's state.
    TFindDialog::TFindOptions options = FindDialog->options();
    if (FSettings->ReadBool(SettingsKeys::Settings, SettingsKeys::FindDlgMatchCase, false))
        options |= TFindDialog::frMatchCase;
    if (FSettings->ReadBool(SettingsKeys::Settings, SettingsKeys::FindDlgWholeWord, false))
        options |= TFindDialog::frWholeWord;
    if (FSettings->ReadBool(SettingsKeys::Settings, SettingsKeys::FindDlgFindDown, true))
        options |= TFindDialog::frDown;
    FindDialog->setOptions(options);
    FindDialog->execute();
}

void TMainForm::FindDialogFind() {
    FindDialog->execute();
    FFind.FFindDlgOpen = true;
    const QString sought = FindDialog->findText();
    const TFindDialog::TFindOptions options = FindDialog->options();
    const bool matchCase = options.testFlag(TFindDialog::frMatchCase);
    const bool wholeWord = options.testFlag(TFindDialog::frWholeWord);
    if (options.testFlag(TFindDialog::frDown)) {
        const std::optional<Match> found = FindIn(*Editor, sought, FFind.FSearchPos, true, matchCase, wholeWord);
        FFind.FFoundPos = found ? found->start : -1;
        if (!found)
            ReportNotFound();
        else
            SelectMatch(found->start, found->end, found->end);
        return;
    }
    const int start = FFind.FSearchPos == 0 ? int(Editor->TextLength()) : FFind.FSearchPos;
    const std::optional<Match> found = FindIn(*Editor, sought, start, false, matchCase, wholeWord);
    if (!found)
        ReportNotFound();
    else
        SelectMatch(found->start, found->end, found->start);
}

void TMainForm::SelectMatch(int matchPos, int matchEnd, int nextPos) {
    // The window comes forward with the editor, so that the selection shows
    // while the dialog stays open.
    activateWindow();
    Editor->setFocus();
    Editor->SelectBytes(std::size_t(matchPos), std::size_t(matchEnd));
    FFind.FSearchPos = nextPos;
}

void TMainForm::ReportNotFound() {
    FindDialog->closeDialog();
    MessageRequest message;
    message.caption = AppCaption;
    message.text = tr("\"%1\" not found").arg(FindDialog->findText());
    message.icon = MessageIcon::Information;
    message.buttons = MessageButtons::Ok;
    message.topmost = true;
    FUserInterface.ShowMessage(this, message);
    FFind.FSearchPos = 0;
}

void TMainForm::FindDialogClose() {
    FFind.FFindDlgOpen = false;
    FFind.FFindDlgPos = FindDialog->position();
    const TFindDialog::TFindOptions options = FindDialog->options();
    using namespace SettingsKeys;
    FSettings->WriteInteger(Settings, FindDlgXpos, FFind.FFindDlgPos.x());
    FSettings->WriteInteger(Settings, FindDlgYpos, FFind.FFindDlgPos.y());
    FSettings->WriteBool(Settings, FindDlgMatchCase, options.testFlag(TFindDialog::frMatchCase));
    FSettings->WriteBool(Settings, FindDlgWholeWord, options.testFlag(TFindDialog::frWholeWord));
    FSettings->WriteBool(Settings, FindDlgFindDown, options.testFlag(TFindDialog::frDown));
}

void TMainForm::FindAgain(bool down) {
    const bool dialogDown = FindDialog && FindDialog->options().testFlag(TFindDialog::frDown);
    // In find mode, Find Next searches on as the dialog's button does.
    if (FFind.FFindDlgOpen && down == dialogDown) {
        FindDialogFind();
        return;
    }
    if (!FindDialog || FindDialog->findText().isEmpty()) {
        ActionFindExecute();
        return;
    }
    // On from the selection, which a match leaves on itself; from the top
    // (or the end) after a search that found nothing.
    const int from = FFind.FSearchPos == 0 ? (down ? 0 : int(Editor->TextLength()))
                                           : int(down ? Editor->SelectionEnd() : Editor->SelectionStart());
    const TFindDialog::TFindOptions options = FindDialog->options();
    const std::optional<Match> found =
        FindIn(*Editor, FindDialog->findText(), from, down, options.testFlag(TFindDialog::frMatchCase),
               options.testFlag(TFindDialog::frWholeWord));
    if (!found)
        ReportNotFound();
    else  // the dialog's next search goes on past this match, its own way
        SelectMatch(found->start, found->end, dialogDown ? found->end : found->start);
}

void TMainForm::MenuFindNextClick() { FindAgain(!FindDialog || FindDialog->options().testFlag(TFindDialog::frDown)); }

void TMainForm::MenuFindPreviousClick() {
    FindAgain(FindDialog && !FindDialog->options().testFlag(TFindDialog::frDown));
}

void TMainForm::CloseFindDialog() {
    if (FFind.FFindDlgOpen)
        FindDialog->closeDialog();
}

bool TMainForm::EditorKeyDown(QKeyEvent* event) {
    // Outside find mode every key has its ordinary effect in the editor.
    if (!FFind.FFindDlgOpen)
        return false;
    switch (event->key()) {
        case Qt::Key_F3:
            // Plain F3 is Find Next's shortcut; with a modifier held it comes here.
            FindDialogFind();
            return true;
        case Qt::Key_Escape:
            CloseFindDialog();
            return true;
        case Qt::Key_F4:
            // Alt+F4 goes on to close the window as well.
            if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
                CloseFindDialog();
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            FindDialogFind();
            return true;
        default:
            return false;
    }
}

}  // namespace veltrano
