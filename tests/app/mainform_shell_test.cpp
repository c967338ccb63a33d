// SPDX-License-Identifier: GPL-3.0-or-later
// View as webpage, help, about, uninstall and the window's zoom events.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/qt_user_interface.h"
#include "shell_fixture.h"
#include "support/get_dirs.h"
#include "support/progress_form.h"
#include "support/whole_file.h"
#include "support/win_zoom.h"

namespace veltrano {
namespace {

using ShellCommandTest = ShellTest;

// Asked whenever View as webpage finds no converted text.
const QString kViewQuestion = QStringLiteral(
    "The text has not been converted to HTML.\n"
    "Do you want to convert the text right now?");

// With converted text, the preview page opens at once with no question.
TEST_F(ShellCommandTest, ViewAsWebpageOpensThePreviewPageOfConvertedTextAtOnce) {
    auto form = StartWithText("program P; begin end.");
    Action(*form, "ActionEditConvertToHtml")->trigger();
    Action(*form, "ActionViewAsWebPage")->trigger();
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    // The URL is built from the preview path after separators are made forward slashes.
    EXPECT_EQ(ui.openedUrls[0], QUrl::fromLocalFile(QDir::fromNativeSeparators(DocumentOf(*form).codeHtmPath())));
}

// No must leave the text unconverted, with no page shown and nothing opened.
TEST_F(ShellCommandTest, ViewAsWebpageOfUnconvertedTextAsksAndNoLeavesAllAsItWas) {
    auto form = StartWithText("program P; begin end.");
    ui.answers = {Answer::No};
    Action(*form, "ActionViewAsWebPage")->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Viewing as webpage not possible");
    EXPECT_EQ(ui.messages[0].text, kViewQuestion);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(ui.messages[0].topmost);
    EXPECT_TRUE(ui.openedUrls.empty());
    EXPECT_FALSE(ShowsPage(*form));
    EXPECT_EQ(EditorText(*form), "program P; begin end.");
}

TEST_F(ShellCommandTest, ViewAsWebpageYesConvertsAndThenOpensThePage) {
    auto form = StartWithText("program P; begin end.");
    ui.answers = {Answer::Yes};
    Action(*form, "ActionViewAsWebPage")->trigger();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ShowsPage(*form));
    // The written page shows the keyword in bold, which proves the conversion ran before the page
    // opened.
    EXPECT_TRUE(ReadWholeFile(DocumentOf(*form).codeHtmPath()).value_or("").contains("<b>program</b> P;"));
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    EXPECT_EQ(ui.openedUrls[0], QUrl::fromLocalFile(QDir::fromNativeSeparators(DocumentOf(*form).codeHtmPath())));
}

// Presses the progress window's Abort as soon as the window shows.
class AbortOnShow : public QObject {
protected:
    // The abort click is queued, so it runs from the event processing during the run, after the
    // show finishes. Returning false lets the show itself proceed normally.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            QMetaObject::invokeMethod(static_cast<TProgressForm*>(watched), &TProgressForm::ButtonAbortClick,
                                      Qt::QueuedConnection);
        return false;
    }
};

// A 300-line text makes a run whose progress window shows, and the filter aborts it at once.
TEST_F(ShellCommandTest, ViewAsWebpageAsksAgainAfterAnAbortedConversion) {
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << "x := 1;";
    auto form = StartWithText(lines.join('\n'));
    AbortOnShow abortOnShow;
    ProgressFormOf(*form)->installEventFilter(&abortOnShow);
    // Yes starts the aborted conversion. No answers the question, which is asked again because
    // nothing was converted.
    ui.answers = {Answer::Yes, Answer::No};

    Action(*form, "ActionViewAsWebPage")->trigger();

    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, kViewQuestion);
    EXPECT_FALSE(ShowsPage(*form));
    EXPECT_FALSE(ProgressFormOf(*form)->isVisible());
    EXPECT_TRUE(ui.openedUrls.empty());
    EXPECT_EQ(EditorText(*form), lines.join('\n'));
    EXPECT_TRUE(ui.errors.empty());
}

