// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/win_zoom.h"

#include <QEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include "support/event_sound.h"

namespace veltrano {
namespace {

const char* const kMinimizeSound = "window-minimized";
const char* const kMaximizeSound = "window-maximized";
const char* const kRestoreUpSound = "window-unminimized";
const char* const kRestoreDownSound = "window-unmaximized";

}  // namespace

TWinZoom::TWinZoom(QWidget* form, SoundPlayer playSound)
    : QObject(form), FForm(form), FPlaySound(playSound ? std::move(playSound) : SoundPlayer(PlayEventSound)) {
    setObjectName("WinZoom1");
    for (const TWinZoom* other : form->findChildren<TWinZoom*>(Qt::FindDirectChildrenOnly)) {
        if (other != this)
            throw WinZoomDuplicateError(
                QString("%1 already contains a Winzoom component.").arg(form->objectName()).toStdString());
    }
    form->installEventFilter(this);
}

// The window manager has already changed the window when Qt tells us, so
// each sound starts right after the change and the signal follows it.
bool TWinZoom::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FForm || event->type() != QEvent::WindowStateChange)
        return false;
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    const Qt::WindowStates now = FForm->windowState();
    const bool minimized = now & Qt::WindowMinimized;
    const bool maximized = now & Qt::WindowMaximized;
    // Qt keeps the maximized flag while a maximized window is minimized.
    if (minimized != bool(before & Qt::WindowMinimized))
        minimized ? Minimize() : Restore();
    else if (!minimized && maximized != bool(before & Qt::WindowMaximized))
        maximized ? Maximize() : Restore();
    return false;
}

void TWinZoom::Minimize() {
    FLastZoom = 0;
    FPlaySound(kMinimizeSound);
    emit OnMinimize();
}

void TWinZoom::Maximize() {
    FLastZoom = 1;
    FPlaySound(kMaximizeSound);
    emit OnMaximize();
}

void TWinZoom::Restore() {
    if (FLastZoom == 0) {
        FPlaySound(kRestoreUpSound);
        emit OnRestoreUp();
    } else {
        FPlaySound(kRestoreDownSound);
        emit OnRestoreDown();
    }
}

}  // namespace veltrano
