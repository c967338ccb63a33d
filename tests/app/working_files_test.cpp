// SPDX-License-Identifier: GPL-3.0-or-later
// The working folder: where it is made, what happens when it cannot be, and
// that no copy of the program leaves it behind, whether it is closed, ended by
// a signal or killed.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <cstdio>

#include "app/qt_user_interface.h"
#include "documents_fixture.h"

#ifdef Q_OS_UNIX
#include <signal.h>
#include <string.h>
#endif

namespace veltrano {
namespace {

// Sets an environment variable for as long as it lives.
class TemporaryEnvironment {
public:
    TemporaryEnvironment(const char* name, const QString& value)
        : FName(name), FHad(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name)) {
        qputenv(name, value.toLocal8Bit());
    }
    ~TemporaryEnvironment() {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    const char* FName;
    bool FHad;
    QByteArray FOld;
};

const QLatin1String kFolderLine("working folder: ");

TEST_F(DocumentsTest, WithoutAWorkingFolderTheWindowStartsAndTheCommandsThatNeedItSayWhy) {
    const QString missing = PathOf(QStringLiteral("missing"));
    const QStringList workingNames{"code.htm", "lines.tmp", "marked.tmp", "help.html"};
    QStringList inRootBefore;
    for (const QString& name : workingNames) {
        if (QFileInfo::exists(QDir::rootPath() + name))
            inRootBefore << name;
    }
    std::unique_ptr<TMainForm> form;
    {
        const TemporaryEnvironment tmpdir("TMPDIR", missing);
        form = StartWith(QStringLiteral("unit A;"));
    }
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_TRUE(DocumentOf(*form).codeHtmPath().isEmpty());
    const struct {
        const char* command;
        QAction* action;
    } commands[] = {
        {"Save", Action(*form, "ActionFileSave")},
        {"Convert to HTML", Action(*form, "ActionEditConvertToHtml")},
        {"Help", Action(*form, "ActionHelpShowTopics")},
    };
    // Save writes the source before it finds no folder for the snapshot.
    const QString source = PathOf(QStringLiteral("a.pas"));
    ui.fileChoices = {Chosen(source)};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        ui.errors.clear();

        c.action->trigger();

        ASSERT_EQ(ui.errors.size(), 1u);
        EXPECT_EQ(ui.errors[0].message,
                  QStringLiteral("Cannot create a working folder in %1: No such file or directory.").arg(missing));
    }
    EXPECT_EQ(ReadFile(source), QByteArray("unit A;\r\n"));
    EXPECT_FALSE(ShowsPage(*form));
    EXPECT_EQ(EditorText(*form), QStringLiteral("unit A;"));
    EXPECT_TRUE(ui.openedUrls.empty());
    EXPECT_FALSE(QFileInfo::exists(missing));
    for (const QString& name : workingNames) {
        if (!inRootBefore.contains(name)) {
            EXPECT_FALSE(QFileInfo::exists(QDir::rootPath() + name)) << name.toStdString();
        }
    }
}

#ifdef Q_OS_UNIX
TEST_F(DocumentsTest, ATerminationSignalRemovesTheWorkingFolderAndEndsWithoutQuestions) {
    for (int signalNumber :
         {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU}) {
        SCOPED_TRACE(strsignal(signalNumber));
        ui.signalEnds.clear();
        // Converted and not saved: a close would ask.
        auto form = StartWith(QStringLiteral("unit A;"));
        Convert(*form);
        const QString folder = QFileInfo(DocumentOf(*form).codeHtmPath()).path();
        ASSERT_TRUE(QFileInfo::exists(DocumentOf(*form).linesTmpPath()));

        ::raise(signalNumber);

        EXPECT_TRUE(QTest::qWaitFor([&] { return !ui.signalEnds.empty(); }));
        EXPECT_EQ(ui.signalEnds, std::vector<int>{signalNumber});
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_TRUE(SettingsSandbox::Keys(QStringLiteral("settings")).isEmpty());
    }
}

// Started by the test below as a program of its own: a window in a process of
// its own, which says where its working folder is and then runs until it is
// ended from outside.
TEST(WorkingFolderChild, KeepsAWindowOpen) {
    if (qEnvironmentVariableIsEmpty("VELTRANO_TEST_CHILD"))
        GTEST_SKIP() << "runs only as the child of the working-folder tests";
    SettingsSandbox settings;
    QtUserInterface userInterface;
    TMainForm form(userInterface, QString());
    std::printf("%s%s\n", kFolderLine.data(), qPrintable(QFileInfo(DocumentOf(form).codeHtmPath()).path()));
    std::fflush(stdout);
    QCoreApplication::exec();
}

// This test program running only the child test above, with its temporary
// files in tmpdir.
class ChildWindow {
public:
    explicit ChildWindow(const QString& tmpdir) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELTRANO_TEST_CHILD"), QStringLiteral("1"));
        environment.insert(QStringLiteral("TMPDIR"), tmpdir);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        FProcess.setProcessEnvironment(environment);
        FProcess.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=WorkingFolderChild.KeepsAWindowOpen")});
        while (FolderPath.isEmpty() && FProcess.waitForReadyRead(30000)) {
            while (FProcess.canReadLine()) {
                const QString line = QString::fromLocal8Bit(FProcess.readLine()).trimmed();
                if (line.startsWith(kFolderLine))
                    FolderPath = line.mid(kFolderLine.size());
            }
        }
    }
    ~ChildWindow() {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished();
        }
    }

    // Sends the signal and waits until the process has ended.
    void End(int signalNumber) {
        ::kill(pid_t(FProcess.processId()), signalNumber);
        FProcess.waitForFinished(30000);
    }
    QProcess::ExitStatus ExitStatus() const { return FProcess.exitStatus(); }

    QString FolderPath;

private:
    QProcess FProcess;
};

TEST_F(DocumentsTest, StartUpRemovesTheFoldersOfCopiesThatNoLongerRunAndNoOther) {
    const QString tmpdir = PathOf(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmpdir));
    ChildWindow killed(tmpdir);
    ChildWindow running(tmpdir);
    ASSERT_FALSE(killed.FolderPath.isEmpty());
    ASSERT_FALSE(running.FolderPath.isEmpty());
    // Not a working folder of a copy that is known to have ended.
    const QString withoutLock = QDir(tmpdir).filePath(QStringLiteral("veltrano-nolock"));
    ASSERT_TRUE(QDir().mkpath(withoutLock));

    killed.End(SIGKILL);
    ASSERT_TRUE(QFileInfo::exists(killed.FolderPath)) << "left behind by the killed copy";
    {
        const TemporaryEnvironment environment("TMPDIR", tmpdir);
        auto form = Start();
    }

    EXPECT_FALSE(QFileInfo::exists(killed.FolderPath));
    EXPECT_TRUE(QFileInfo::exists(running.FolderPath));
    EXPECT_TRUE(QFileInfo::exists(withoutLock));

    // The copy that runs goes on a termination signal, and takes its folder along.
    running.End(SIGTERM);
    EXPECT_EQ(running.ExitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(QFileInfo::exists(running.FolderPath));
}
#endif

}  // namespace
}  // namespace veltrano
