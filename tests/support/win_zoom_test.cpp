// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/win_zoom.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/event_sound.h"

namespace veltrano {
namespace {

using Steps = std::vector<std::string>;

// A window with a zoom component whose sounds and events are written down in
// the order they happen.
struct ZoomedWindow {
    // The component is the form's child, so the form deletes it. Its sound callback and its four
    // signals write to the same list, which shows whether each sound comes before its event.
    explicit ZoomedWindow(Qt::WindowStates startState = Qt::WindowNoState) {
        // This name appears in the error for a second component.
        form.setObjectName("MainForm");
        // The start state is set before the component exists. A window started maximized therefore
        // records no maximize.
        form.setWindowState(startState);
        auto* zoom = new TWinZoom(&form, [this](const char* sound) { steps.push_back(sound); });
        QObject::connect(zoom, &TWinZoom::OnMinimize, [this] { steps.push_back("OnMinimize"); });
        QObject::connect(zoom, &TWinZoom::OnMaximize, [this] { steps.push_back("OnMaximize"); });
        QObject::connect(zoom, &TWinZoom::OnRestoreUp, [this] { steps.push_back("OnRestoreUp"); });
        QObject::connect(zoom, &TWinZoom::OnRestoreDown, [this] { steps.push_back("OnRestoreDown"); });
    }

    QWidget form;
    Steps steps;
};

// Joins expected step lists so a case reads as its sequence of zooms.
Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr Qt::WindowStates Normal = Qt::WindowNoState;
constexpr Qt::WindowStates Minimized = Qt::WindowMinimized;
constexpr Qt::WindowStates Maximized = Qt::WindowMaximized;
// Qt keeps the maximized flag while a maximized window is minimized.
constexpr Qt::WindowStates MinimizedFromMaximized = Qt::WindowMinimized | Qt::WindowMaximized;

const Steps kMinimize = {"window-minimized", "OnMinimize"};
const Steps kMaximize = {"window-maximized", "OnMaximize"};
const Steps kRestoreUp = {"window-unminimized", "OnRestoreUp"};
const Steps kRestoreDown = {"window-unmaximized", "OnRestoreDown"};

// A restore is up after a minimize and down after a maximize. Leaving a minimize always counts as
// up, even when the window comes back maximized: that is not a new maximize. A window started
// maximized has no zoom recorded, and its restore counts as up. Full screen and the active flag
// produce nothing, but a maximize with the active flag set still counts.
TEST(WinZoom, SoundThenEventForEveryZoomWithRestoreUpOrDownByTheLastZoom) {
    struct Case {
        const char* name;
        Qt::WindowStates start;
        std::vector<Qt::WindowStates> states;
        Steps expected;
    };
    const Case cases[] = {
        {"minimize, restore", Normal, {Minimized, Normal}, kMinimize + kRestoreUp},
        {"maximize, restore", Normal, {Maximized, Normal}, kMaximize + kRestoreDown},
        {"maximize, minimize, restore to maximized",
         Normal,
         {Maximized, MinimizedFromMaximized, Maximized},
         kMaximize + kMinimize + kRestoreUp},
        {"maximize, minimize, restore to normal",
         Normal,
         {Maximized, MinimizedFromMaximized, Normal},
         kMaximize + kMinimize + kRestoreUp},
        {"started maximized, restore", Maximized, {Normal}, kRestoreUp},
        {"started maximized, minimize, restore to maximized",
         Maximized,
         {MinimizedFromMaximized, Maximized},
         kMinimize + kRestoreUp},
        {"a restore keeps the last zoom",
         Normal,
         {Maximized, Normal, Maximized, Normal, Minimized, Normal, Minimized, Normal},
         kMaximize + kRestoreDown + kMaximize + kRestoreDown + kMinimize + kRestoreUp + kMinimize + kRestoreUp},
        {"full screen and activation are no zoom",
         Normal,
         {Qt::WindowFullScreen, Normal, Qt::WindowActive, Maximized | Qt::WindowActive},
         kMaximize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so no case inherits another's last zoom.
        ZoomedWindow window(c.start);
        for (Qt::WindowStates state : c.states)
            window.form.setWindowState(state);
        EXPECT_EQ(window.steps, c.expected);
    }
}

// A second component on a form that already has one throws. The error names the form by its object
// name, and afterwards the form still holds only the first component.
TEST(WinZoom, SecondComponentOnTheSameWindowIsRefused) {
    ZoomedWindow window;
    try {
        // Built on the stack; had it been accepted, it would be destroyed at the end of the try
        // block.
        TWinZoom second(&window.form);
        FAIL() << "a second component was accepted";
    } catch (const WinZoomDuplicateError& error) {
        EXPECT_STREQ(error.what(), "MainForm already contains a Winzoom component.");
    }
    EXPECT_EQ(window.form.findChildren<TWinZoom*>().size(), 1);
    // The first one carries on alone: one sound and one event per change.
    window.form.setWindowState(Minimized);
    // One sound and one event prove the refused component left nothing connected to the window.
    EXPECT_EQ(window.steps, kMinimize);
}

// With no sound callback given, the zoom event still fires once. The test then only requires that
// the desktop sound call returns.
TEST(WinZoom, DesktopSoundsStaySilentWithoutASoundSystem) {
    QWidget form;
    TWinZoom zoom(&form);
    int minimized = 0;
    QObject::connect(&zoom, &TWinZoom::OnMinimize, [&] { ++minimized; });
    form.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(minimized, 1);
    veltrano::PlayInformationSound();
}

}  // namespace
}  // namespace veltrano