TEST_F(ShellCommandTest, HelpPutsTheBundledPageBesideThePreviewPageAndOpensIt) {
    auto form = Start();
    Action(*form, "ActionHelpShowTopics")->trigger();
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    const QString shown = ui.openedUrls[0].toLocalFile();
    EXPECT_EQ(QFileInfo(shown).fileName(), "help.html");
    EXPECT_EQ(QFileInfo(shown).dir(), QFileInfo(DocumentOf(*form).codeHtmPath()).dir());
    // help.html is a byte copy of the bundled resource page.
    EXPECT_EQ(ReadWholeFile(shown), ReadWholeFile(":/help/index.html"));
    EXPECT_TRUE(ui.errors.empty());
}

// A folder named help.html makes the copy fail. The error gives the native path and the system's
// reason, and nothing is opened.
TEST_F(ShellCommandTest, HelpThatCannotBeWrittenIsReportedAndNotOpened) {
    auto form = Start();
    const QString helpPath = QFileInfo(DocumentOf(*form).codeHtmPath()).dir().filePath("help.html");
    ASSERT_TRUE(QDir().mkdir(helpPath));
    Action(*form, "ActionHelpShowTopics")->trigger();
    EXPECT_TRUE(ui.openedUrls.empty());
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0].message, "Cannot create file " + QDir::toNativeSeparators(helpPath) + ".\nIs a directory");
}

// For both commands, a browser that fails to start gives one error naming the page.
TEST_F(ShellCommandTest, ABrowserThatCannotBeStartedIsReported) {
    const struct {
        const char* command;
        std::function<void(TMainForm&)> give;
        std::function<QString(const TMainForm&)> page;
    } commands[] = {
        {"View as webpage",
         [](TMainForm& form) {
             Action(form, "ActionEditConvertToHtml")->trigger();
             Action(form, "ActionViewAsWebPage")->trigger();
         },
         [](const TMainForm& form) { return DocumentOf(form).codeHtmPath(); }},
        {"Help", [](TMainForm& form) { Action(form, "ActionHelpShowTopics")->trigger(); },
         [](const TMainForm& form) {
             // The help page is named with native separators, unlike the preview path.
             return QDir::toNativeSeparators(QFileInfo(DocumentOf(form).codeHtmPath()).dir().filePath("help.html"));
         }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        ui.errors.clear();
        // The fake interface reports that the browser could not be started.
        ui.browserStarts = false;
        auto form = StartWithText("program P; begin end.");

        c.give(*form);

        ASSERT_EQ(ui.errors.size(), 1u);
        EXPECT_EQ(ui.errors[0].message,
                  QStringLiteral("Cannot show %1: no web browser could be started.").arg(c.page(*form)));
    }
}

TEST_F(ShellCommandTest, AboutShowsTheProgramsInformation) {
    auto form = Start();
    ui.answers = {Answer::Ok};
    Action(*form, "ActionHelpAbout")->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Veltrano " VELTRANO_VERSION);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Veltrano " VELTRANO_VERSION "\n"
                             "\n"
                             "A simple program to convert Pascal code into HTML, formatted in a\n"
                             "way that resembles the way the Delphi\u00AE Editor formats its code.\n"
                             "\n"
                             "Copyright \u00A9 2026 Tamsworth\n"
                             "E-mail: veltrano@tamsworth.invalid\n"
                             "\n"
                             "Veltrano is free software: you can redistribute it and/or modify it\n"
                             "under the terms of the GNU General Public License as published by the\n"
                             "Free Software Foundation, either version 3 of the License, or (at your\n"
                             "option) any later version. It comes with ABSOLUTELY NO WARRANTY; see the\n"
                             "GNU General Public License (https://www.gnu.org/licenses/) for details."));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(ui.messages[0].topmost);
}

