// SPDX-License-Identifier: GPL-3.0-or-later
// The document's file changed by another program: the bar above the editor
// tells of it, with Reload and Keep Mine, and a save onto the changed file
// asks first.
#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "documents_fixture.h"

namespace veltrano {
namespace {

class FileWatchTest : public DocumentsTest {
protected:
    // main.pas opened, a line typed at its end.
    std::unique_ptr<TMainForm> StartEdited() {
        auto form = Start();
        form->show();
        // WriteFile creates main.pas with kOnDisk, and Open loads it into the form.
        Open(*form, WriteFile(QStringLiteral("main.pas"), kOnDisk));
        TypeAtEnd(*form, QStringLiteral("{ mine }"));
        return form;
    }
    // Another program appends a line to path.
    static void AppendElsewhere(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // The appended line ends in CRLF like kOnDisk, so later reads compare against kOnDisk + "{
        // theirs }\r\n".
        file.write("{ theirs }\r\n");
    }
    static QWidget* Bar(const TMainForm& form) { return Part<QWidget>(form, "FileChangedBar"); }
    static QString BarText(const TMainForm& form) { return Part<QLabel>(form, "FileChangedText")->text(); }
    static QAbstractButton* Button(const TMainForm& form, const char* name) {
        return Part<QAbstractButton>(form, name);
    }
    static bool BarShown(const TMainForm& form) {
        // qWaitFor keeps processing events and returns false after 5000 ms if the bar never shows;
        // callers ASSERT on it so nothing runs against a hidden bar.
        return QTest::qWaitFor([&] { return Bar(form)->isVisible(); }, 5000);
    }

    // CRLF line ends on disk; the editor shows them as "\n", as the Reload test expects.
    const QByteArray kOnDisk = "unit Main;\r\nend.\r\n";
};

TEST_F(FileWatchTest, AChangeOrRemovalByAnotherProgramShowsTheBar) {
    // In the removed case Reload is expected hidden while Keep Mine stays visible.
    const struct {
        const char* name;
        bool remove;
        const char* text;
        bool reloadShown;
    } cases[] = {
        {"changed", false, "main.pas was changed by another program.", true},
        {"removed", true, "main.pas was removed by another program.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh form for each case, so a bar shown in one case cannot carry over to the next.
        auto form = StartEdited();
        // Hidden at the start, so a visible bar later is caused by the outside change alone.
        EXPECT_FALSE(Bar(*form)->isVisible());

        if (c.remove)
            QFile::remove(PathOf(QStringLiteral("main.pas")));
        else
            AppendElsewhere(PathOf(QStringLiteral("main.pas")));

        ASSERT_TRUE(BarShown(*form));
        EXPECT_EQ(BarText(*form), QString::fromLatin1(c.text));
        EXPECT_EQ(Button(*form, "FileChangedReload")->isVisible(), c.reloadShown);
        EXPECT_TRUE(Button(*form, "FileChangedKeepMine")->isVisible());
        // The change itself raises no message box; the bar is the only notice.
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST_F(FileWatchTest, TheWindowsOwnSaveShowsNoBar) {
    auto form = StartEdited();

    // The window's own save also writes the file on disk, and that write must not count as another
    // program's change.
    Action(*form, "ActionFileSave")->trigger();
    // Gives a change notice time to arrive before checking that the bar stays hidden.
    QTest::qWait(300);

    EXPECT_FALSE(Bar(*form)->isVisible());
    EXPECT_TRUE(ui.messages.empty());
}

// Checked before every save, whether or not the system told of the change.
TEST_F(FileWatchTest, SaveOntoAFileChangedSinceItWasOpenedAsksAndNoCancels) {
    const struct {
        const char* name;
        Answer answer;
        bool overwritten;
    } cases[] = {{"No", Answer::No, false}, {"Yes", Answer::Yes, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = StartEdited();
        const QString path = PathOf(QStringLiteral("main.pas"));
        AppendElsewhere(path);
        // Clears earlier boxes so the overwrite question is the only one counted; ui.answers holds
        // the single scripted reply.
        ui.messages.clear();
        ui.answers = {c.answer};

        Action(*form, "ActionFileSave")->trigger();

        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text,
                  QStringLiteral("main.pas was changed by another program since it was opened. Overwrite it?"));
        EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
        // Yes gives kOnDisk + "{ mine }\r\n", so the other program's line is lost; No leaves
        // kOnDisk + "{ theirs }\r\n".
        EXPECT_EQ(ReadFile(path),
                  c.overwritten ? QByteArray("unit Main;\r\nend.\r\n{ mine }\r\n") : kOnDisk + "{ theirs }\r\n");
        EXPECT_EQ(IsModified(*form), !c.overwritten);
        // Once written, the file is as the window left it: no more questions.
        if (c.overwritten) {
            TypeAtEnd(*form, QStringLiteral("!"));
            Action(*form, "ActionFileSave")->trigger();
            // The count stays at the one earlier question, so the second save asked nothing.
            EXPECT_EQ(ui.messages.size(), 1u);
        }
    }
}

TEST_F(FileWatchTest, ReloadAsksWhenThereAreEditsAndShowsTheFileAsItIsNow) {
    // An edited document asks before reloading and a clean one does not, so the expected box count
    // equals the number of scripted answers, 0 or 1.
    const struct {
        const char* name;
        bool edited;
        std::deque<Answer> answers;
        bool reloaded;
    } cases[] = {
        {"edited, Yes", true, {Answer::Yes}, true},
        {"edited, No", true, {Answer::No}, false},
        {"not edited", false, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = Start();
        form->show();
        const QString path = WriteFile(QStringLiteral("main.pas"), kOnDisk);
        Open(*form, path);
        if (c.edited)
            TypeAtEnd(*form, QStringLiteral("{ mine }"));
        // Taken before the outside change, so a refused reload can be compared with it.
        const QString before = EditorText(*form);
        AppendElsewhere(path);
        ASSERT_TRUE(BarShown(*form));
        ui.messages.clear();
        ui.answers = c.answers;

        Button(*form, "FileChangedReload")->click();

        EXPECT_EQ(ui.messages.size(), c.answers.size());
        if (c.reloaded) {
            // The reloaded text ends with the other program's line, CRLF shown as "\n", and the
            // typed "{ mine }" is gone.
            EXPECT_EQ(EditorText(*form), QStringLiteral("unit Main;\nend.\n{ theirs }\n"));
            EXPECT_FALSE(IsModified(*form));
            EXPECT_FALSE(Bar(*form)->isVisible());
        } else {
            EXPECT_EQ(EditorText(*form), before);
            // After No the bar stays, so Reload or Keep Mine can still be chosen.
            EXPECT_TRUE(Bar(*form)->isVisible());
        }
    }
}

TEST_F(FileWatchTest, KeepMineKeepsTheTextUnsavedAndSaveThenWritesItWithoutAsking) {
    auto form = StartEdited();
    const QString path = PathOf(QStringLiteral("main.pas"));
    AppendElsewhere(path);
    ASSERT_TRUE(BarShown(*form));

    // Keep Mine hides the bar but keeps the document modified.
    Button(*form, "FileChangedKeepMine")->click();

    EXPECT_FALSE(Bar(*form)->isVisible());
    EXPECT_TRUE(IsModified(*form));
    // This save raises no overwrite question, and it replaces the other program's line with the
    // window's.
    Action(*form, "ActionFileSave")->trigger();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ReadFile(path), QByteArray("unit Main;\r\nend.\r\n{ mine }\r\n"));
}

}  // namespace
}  // namespace veltrano
