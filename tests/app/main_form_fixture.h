// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window started as the program starts it, on an empty settings store
// of its own, with a scripted user interface.
#include <QApplication>
#include <QProgressBar>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "../support/qt_print.h"
#include "../support/settings_sandbox.h"
#include "../support/shown_items.h"
#include "app/mainform.h"
#include "app/source_editor.h"
#include "editor_fixture.h"
#include "scripted_user_interface.h"
#include "window_parts.h"
#include "support/progress_form.h"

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
        SetEditorText(*form, text);
        EditorOf(*form)->setFocus();
        return form;
    }

    // Opens path with File > Open, as the user does; the Open dialog it
    // shows is the user's way there, not left on record.
    void Open(TMainForm& form, const QString& path) {
        ui.fileChoices.push_front(FileChoice{path, 1});
        Action(form, "ActionFileOpen")->trigger();
        ui.fileDialogs.pop_back();
    }

    // Stores the recent-files list that the next window started reads, the
    // newest first, as an earlier run would have left it.
    static void StoreRecentFiles(const QStringList& newestFirst) {
        SettingsSandbox::Store(QStringLiteral("mru/count"), QString::number(newestFirst.size()));
        for (qsizetype i = 0; i < newestFirst.size(); ++i)
            SettingsSandbox::Store(QStringLiteral("mru/%1").arg(i), newestFirst[i]);
    }

    // count lines of Pascal, each one different.
    static QString PascalLines(int count) {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("  x%1 := Foo(%1); { step }").arg(i);
        return lines.join(u'\n');
    }

    // Runs action once, when a run that shows the progress window is about
    // to convert the line at index.
    static void AtLine(TMainForm& form, int index, std::function<void()> action) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(ProgressFormOf(form)->ProgressBar1, &QProgressBar::valueChanged,
                                       [connection, index, action](int value) {
                                           if (value != index + 1)
                                               return;
                                           const std::function<void()> run = action;
                                           QObject::disconnect(*connection);
                                           run();
                                       });
    }

    SettingsSandbox sandbox;
    ScriptedUserInterface ui;
};

}  // namespace veltrano
