// The find dialog, Find Next and the editor keys of find mode.
//
// Positions are those of the editor's text, in bytes of its UTF-8. Case is
// folded as the editor's own search folds it; whole words are bounded by
// anything but an ASCII letter or digit, in both directions.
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

bool IsAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

struct Match {
    int start;
    int end;
};

// The first match of sought from `from` on (down), or the last one that
// starts before `from` (up); none for an empty text.
std::optional<Match> FindIn(SourceEditor& editor, const QByteArray& sought, int from, bool down, bool matchCase,
                            bool wholeWord) {
    if (sought.isEmpty())
        return std::nullopt;
    const int length = int(editor.TextLength());
    editor.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, matchCase ? QsciScintillaBase::SCFIND_MATCHCASE : 0);
    // Up, a match may reach past `from`: the range ends where the longest
    // such match would.
    int start = down ? from : std::min(length, from + int(sought.size()) - 1);
    const int end = down ? length : 0;
    while (down ? start < end : start > end) {
        editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), long(end));
        const auto found = int(editor.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
                                                    static_cast<uintptr_t>(sought.size()), sought.constData()));
        if (found < 0)
            return std::nullopt;
        const auto matchEnd = int(editor.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND));
        const bool bounded = !wholeWord || ((found == 0 || !IsAsciiLetterOrDigit(editor.CharAt(std::size_t(found - 1)))) &&
                                            (matchEnd >= length || !IsAsciiLetterOrDigit(editor.CharAt(std::size_t(matchEnd)))));
        if (bounded && (down || found < from))
            return Match{found, matchEnd};
        // On from the next place a match could start (down) or end (up).
        start = down ? found + 1 : matchEnd - 1;
    }
    return std::nullopt;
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
    const QByteArray text = sought.toUtf8();
    if (options.testFlag(TFindDialog::frDown)) {
        const std::optional<Match> found = FindIn(*Editor, text, FFind.FSearchPos, true, matchCase, wholeWord);
        FFind.FFoundPos = found ? found->start : -1;
        if (!found)
            ReportNotFound();
        else
            SelectMatch(found->start, found->end, found->end);
        return;
    }
    const int start = FFind.FSearchPos == 0 ? int(Editor->TextLength()) : FFind.FSearchPos;
    const std::optional<Match> found = FindIn(*Editor, text, start, false, matchCase, wholeWord);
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
    message.text = u'"' + FindDialog->findText() + QStringLiteral("\" not found");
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

void TMainForm::MenuFindNextClick() {
    if (FFind.FFindDlgOpen)
        FindDialogFind();
    else
        ActionFindExecute();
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
