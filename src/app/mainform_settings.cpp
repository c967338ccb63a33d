// The window's settings: read at start-up, stored by a close request that is
// allowed.
#include <QCloseEvent>
#include <QTemporaryDir>

#include "app/mainform.h"
#include "app/user_interface.h"
#include "support/mru.h"
#include "support/settings_store.h"

namespace veltrano {

void TMainForm::ReadViewOptions() {
    SetToolBarShown(FSettings->ReadBool(SettingsSection, QStringLiteral("Toolbar"), true));
    SetWordWrap(FSettings->ReadBool(SettingsSection, QStringLiteral("WordWrap"), false));
    ActionOptionsLineNumbering->setChecked(
        FSettings->ReadBool(SettingsSection, QStringLiteral("LineNumbering"), false));
}

void TMainForm::ReadRecentFiles() {
    // Oldest first, so that the entry stored under 0 ends up on top.
    const int count = FSettings->ReadInteger(MruSection, QStringLiteral("count"), 0);
    for (int i = count - 1; i >= 0; --i)
        FMru->AddFile(FSettings->ReadString(MruSection, QString::number(i), QString()));
}

void TMainForm::ReadWindowPlacement() {
    const int left = FSettings->ReadInteger(SettingsSection, QStringLiteral("FrmLeft"), x());
    const int top = FSettings->ReadInteger(SettingsSection, QStringLiteral("FrmTop"), y());
    const int width = FSettings->ReadInteger(SettingsSection, QStringLiteral("FrmWidth"), this->width());
    const int height = FSettings->ReadInteger(SettingsSection, QStringLiteral("FrmHeight"), this->height());
    move(left, top);
    resize(width, height);
    switch (FSettings->ReadInteger(SettingsSection, QStringLiteral("FrmWindowState"), 0)) {
    case 0: setWindowState(Qt::WindowNoState); break;
    case 1: setWindowState(Qt::WindowMinimized); break;
    case 2: setWindowState(Qt::WindowMaximized); break;
    default: break;
    }
    // Beside the window's normal place, whatever its state.
    FFindDlgPos = QPoint(FSettings->ReadInteger(SettingsSection, QStringLiteral("FindDlgXpos"), left + 10),
                         FSettings->ReadInteger(SettingsSection, QStringLiteral("FindDlgYpos"), top + 100));
}

bool TMainForm::FormCloseQuery() {
    // The question comes first: it is asked even when a running conversion
    // then refuses the close.
    if (QuerySaveChanges() == AnswerCancel || FConverting)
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
    FSettings->WriteBool(SettingsSection, QStringLiteral("Toolbar"), MenuToolBar->isChecked());
    FSettings->WriteBool(SettingsSection, QStringLiteral("WordWrap"), MenuWordWrap->isChecked());
    FSettings->WriteBool(SettingsSection, QStringLiteral("LineNumbering"), ActionOptionsLineNumbering->isChecked());
    FSettings->WriteString(SettingsSection, QStringLiteral("InitialDir"), FInitialDir);
    FSettings->WriteInteger(SettingsSection, QStringLiteral("FrmWindowState"), windowState);
    FSettings->WriteInteger(SettingsSection, QStringLiteral("FrmLeft"), x());
    FSettings->WriteInteger(SettingsSection, QStringLiteral("FrmTop"), y());
    FSettings->WriteString(SettingsSection, QStringLiteral("AppVersion"), QString::fromLatin1(kVersion.data(), qsizetype(kVersion.size())));
    // A minimized or maximized window keeps the normal size stored before.
    if (windowState == 0) {
        FSettings->WriteInteger(SettingsSection, QStringLiteral("FrmWidth"), width());
        FSettings->WriteInteger(SettingsSection, QStringLiteral("FrmHeight"), height());
    }
}

void TMainForm::WriteRecentFiles() {
    // Values left from a longer list stay; "count" makes them unread.
    FSettings->WriteInteger(MruSection, QStringLiteral("count"), FMru->Count());
    for (int i = 0; i < FMru->Count(); ++i)
        FSettings->WriteString(MruSection, QString::number(i), FMru->Files().at(i));
}

}  // namespace veltrano
