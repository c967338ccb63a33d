// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies: unsaved edits, text and marks, outlive a crash, a kill or
// a termination signal, and the next start offers them.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <cstdio>

#include "app/qt_user_interface.h"
#include "documents_fixture.h"
#include "support/recovery_store.h"

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

namespace veltrano {
namespace {

// The prefix the child process prints before its copy's path. The parent scans its output lines
// for it.
const QLatin1String kCopyLine("recovery copy: ");
// The source uses CR LF. kEdited is the editor's view of it, with newlines and the typed line.
const QByteArray kSource = "program Main;\r\nbegin\r\nend.\r\n";
// main.pas as the edits below leave it.
const QString kEdited = QStringLiteral("program Main;\nbegin\n  WriteLn('saved from a kill');\nend.\n");

// Lists only regular files ending in .recovery in the recovery folder.
QStringList Copies() { return QDir(RecoveryStore::Folder()).entryList({QStringLiteral("*.recovery")}, QDir::Files); }

bool CopyWritten() {
    // Processes events for up to ten seconds until at least one copy appears. Returns false if
    // none is written by then.
    return QTest::qWaitFor([] { return !Copies().isEmpty(); }, 10000);
}

// main.pas opened, "begin" marked, a line typed: as a user leaves it.
void Edit(TMainForm& form) {
    // Offsets are byte offsets into the UTF-8 text. The text is ASCII, so they match character
    // positions.
    const std::size_t begin = EditorText(form).toUtf8().indexOf("begin");
    SelectRange(form, begin, begin + 5);
    Action(form, "ActionEditMark")->trigger();
    const std::size_t end = EditorText(form).toUtf8().indexOf("end.");
    MoveCaretTo(form, end);
    // The new line is typed where "end." began, so "end." follows it, as kEdited shows.
    TypeText(form, QStringLiteral("  WriteLn('saved from a kill');\n"));
}

class RecoveryTest : public DocumentsTest {
protected:
    // Leaves a form with main.pas open, "begin" marked and one typed line unsaved. This is the
    // state whose recovery copy the tests inspect.
    std::unique_ptr<TMainForm> StartEdited() {
        auto form = Start();
        Open(*form, WriteFile(QStringLiteral("main.pas"), kSource));
        Edit(*form);
        return form;
    }
};

// For each of the three ways of ending the edit, the recovery copy exists while the edit is
// unsaved and is gone as soon as that end is reached.
TEST_F(RecoveryTest, AnUnsavedDocumentIsKeptForTheUserAloneUntilItIsSavedDiscardedOrClosed) {
    const struct {
        const char* name;
        std::function<void(TMainForm&)> end;
    } ends[] = {
        {"Save", [](TMainForm& form) { Action(form, "ActionFileSave")->trigger(); }},
        {"New, not saved",
         [this](TMainForm& form) {
             ui.answers = {Answer::No};
             Action(form, "ActionFileNew")->trigger();
         }},
        {"closed, not saved",
         [this](TMainForm& form) {
             ui.answers = {Answer::No};
             EXPECT_TRUE(form.close());
         }},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        auto form = StartEdited();
        ASSERT_TRUE(CopyWritten());
        const QString path = QDir(RecoveryStore::Folder()).filePath(Copies().at(0));
        // After the current user's read and write bits are masked out, exactly owner read and
        // write must remain. Group and others get no access to the copy.
        EXPECT_EQ(QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const std::optional<RecoveryCopy> copy = RecoveryStore::Read(path);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->fileName, PathOf(QStringLiteral("main.pas")));
        EXPECT_EQ(QString::fromUtf8(copy->text), kEdited);
        // The copy keeps both the marked ranges, equal to the editor's own, and the text under
        // each mark.
        EXPECT_EQ(copy->marks, EditorOf(*form)->Marks());
        EXPECT_EQ(copy->markTexts, QStringList{"begin"});

        e.end(*form);

        // Saving, New answered No and a close answered No each remove the copy.
        EXPECT_TRUE(Copies().isEmpty());
    }
}

#ifdef Q_OS_UNIX
// Only the signal may produce the copy here. The first check confirms nothing was written before
// it, and the fake interface records the signal's end instead of ending the test process.
TEST_F(RecoveryTest, ATerminationSignalKeepsTheEditsAtOnce) {
    auto form = StartEdited();
    ASSERT_TRUE(Copies().isEmpty()) << "written before the signal";

    ::raise(SIGTERM);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.signalEnds.empty(); }));
    ASSERT_EQ(Copies().size(), 1);
}

