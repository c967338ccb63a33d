// SPDX-License-Identifier: GPL-3.0-or-later
// The window's settings: read at start-up, stored by a close request that is
// allowed.
#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "app/mainform.h"
#include "app/settings_keys.h"
#include "app/source_editor.h"
#include "app/user_interface.h"
#include "support/mru.h"
#include "support/settings_store.h"
#include "support/working_folder.h"

namespace veltrano {
namespace {

// The length of the overlap of [start, start + length) with [areaStart, areaStart + areaLength).
qint64 Overlap(qint64 start, qint64 length, qint64 areaStart, qint64 areaLength) {
    return std::min(start + length, areaStart + areaLength) - std::max(start, areaStart);
}

// The place (left, top, width, height) moved and shrunk so that it lies on
// the screen that shows most of it (the primary one when none does), no
// smaller than minimum.
QRect FittedToScreen(qint64 left, qint64 top, qint64 width, qint64 height, QSize minimum) {
    const QScreen* chosen = QGuiApplication::primaryScreen();
    qint64 most = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const qint64 across = Overlap(left, width, area.left(), area.width());
        const qint64 down = Overlap(top, height, area.top(), area.height());
        if (across > 0 && down > 0 && across * down > most) {
            most = across * down;
            chosen = screen;
        }
    }
    const QRect area = chosen ? chosen->availableGeometry() : QRect(0, 0, minimum.width(), minimum.height());
    const int fittedWidth = int(std::clamp<qint64>(width, minimum.width(), std::max(area.width(), minimum.width())));
    const int fittedHeight =
        int(std::clamp<qint64>(height, minimum.height(), std::max(area.height(), minimum.height())));
    const int fittedLeft =
        int(std::clamp<qint64>(left, area.left(), std::max(area.left(), area.left() + area.width() - fittedWidth)));
    const int fittedTop =
        int(std::clamp<qint64>(top, area.top(), std::max(area.top(), area.top() + area.height() - fittedHeight)));
    return {fittedLeft, fittedTop, fittedWidth, fittedHeight};
}

}  // namespace

using namespace SettingsKeys;

void TMainForm::ReadViewOptions() {
    SetToolBarShown(FSettings->ReadBool(Settings, Toolbar, true));
    SetWordWrap(FSettings->ReadBool(Settings, WordWrap, false));
    SetLineNumbersShown(FSettings->ReadBool(Settings, ShowLineNumbers, true));
    ActionOptionsLineNumbering->setChecked(FSettings->ReadBool(Settings, LineNumbering, false));
    ActionOptionsColourSource->setChecked(FSettings->ReadBool(Settings, ColourSource, true));
    ReadPageOptions();
    ApplySourceColouring();
}

void TMainForm::ReadRecentFiles() {
    // At most as many as the list holds: the entries beyond would fall off
    // anyway, and the count comes from a file anyone can edit.
    const int count = std::clamp(FSettings->ReadInteger(Mru, MruCount, 0), 0, int(FMru->Capacity()));
    // Oldest first, so that the entry stored under 0 ends up on top.
    for (int i = count - 1; i >= 0; --i)
        FMru->AddFile(FSettings->ReadString(Mru, QString::number(i), QString()));
}

void TMainForm::ReadWindowPlacement() {
    const int left = FSettings->ReadInteger(Settings, FrmLeft, x());
    const int top = FSettings->ReadInteger(Settings, FrmTop, y());
    const int width = FSettings->ReadInteger(Settings, FrmWidth, this->width());
    const int height = FSettings->ReadInteger(Settings, FrmHeight, this->height());
    // Fitted to the screens: a stored place off every screen, or a size no
    // screen holds, would be written back at closing and come again.
    const QRect place = FittedToScreen(left, top, width, height, minimumSize());
    move(place.topLeft());
    resize(place.size());
    switch (FSettings->ReadInteger(Settings, FrmWindowState, 0)) {
        case 0:
            setWindowState(Qt::WindowNoState);
            break;
        case 1:
            setWindowState(Qt::WindowMinimized);
            break;
        case 2:
            setWindowState(Qt::WindowMaximized);
            break;
        default:
            break;
    }
    // Beside the window's normal place, whatever its state.
    FFind.FFindDlgPos = ReadFindDialogPosition(place.topLeft());
}

QPoint TMainForm::ReadFindDialogPosition(QPoint windowTopLeft) {
    return {FSettings->ReadInteger(Settings, FindDlgXpos, windowTopLeft.x() + 10),
            FSettings->ReadInteger(Settings, FindDlgYpos, windowTopLeft.y() + 100)};
}

bool TMainForm::FormCloseQuery() {
    // The question comes first: it is asked even when a running conversion
    // then refuses the close.
    if (QuerySaveChanges() == Answer::Cancel || FDocument->isConverting())
        return false;
    WriteSettings();
    WriteRecentFiles();
    // Closed as the user chose: saved, or discarded.
    RemoveRecoveryCopy();
    FDocument->waitForSnapshot();
    FWorkingFolder->remove();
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
    FSettings->WriteBool(Settings, ShowLineNumbers, MenuLineNumbers->isChecked());
    FSettings->WriteBool(Settings, LineNumbering, ActionOptionsLineNumbering->isChecked());
    FSettings->WriteBool(Settings, ColourSource, ActionOptionsColourSource->isChecked());
    WritePageOptions();
    FSettings->WriteString(Settings, InitialDir, FDocument->initialDir());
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
