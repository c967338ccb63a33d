#pragma once
// A main window started as the program starts it, on an empty settings store
// of its own, with a scripted user interface.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "../support/qt_print.h"
#include "../support/settings_sandbox.h"
#include "../support/shown_items.h"
#include "app/source_editor.h"
#include "app/mainform.h"
#include "scripted_user_interface.h"

namespace veltrano {

class MainFormTest : public ::testing::Test {
protected:
    std::unique_ptr<TMainForm> Start(const QString& commandLineFile = QString()) {
        return std::make_unique<TMainForm>(ui, commandLineFile);
    }

    // A shown, active window whose editor holds text and has the focus, so
    // that keys reach the window's shortcuts as a user's keys do.
    std::unique_ptr<TMainForm> StartWithText(const QString& text) {
        auto form = Start();
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->Editor->setPlainText(text);
        form->Editor->setFocus();
        return form;
    }

    SettingsSandbox sandbox;
    ScriptedUserInterface ui;
};

}  // namespace veltrano
