// The window's settings: read at start-up, stored by a close request that is
// allowed.
#include <QAction>
#include <QCloseEvent>
#include <QTemporaryDir>

#include "app/mainform.h"
#include "app/settings_keys.h"
#include "app/source_editor.h"
#include "app/user_interface.h"
#include "support/mru.h"
#include "support/settings_store.h"

namespace veltrano {

using namespace SettingsKeys;

void TMainForm::ReadViewOptions() {
    SetToolBarShown(FSettings->ReadBool(Settings, Toolbar, true));
    SetWordWrap(FSettings->ReadBool(Settings, WordWrap, false));
    ActionOptionsLineNumbering->setChecked(FSettings->ReadBool(Settings, LineNumbering, false));
}

void TMainForm::ReadRecentFiles() {
    // Oldest first, so that the entry stored under 0 ends up on top.
    const int count = FSettings->ReadInteger(Mru, MruCount, 0);
    for (int i = count - 1; i >= 0; --i)
        FMru->AddFile(FSettings->ReadString(Mru, QString::number(i), QString()));
}

void TMainForm::ReadWindowPlacement() {
    const int left = FSettings->ReadInteger(Settings, FrmLeft, x());
    const int top = FSettings->ReadInteger(Settings, FrmTop, y());
    const int width = FSettings->ReadInteger(Settings, FrmWidth, this->width());
    const int height = FSettings->ReadInteger(Settings, FrmHeight, this->height());
    move(left, top);
    resize(width, height);
    switch (FSettings->ReadInteger(Settings, FrmWindowState, 0)) {
    case 0: setWindowState(Qt::WindowNoState); break;
    case 1: setWindowState(Qt::WindowMinimized); break;
    case 2: setWindowState(Qt::WindowMaximized); break;
    default: break;
    }
    // Beside the window's normal place, whatever its state.
    FFind.FFindDlgPos = ReadFindDialogPosition(QPoint(left, top));
}

QPoint TMainForm::ReadFindDialogPosition(QPoint windowTopLeft) {
    return {FSettings->ReadInteger(Settings, FindDlgXpos, windowTopLeft.x() + 10),
            FSettings->ReadInteger(Settings, FindDlgYpos, windowTopLeft.y() + 100)};
}

bool TMainForm::FormCloseQuery() {
    // The question comes first: it is asked even when a running conversion
    // then refuses the close.
    if (QuerySaveChanges() == Answer::Cancel || FDocument.FConverting)
        return false;
    WriteSettings();
    WriteRecentFiles();
    FWorkingFolder.reset();
    return true;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    RunCommand([&] { mayClose = FormCloseQuery(); });
    event->setAccepted(mayClose);
}

void TMainForm::WriteSettings() {
    const int windowState = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    FSettings->WriteBool(Settings, Toolbar, MenuToolBar->isChecked());
    FSettings->WriteBool(Settings, WordWrap, MenuWordWrap->isChecked());
    FSettings->WriteBool(Settings, LineNumbering, ActionOptionsLineNumbering->isChecked());
    FSettings->WriteString(Settings, InitialDir, FDocument.FInitialDir);
    FSettings->WriteInteger(Settings, FrmWindowState, windowState);
    FSettings->WriteInteger(Settings, FrmLeft, x());
    FSettings->WriteInteger(Settings, FrmTop, y());
    FSettings->WriteString(Settings, AppVersion, QString::fromLatin1(kVersion.data(), qsizetype(kVersion.size())));
    // A minimized or maximized window keeps the normal size stored before.
    if (windowState == 0) {
        FSettings->WriteInteger(Settings, FrmWidth, width());
        FSettings->WriteInteger(Settings, FrmHeight, height());
    }
}

void TMainForm::WriteRecentFiles() {
    // Values left from a longer list stay; "count" makes them unread.
    FSettings->WriteInteger(Mru, MruCount, FMru->Count());
    for (int i = 0; i < FMru->Count(); ++i)
        FSettings->WriteString(Mru, QString::number(i), FMru->Files().at(i));
}

}  // namespace veltrano