// Started by the test below as a program of its own: a window in a process of
// its own that opens the file it is given, marks and types in it, says where
// its recovery copy is once written, and then runs until it is killed.
TEST(RecoveryChild, EditsAndWaits) {
    // This test does its work only when the parent test sets the variable, which also carries the
    // file to open.
    if (qEnvironmentVariableIsEmpty("VELTRANO_RECOVERY_CHILD"))
        GTEST_SKIP() << "runs only as the child of the recovery tests";
    SettingsSandbox settings;
    // Points the child's data home at the folder the parent's sandbox uses, so the parent finds
    // the copy there after the kill.
    qputenv("XDG_DATA_HOME", qgetenv("VELTRANO_RECOVERY_DATA"));
    // The child uses the real Qt interface, since no fake answers exist in its process.
    QtUserInterface userInterface;
    TMainForm form(userInterface, qEnvironmentVariable("VELTRANO_RECOVERY_CHILD"));
    form.show();
    Edit(form);
    ASSERT_TRUE(CopyWritten());
    // Flushing matters: stdout to a pipe is buffered, and the parent must read this line while the
    // child still runs.
    std::printf("%s%s\n", kCopyLine.data(), qPrintable(QDir(RecoveryStore::Folder()).filePath(Copies().at(0))));
    std::fflush(stdout);
    // Runs the event loop until the parent's SIGKILL, which gives the window no chance to clean
    // up.
    QCoreApplication::exec();
}

// A window process killed with SIGKILL after editing main.pas; answers the
// path of the recovery copy it left.
QString KilledWindowsCopy(const QString& file, const QString& dataHome) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELTRANO_RECOVERY_CHILD"), file);
    environment.insert(QStringLiteral("VELTRANO_RECOVERY_DATA"), dataHome);
    // The offscreen platform lets the child show its window without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // Reruns this same test binary, filtered to the child test alone.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RecoveryChild.EditsAndWaits")});
    QString copy;
    // Reads lines until the prefix appears or thirty seconds pass with no output. In the second
    // case an empty path is returned and the caller's check fails.
    while (copy.isEmpty() && child.waitForReadyRead(30000)) {
        while (child.canReadLine()) {
            const QString line = QString::fromLocal8Bit(child.readLine()).trimmed();
            if (line.startsWith(kCopyLine))
                copy = line.mid(kCopyLine.size());
        }
    }
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(30000);
    return copy;
}

TEST_F(RecoveryTest, AfterAKillTheNextStartOffersTheEditsWithTheirMarks) {
    const QString file = WriteFile(QStringLiteral("main.pas"), kSource);
    const QString copy = KilledWindowsCopy(file, sandbox.DataFolder());
    ASSERT_FALSE(copy.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(copy)) << "left behind by the killed window";
    // At start the form asks this question, naming the file the killed window had open.
    const QString question = QStringLiteral("Veltrano was ended while main.pas had unsaved changes. Recover them?");

    // Later: nothing is shown, and the copy is offered again next time.
    ui.answers = {Answer::Cancel};
    {
        // The form lives only in this block. Answering Later must leave the editor empty and the
        // copy on disk after the form is destroyed.
        auto form = Start();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, question);
        EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(ui.messages[0].yesText, QStringLiteral("&Recover"));
        EXPECT_EQ(ui.messages[0].noText, QStringLiteral("&Discard"));
        EXPECT_EQ(ui.messages[0].cancelText, QStringLiteral("&Later"));
        EXPECT_TRUE(EditorText(*form).isEmpty());
    }
    EXPECT_TRUE(QFileInfo::exists(copy));

    // Recover: the text and its marks, unsaved, named as the file.
    ui.messages.clear();
    ui.answers = {Answer::Yes};
    auto form = Start();
    form->show();
    ASSERT_EQ(ui.messages.size(), 1u);
    // Recover restores the killed window's text and marks, not the file's contents.
    EXPECT_EQ(EditorText(*form), kEdited);
    const std::size_t begin = EditorText(*form).toUtf8().indexOf("begin");
    EXPECT_EQ(EditorOf(*form)->Marks(), (TextRuns{{begin, begin + 5}}));
    EXPECT_TRUE(IsModified(*form));
    // The asterisk in the title marks the recovered document as modified, and the name is the
    // original file.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano " VELTRANO_VERSION " [*main.pas]"));
    // The copy is removed once recovered, but main.pas stays untouched until the user saves.
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(ReadFile(file), kSource);
    Action(*form, "ActionFileSave")->trigger();
    // Saving writes the recovered text with the file's CR LF breaks.
    EXPECT_EQ(ReadFile(file), kEdited.toUtf8().replace("\n", "\r\n"));
    EXPECT_TRUE(Copies().isEmpty());
}

TEST_F(RecoveryTest, DiscardRemovesTheCopyForGood) {
    const QString copy = KilledWindowsCopy(WriteFile(QStringLiteral("main.pas"), kSource), sandbox.DataFolder());
    ASSERT_TRUE(QFileInfo::exists(copy));
    ui.answers = {Answer::No};

    auto form = Start();

    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(EditorText(*form).isEmpty());
    EXPECT_TRUE(Copies().isEmpty());
    ui.messages.clear();
    // A second start finds no copy, so it asks nothing.
    auto next = Start();
    EXPECT_TRUE(ui.messages.empty());
}
#endif

}  // namespace
}  // namespace veltrano