// Unsaved text is offered for saving after the question, as a close offers it.
TEST_F(ShellCommandTest, UninstallAsksAndOnYesStartsTheUninstallerAndEndsWithNoneOfTheClosingSteps) {
    // Toggling the toolbar changes a setting a normal close would store. The empty settings at the
    // end show that none was stored.
    auto form = StartWithText("program P; begin end.");
    Action(*form, "ActionEditConvertToHtml")->trigger();
    ASSERT_TRUE(ShowsPage(*form));
    Action(*form, "MenuToolBar")->trigger();
    // First round: Yes to uninstall, then Cancel to the save question. Nothing is started and the
    // program does not end.
    ui.answers = {Answer::Yes, Answer::Cancel};

    Action(*form, "MenuUninstall")->trigger();

    EXPECT_TRUE(ui.startedPrograms.empty());
    EXPECT_EQ(ui.programEnds, 0);
    ui.messages.clear();
    // Second round: Yes to uninstall, then No to saving. The uninstaller starts and the program
    // ends once.
    ui.answers = {Answer::Yes, Answer::No};

    Action(*form, "MenuUninstall")->trigger();

    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].caption, "Uninstall Veltrano");
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Question);
    // Enter pressed by habit does not uninstall.
    EXPECT_TRUE(ui.messages[0].noIsDefault);
    for (const char* told : {"offered for saving", "veltrano-convert", "password", "settings stay"})
        EXPECT_TRUE(ui.messages[0].text.contains(QLatin1String(told))) << told;
    // The installation's lib/veltrano, beside its bin, off the command search
    // path; it is told that the question was answered.
    const QString installation = QFileInfo(GetProgramDir() + "/..").absoluteFilePath();
    ASSERT_EQ(ui.startedPrograms.size(), 1u);
    // The uninstaller is started with --yes, since the question was already answered here.
    EXPECT_EQ(ui.startedPrograms[0], (QStringList{installation + "/lib/veltrano/unins000", "--yes"}));
    EXPECT_EQ(ui.programEnds, 1);
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Save converted version of Untitled?"));
    // The fake end leaves the window showing and the page file in place. No closing step removed
    // either.
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(QFile::exists(DocumentOf(*form).codeHtmPath()));
    // Destroying the form stores no settings and no recent files.
    form.reset();
    EXPECT_TRUE(SettingsSandbox::Keys("settings").isEmpty());
    EXPECT_TRUE(SettingsSandbox::Keys("mru").isEmpty());
}

TEST_F(ShellCommandTest, UninstallAnsweredNoLeavesTheWindowAsItWas) {
    auto form = StartWithText("program P; begin end.");
    ui.answers = {Answer::No};
    Action(*form, "MenuUninstall")->trigger();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.startedPrograms.empty());
    EXPECT_EQ(ui.programEnds, 0);
    EXPECT_TRUE(form->isVisible());
}

TEST(QtUserInterfaceEnd, EndProgramEndsTheProcessAtOnceWithSuccess) {
    // The threadsafe style runs the death test in a freshly started copy of the binary rather than
    // a fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // EndProgram must end the process at once with exit code zero.
    EXPECT_EXIT(QtUserInterface().EndProgram(), testing::ExitedWithCode(0), "");
}

// The window's zoom component, and the progress window going with the window.
class ZoomTest : public ShellTest {
protected:
    void SetUp() override {
        form = StartWithText("one");
        TWinZoom* zoom = form->findChild<TWinZoom*>();
        ASSERT_NE(zoom, nullptr);
        // name = name is needed because lambdas cannot capture a structured binding before C++20.
        // Each signal appends its name in the order it fires.
        for (auto [signal, name] : {std::pair{&TWinZoom::OnMinimize, "OnMinimize"},
                                    {&TWinZoom::OnMaximize, "OnMaximize"},
                                    {&TWinZoom::OnRestoreUp, "OnRestoreUp"},
                                    {&TWinZoom::OnRestoreDown, "OnRestoreDown"}})
            QObject::connect(zoom, signal, [this, name = name] { events << name; });
    }

