// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watches a window being minimized, maximized and restored: plays the
// desktop's sound for each change and reports it. A restore is reported as
// "up" when the last zoom was a minimize (or none yet) and as "down" after a
// maximize.
#include <QObject>
#include <cstdint>
#include <functional>
#include <stdexcept>

class QWidget;

namespace veltrano {

// Thrown when a window that already has a TWinZoom is given a second one.
class WinZoomDuplicateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TWinZoom final : public QObject {
    Q_OBJECT

public:
    using SoundPlayer = std::function<void(const char* soundName)>;

    // Attaches to form as its child. Throws WinZoomDuplicateError with the text
    // "<form's object name> already contains a Winzoom component." when form
    // already has one; the new component is then gone again.
    explicit TWinZoom(QWidget* form, SoundPlayer playSound = {});

signals:
    void OnMinimize();
    void OnMaximize();
    void OnRestoreUp();
    void OnRestoreDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Minimize();
    void Maximize();
    void Restore();

    QWidget* FForm;
    SoundPlayer FPlaySound;
    // 0 at the start and after a minimize, 1 after a maximize; a restore
    // leaves it as it is.
    std::uint8_t FLastZoom = 0;
};

}  // namespace veltrano
