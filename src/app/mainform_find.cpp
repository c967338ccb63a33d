// The find dialog, Find Next and the editor keys of find mode.
//
// Positions are those of the editor's document: one per character, one per
// line break. A search downwards is the document's own find; a search upwards
// scans the text here, with whole words bounded by anything but an ASCII
// letter or digit, and case folded as the document's find folds it.
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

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

// Compared as the document's own find compares downwards: with Unicode case
// folding when case does not matter, so that both directions find the same.
bool EqualAt(const QString& text, qsizetype at, const QString& sought, bool matchCase) {
    if (at + sought.size() > text.size())
        return false;
    return QStringView(text).sliced(at, sought.size()).compare(sought, matchCase ? Qt::CaseSensitive
                                                                                   : Qt::CaseInsensitive) == 0;
}

// The last match of sought that starts before `before`, or -1. An empty text
// is found nowhere, as the document's own find has it.
int FindUpwards(const QString& text, const QString& sought, int before, bool matchCase, bool wholeWord) {
    if (sought.isEmpty())
        return -1;
    for (int q = before - 1; q >= 0; --q) {
        if (!EqualAt(text, q, sought, matchCase))
            continue;
        if (wholeWord) {
            const qsizetype after = q + sought.size();
            if ((q > 0 && IsAsciiLetterOrDigit(text[q - 1])) ||
                (after < text.size() && IsAsciiLetterOrDigit(text[after])))
                continue;
        }
        return q;
    }
    return -1;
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
    if (options.testFlag(TFindDialog::frDown)) {
        QTextDocument::FindFlags flags;
        flags.setFlag(QTextDocument::FindCaseSensitively, matchCase);
        flags.setFlag(QTextDocument::FindWholeWords, wholeWord);
        const QTextCursor found = Editor->document()->find(sought, FFind.FSearchPos, flags);
        FFind.FFoundPos = found.isNull() ? -1 : found.selectionStart();
        if (FFind.FFoundPos == -1)
            ReportNotFound();
        else
            SelectMatch(FFind.FFoundPos, FFind.FFoundPos + int(sought.size()));
        return;
    }
    const QString text = Editor->document()->toRawText();
    const int start = FFind.FSearchPos == 0 ? int(text.size()) : FFind.FSearchPos;
    const int found = FindUpwards(text, sought, start, matchCase, wholeWord);
    if (found == -1)
        ReportNotFound();
    else
        SelectMatch(found, found);
}

void TMainForm::SelectMatch(int matchPos, int nextPos) {
    // The window comes forward with the editor, so that the selection shows
    // while the dialog stays open.
    activateWindow();
    Editor->setFocus();
    QTextCursor cursor = Editor->textCursor();
    cursor.setPosition(matchPos);
    cursor.setPosition(matchPos + int(FindDialog->findText().size()), QTextCursor::KeepAnchor);
    Editor->setTextCursor(cursor);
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