    void Zoom(Qt::WindowStates state) {
        // Events are processed after each change so the zoom component sees it before the next
        // one.
        form->setWindowState(state);
        ProcessEvents();
    }

    bool ProgressShown() const { return ProgressFormOf(*form)->isVisible(); }

    std::unique_ptr<TMainForm> form;
    QStringList events;
};

TEST_F(ZoomTest, TheWindowHasOneZoomComponentAndASecondIsReported) {
    EXPECT_EQ(form->findChildren<TWinZoom*>().size(), 1);
    try {
        // A second component on the same window must throw. The count afterwards shows the failed
        // one is not left as a child.
        TWinZoom second(form.get());
        ADD_FAILURE() << "a second zoom component was made";
    } catch (const WinZoomDuplicateError& error) {
        EXPECT_STREQ(error.what(), "MainForm already contains a Winzoom component.");
    }
    EXPECT_EQ(form->findChildren<TWinZoom*>().size(), 1);
}

TEST_F(ZoomTest, WindowStateChangesFireTheEventsByTheLastZoom) {
    Zoom(Qt::WindowMinimized);
    Zoom(Qt::WindowNoState);
    Zoom(Qt::WindowMaximized);
    Zoom(Qt::WindowNoState);
    Zoom(Qt::WindowMaximized);
    Zoom(Qt::WindowMinimized | Qt::WindowMaximized);
    Zoom(Qt::WindowMaximized);
    // The restore kind depends on the previous state: leaving minimized restores up, and leaving
    // maximized restores down. Minimized plus maximized counts as minimized, so going from it to
    // maximized fires OnRestoreUp, not OnMaximize.
    EXPECT_EQ(events, (QStringList{"OnMinimize", "OnRestoreUp", "OnMaximize", "OnRestoreDown", "OnMaximize",
                                   "OnMinimize", "OnRestoreUp"}));
}

TEST_F(ZoomTest, DuringARunTheProgressWindowHidesOnMinimizeAndReturnsOnRestore) {
    SetEditorText(*form, PascalLines(1000));
    bool zoomed = false;
    AtLine(*form, 100, [&] {
        zoomed = true;
        ASSERT_TRUE(ProgressShown());
        ASSERT_FALSE(ProgressFormOf(*form)->AbortRequested());

        Zoom(Qt::WindowMinimized);
        EXPECT_FALSE(ProgressShown());
        // The run goes on in the status bar; it looks at the flag only while
        // the progress window shows.
        EXPECT_TRUE(ProgressFormOf(*form)->AbortRequested());

        Zoom(Qt::WindowNoState);
        EXPECT_TRUE(ProgressShown());
        // Restoring clears the flag, so the run is not aborted once the window is back.
        EXPECT_FALSE(ProgressFormOf(*form)->AbortRequested());

        // Maximizing and restoring down leave it alone.
        Zoom(Qt::WindowMaximized);
        Zoom(Qt::WindowNoState);
        EXPECT_TRUE(ProgressShown());
    });

    Action(*form, "ActionEditConvertToHtml")->trigger();

    // zoomed proves the callback ran. The page shows that minimizing did not abort the run.
    EXPECT_TRUE(zoomed);
    EXPECT_TRUE(ShowsPage(*form));
    EXPECT_FALSE(ProgressShown());
}

// With no run, restoring fires its event but leaves the progress window hidden.
TEST_F(ZoomTest, WithoutARunRestoringDoesNotShowTheProgressWindow) {
    Zoom(Qt::WindowMinimized);
    Zoom(Qt::WindowNoState);
    EXPECT_FALSE(ProgressShown());
    EXPECT_EQ(events, (QStringList{"OnMinimize", "OnRestoreUp"}));
}

}  // namespace
}  // namespace veltrano
