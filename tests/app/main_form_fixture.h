#pragma once
// A main window started as the program starts it, on an empty settings store
// of its own, with a scripted user interface.
#include <gtest/gtest.h>
#include <memory>

#include "../support/qt_print.h"
#include "../support/settings_sandbox.h"
#include "../support/shown_items.h"
#include "app/mainform.h"
#include "scripted_user_interface.h"

namespace veltrano {

class MainFormTest : public ::testing::Test {
protected:
    std::unique_ptr<TMainForm> Start(const QString& commandLineFile = QString()) {
        return std::make_unique<TMainForm>(ui, commandLineFile);
    }

    SettingsSandbox sandbox;
    ScriptedUserInterface ui;
};

}  // namespace veltrano
