// SPDX-License-Identifier: GPL-3.0-or-later
// The document: the save question before converted text is lost, the reset,
// loading files and the recent files.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPalette>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <sys/wait.h>
#include <unistd.h>

#include "documents_fixture.h"
#include "support/mru.h"

namespace veltrano {
namespace {

// Chooses the recent-files entry at index (0 is the newest) from the File menu.
void ChooseRecentFile(TMainForm& form, int index) { Menu(form, "MenuFile")->actions().at(7 + index)->trigger(); }

// Builds the expected line lists inline from C strings, in the std::string form that SplitLines
// returns, so a case can compare against it directly.
std::vector<std::string> Lines(std::initializer_list<const char*> lines) { return {lines.begin(), lines.end()}; }

// The document as a user sees it, to tell that nothing changed.
struct DocumentView {
    // Together these fields are what the user can see of the document: the editor text, the marks,
    // the caption, the file name, whether the page is shown, and the modified flag.
    QString text;
    std::vector<std::string> marks;
    QString caption;
    QString fileName;
    bool converted;
    bool modified;

    // Snapshots the form's current state. Taking one before a command and comparing it with one
    // taken after shows whether the command left the document untouched.
    explicit DocumentView(const TMainForm& form)
        : text(EditorText(form)),
          marks(DocumentOf(form).marks()),
          caption(form.windowTitle()),
          fileName(DocumentOf(form).fileName()),
          converted(ShowsPage(form)),
          modified(EditorOf(form)->isModified()) {}
    // Compares all six fields, so a single EXPECT_EQ covers every visible part of the document.
    bool operator==(const DocumentView&) const = default;
};

// Each test queues its answers in ui.answers and its dialog results in ui.fileChoices before the
// command runs. The command then reads them in order wherever it would ask the user.
class SaveQuestionTest : public DocumentsTest {
protected:
    // A converted, modified document of main.pas with one mark.
    std::unique_ptr<TMainForm> StartConverted() {
        auto form = Start();
        Open(*form, WriteFile(QStringLiteral("main.pas"), "unit Main;\r\n"));
        // The mark gives the snapshot a non-empty marks list, so a Cancel that dropped the marks
        // would make the before and after views differ.
        MarkText(*form, QStringLiteral("Main"));
        Convert(*form);
        return form;
    }
};

// In each case nothing is left that could be lost, either because it was saved or because the
// editor is empty. New must then reset without asking anything and end at "Untitled".
TEST_F(SaveQuestionTest, IsNotAskedAboutTextThatIsSavedOrGone) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<TMainForm>()> arrange;
    } cases[] = {
        {"source text, saved",
         [&] {
             auto form = Start();
             Open(*form, WriteFile(QStringLiteral("main.pas"), "unit Main;\r\n"));
             TypeAtEnd(*form, QStringLiteral("x"));
             Action(*form, "ActionFileSave")->trigger();
             return form;
         }},
        {"source text, emptied by the user",
         [&] {
             auto form = Start();
             Open(*form, WriteFile(QStringLiteral("main.pas"), "unit Main;\r\n"));
             EditorOf(*form)->selectAll();
             EditorOf(*form)->removeSelectedText();
             return form;
         }},
        {"converted, then saved",
         [&] {
             auto form = StartConverted();
             // The single queued choice answers the save dialog that Save opens for converted
             // text.
             ui.fileChoices = {Chosen(PathOf(QStringLiteral("main.htm")))};
             Action(*form, "ActionFileSave")->trigger();
             return form;
         }},
        {"converted, then emptied by the user",
         [&] {
             auto form = StartConverted();
             EditorOf(*form)->clear();
             return form;
         }},
    };
    // Each case builds its own form, so the state left by one case cannot affect the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = c.arrange();

        // Nothing was queued in ui.answers, so any question asked here would show up in
        // ui.messages and fail the check below.
        Action(*form, "ActionFileNew")->trigger();

        EXPECT_TRUE(ui.messages.empty());
        EXPECT_TRUE(EditorText(*form).isEmpty());
        EXPECT_FALSE(ShowsPage(*form));
        EXPECT_EQ(DocumentOf(*form).fileName(), QStringLiteral("Untitled"));
    }
}

// Two Cancels are queued: the first answers New and the second answers the close at the end. Both
// must leave the document as it was.
TEST_F(SaveQuestionTest, CancelKeepsTheConvertedDocumentAndRefusesTheClose) {
    auto form = StartConverted();
    const DocumentView before(*form);
    ui.answers = {Answer::Cancel, Answer::Cancel};

    Action(*form, "ActionFileNew")->trigger();

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("Confirm"));
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Save converted version of main.pas?"));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(DocumentView(*form), before);
    // Select All stays enabled, which shows the converted text is still in the editor.
    EXPECT_TRUE(Action(*form, "ActionEditSelectAll")->isEnabled());

    // close() returns false because Cancel refuses the close. A Cancel at the question opens no
    // save dialog, so the dialog list stays empty.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(ui.fileDialogs.empty());
}

TEST_F(SaveQuestionTest, YesThenCancellingTheSaveDialogAnswersCancel) {
    auto form = StartConverted();
    const DocumentView before(*form);
    // For both New and close, Yes opens the save dialog and the nullopt choice cancels it. That
    // counts as Cancel, so the document stays and two dialogs are recorded.
    ui.answers = {Answer::Yes, Answer::Yes};
    ui.fileChoices = {std::nullopt, std::nullopt};

    Action(*form, "ActionFileNew")->trigger();

    EXPECT_EQ(DocumentView(*form), before);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(ui.fileDialogs.size(), 2u);
}

TEST_F(SaveQuestionTest, YesSavesTheConvertedTextToTheChosenFileOnly) {
    auto form = StartConverted();
    // The converted preview file is read before the edit. It is compared again at the end to show
    // that Yes writes only the chosen file.
    const QByteArray preview = ReadFile(DocumentOf(*form).codeHtmPath());
    AppendLine(*form, QStringLiteral("<!-- edited -->"));
    // The editor text as it would be written to a file, including the appended line, is what the
    // chosen file must hold.
    const QByteArray edited = EditorFileText(*form);
    ui.answers = {Answer::Yes};
    const QString chosen = PathOf(QStringLiteral("main.htm"));
    ui.fileChoices = {Chosen(chosen)};

    Action(*form, "ActionFileNew")->trigger();

    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    const FileDialogRequest& dialog = ui.fileDialogs[0].request;
    EXPECT_TRUE(ui.fileDialogs[0].save);
    EXPECT_EQ(dialog.proposedName, QStringLiteral("main.htm"));
    // The filter pairs each description with its patterns, separated by '|', and the proposed name
    // takes the source file's base name with the htm extension.
    EXPECT_EQ(dialog.filter, QStringLiteral("html file (*.html;* htm)|*.html;*.htm|text file (*.txt)|*.txt"));
    EXPECT_EQ(dialog.defaultExtension, QStringLiteral("htm"));
    EXPECT_EQ(ReadFile(chosen), edited);
    EXPECT_EQ(ReadFile(DocumentOf(*form).codeHtmPath()), preview);
    // The document is then reset as New asked.
    EXPECT_TRUE(EditorText(*form).isEmpty());
    EXPECT_TRUE(DocumentOf(*form).htmlFileName().isEmpty());
}

// After the converted text is saved as saved.htm, the question names that page only while the file
// still exists. Once the file is removed, the question falls back to the converted wording and
// asks for a new file.
TEST_F(SaveQuestionTest, NamesTheSavedPageWhileItIsStillThere) {
    const struct {
        bool pageStillThere;
        const char* question;
        std::size_t dialogs;
    } cases[] = {
        {true, "Save changes to saved.htm?", 0},
        {false, "Save converted version of main.pas?", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        ui.messages.clear();
        ui.fileDialogs.clear();
        auto form = StartConverted();
        const QString saved = PathOf(QStringLiteral("saved.htm"));
        ui.fileChoices = {Chosen(saved)};
        Action(*form, "ActionFileSave")->trigger();
        AppendLine(*form, QStringLiteral("<!-- edited -->"));
        const QByteArray edited = EditorFileText(*form);
        // Removing the saved page before New makes the question fall back to the converted
        // wording.
        if (!c.pageStillThere)
            QFile::remove(saved);
        // The dialog from the earlier Save is dropped, so only the dialogs opened by New are
        // counted.
        ui.fileDialogs.clear();
        ui.answers = {Answer::Yes};
        // If a save dialog opens, it is cancelled. The page-still-there case never opens one,
        // because it writes straight to saved.htm.
        ui.fileChoices = {std::nullopt};

        Action(*form, "ActionFileNew")->trigger();

        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, QString::fromLatin1(c.question));
        EXPECT_EQ(ui.fileDialogs.size(), c.dialogs);
        if (c.pageStillThere) {
            EXPECT_EQ(ReadFile(saved), edited);
            EXPECT_EQ(DocumentOf(*form).fileName(), QStringLiteral("Untitled"));
        } else {
            EXPECT_FALSE(QFile::exists(saved));
            // The cancelled dialog acts as Cancel, so the document keeps its source name instead
            // of becoming "Untitled".
            EXPECT_EQ(DocumentOf(*form).fileName(), PathOf(QStringLiteral("main.pas")));
        }
    }
}

TEST_F(SaveQuestionTest, AFailedWriteEndsTheCommandThatAsked) {
    auto form = StartConverted();
    const DocumentView before(*form);
    ui.answers = {Answer::Yes};
    // The folder "gone" is never created, so writing to this path fails.
    const QString unwritable = PathOf(QStringLiteral("gone/main.htm"));
    ui.fileChoices = {Chosen(unwritable)};

    Action(*form, "ActionFileNew")->trigger();

    ASSERT_EQ(ui.errors.size(), 1u);
    // Only the first line of the error is compared, since the text after the first line break is
    // not fixed by this test.
    EXPECT_EQ(ui.errors[0].message.section(u'\n', 0, 0), QStringLiteral("Cannot create file %1.").arg(unwritable));
    // A failed write ends New as Cancel would, leaving every visible part unchanged.
    EXPECT_EQ(DocumentView(*form), before);
}

// Changed source is offered for saving by every command that throws it away:
// Cancel keeps it and ends the command, No throws it away, Yes writes it to
// its file first.
TEST_F(SaveQuestionTest, ChangedSourceIsOfferedForSavingByEveryCommandThatThrowsItAway) {
    // The same other.pas is the target of Open, a drop and the recent-file entry, so wentOn can
    // compare all three against one path.
    const QString other = WriteFile(QStringLiteral("other.pas"), "program Other;\r\n");
    const struct {
        const char* name;
        std::function<void(TMainForm&)> run;
        // The command went on past the question.
        std::function<bool(TMainForm&)> wentOn;
    } commands[] = {
        {"close", [](TMainForm& form) { form.close(); }, [](TMainForm& form) { return !form.isVisible(); }},
        {"New", [](TMainForm& form) { Action(form, "ActionFileNew")->trigger(); },
         [](TMainForm& form) { return DocumentOf(form).fileName() == QStringLiteral("Untitled"); }},
        {"Open",
         [&](TMainForm& form) {
             ui.fileChoices = {Chosen(other)};
             Action(form, "ActionFileOpen")->trigger();
         },
         [&](TMainForm& form) { return DocumentOf(form).fileName() == other; }},
        {"a drop", [&](TMainForm& form) { DropFile(form, other); },
         [&](TMainForm& form) { return DocumentOf(form).fileName() == other; }},
        {"a recent file", [](TMainForm& form) { ChooseRecentFile(form, 1); },
         [&](TMainForm& form) { return DocumentOf(form).fileName() == other; }},
        {"Uninstall", [](TMainForm& form) { Action(form, "MenuUninstall")->trigger(); },
         [&](TMainForm&) { return ui.programEnds == 1; }},
    };
    // The file's bytes as loaded. A No or Cancel answer must leave them on disk unchanged.
    const QByteArray loaded = "unit Main;\r\n";
    for (const auto& c : commands) {
        // Every command is run with every answer, giving eighteen combinations, each on a fresh
        // form and a freshly written main.pas.
        for (const Answer answer : {Answer::Cancel, Answer::No, Answer::Yes}) {
            // The answer is printed as its integer value, because Answer has no text form.
            SCOPED_TRACE(std::string(c.name) + ", answered " + std::to_string(int(answer)));
            ui.messages.clear();
            ui.programEnds = 0;
            // Resetting the list to just other.pas means that opening main.pas puts main at index
            // 0 and other at 1, which is the entry "a recent file" chooses.
            StoreRecentFiles({other});
            const QString main = WriteFile(QStringLiteral("main.pas"), loaded);
            auto form = Start();
            // The form is shown so that, for close, wentOn can tell whether the window went away
            // by checking isVisible.
            form->show();
            Open(*form, main);
            TypeAtEnd(*form, QStringLiteral("x"));
            const DocumentView before(*form);
            // Uninstall asks whether to uninstall at all before it asks this.
            const bool confirmsFirst = std::string(c.name) == "Uninstall";
            // For Uninstall, the first Yes answers the uninstall confirmation, so the answer under
            // test goes to the save question that follows it.
            ui.answers = confirmsFirst ? std::deque<Answer>{Answer::Yes, answer} : std::deque<Answer>{answer};

            c.run(*form);

            // The save question is always the last message, whether or not a confirmation came
            // before it.
            ASSERT_EQ(ui.messages.size(), confirmsFirst ? 2u : 1u);
            const auto& question = ui.messages.back();
            EXPECT_EQ(question.caption, QStringLiteral("Confirm"));
            EXPECT_EQ(question.text, QStringLiteral("Save changes to main.pas?"));
            EXPECT_EQ(question.buttons, MessageButtons::YesNoCancel);
            // With Yes, the file on disk gains the typed x on its own line, ending in CR LF like
            // the loaded line. Otherwise the loaded bytes stay as they were.
            EXPECT_EQ(ReadFile(main), answer == Answer::Yes ? QByteArray("unit Main;\r\nx\r\n") : loaded);
            // Only Cancel stops the command. No and Yes both let it go on.
            EXPECT_EQ(c.wentOn(*form), answer != Answer::Cancel);
            if (answer == Answer::Cancel) {
                EXPECT_EQ(DocumentView(*form), before);
            }
        }
    }
}

// Typed text has no file: Yes asks for one. Cancelling that dialog, or a
// write that fails, keeps the document as the Cancel button does.
TEST_F(SaveQuestionTest, UntitledSourceIsSavedThroughSaveAsAndWhatIsNotSavedIsKept) {
    // The three cases cover every way out of the Save As dialog: cancelled, a failed write and a
    // successful one.
    const QString typed = PathOf(QStringLiteral("typed.pas"));
    const QString unwritable = PathOf(QStringLiteral("gone/typed.pas"));
    const struct {
        const char* name;
        std::optional<FileChoice> choice;
        bool saved;
    } cases[] = {
        {"dialog cancelled", std::nullopt, false},
        {"write failed", Chosen(unwritable), false},
        {"saved", Chosen(typed), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        ui.fileDialogs.clear();
        auto form = Start();
        TypeAtEnd(*form, QStringLiteral("program Typed;"));
        const DocumentView before(*form);
        ui.answers = {Answer::Yes};
        ui.fileChoices = {c.choice};

        Action(*form, "ActionFileNew")->trigger();

        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("Save changes to Untitled?"));
        ASSERT_EQ(ui.fileDialogs.size(), 1u);
        // The Pascal filter shows the dialog is the source file's Save As, not the page's save
        // dialog with its html filter.
        EXPECT_TRUE(ui.fileDialogs[0].request.filter.startsWith(QStringLiteral("Pascal files")));
        if (c.saved) {
            // The saved file ends in CR LF even though the typed text had no line break.
            EXPECT_EQ(ReadFile(typed), QByteArray("program Typed;\r\n"));
            EXPECT_TRUE(EditorText(*form).isEmpty());
        } else {
            EXPECT_EQ(DocumentView(*form), before);
        }
    }
}

// Undoing a conversion brings back the source as saved or unsaved as it was.
TEST_F(SaveQuestionTest, UndoOfAConversionKeepsWhetherTheSourceWasSaved) {
    // The same steps run with and without a change made before converting, so only the undo's
    // memory of the modified flag decides whether New asks.
    for (const bool changed : {true, false}) {
        SCOPED_TRACE(changed ? "changed" : "as loaded");
        ui.messages.clear();
        const QString main = WriteFile(QStringLiteral("main.pas"), "unit Main;\r\n");
        auto form = Start();
        Open(*form, main);
        if (changed)
            TypeAtEnd(*form, QStringLiteral("x"));
        Convert(*form);
        ui.answers = {Answer::Yes, Answer::No};  // Undo conversion? Save converted version?
        Action(*form, "ActionEditUndo")->trigger();
        ASSERT_FALSE(ShowsPage(*form));
        ASSERT_EQ(ui.messages.size(), 2u);
        // This queues only the answer to New's question, and only the changed case asks it.
        ui.answers = {Answer::Yes};

        Action(*form, "ActionFileNew")->trigger();

        if (changed) {
            ASSERT_EQ(ui.messages.size(), 3u);
            EXPECT_EQ(ui.messages[2].text, QStringLiteral("Save changes to main.pas?"));
            EXPECT_EQ(ReadFile(main), QByteArray("unit Main;\r\nx\r\n"));
        } else {
            EXPECT_EQ(ui.messages.size(), 2u);
            // No question was asked, so the Yes queued for it is dropped here.
            ui.answers.clear();
        }
    }
}

// After New, everything that belongs to the document is cleared. The folder, the recent files,
// Print, the options and the status text are kept.
TEST_F(DocumentsTest, NewEmptiesTheDocumentAndLeavesFolderRecentFilesPrintAndOptions) {
    auto form = Start();
    Open(*form, WriteFile(QStringLiteral("main.pas"), "unit Main;\r\n"));
    // The folder is read before converting and saving, then compared after New.
    const QString folderBefore = DocumentOf(*form).initialDir();
    MarkText(*form, QStringLiteral("Main"));
    // Line numbering is switched on so that New can be shown to leave the option checked.
    Action(*form, "ActionOptionsLineNumbering")->trigger();
    // Converted: blue, the other hint of Save, "Done." in the status bar.
    Convert(*form);
    // After conversion the editor's text colour differs from the default palette. The checks after
    // New show that colour restored.
    ASSERT_NE(EditorOf(*form)->palette().color(QPalette::Text), QPalette().color(QPalette::Text));
    // The page saved, so that New asks nothing.
    ui.fileChoices = {Chosen(PathOf(QStringLiteral("main.htm")))};
    // Saving the page as main.htm leaves nothing unsaved, so New runs without a question.
    Action(*form, "ActionFileSaveAs")->trigger();
    ASSERT_FALSE(DocumentOf(*form).htmlFileName().isEmpty());

    Action(*form, "ActionFileNew")->trigger();

    EXPECT_TRUE(DocumentOf(*form).marks().empty());
    EXPECT_TRUE(DocumentOf(*form).htmlFileName().isEmpty());
    EXPECT_EQ(DocumentOf(*form).fileName(), QStringLiteral("Untitled"));
    for (QAction* action :
         {Action(*form, "ActionViewAsWebPage"), Action(*form, "ActionEditConvertToHtml"),
          Action(*form, "ActionEditMark"), Action(*form, "ActionEditSelectAll"), Action(*form, "ActionEditDelete")})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    EXPECT_EQ(Action(*form, "ActionFileSave")->statusTip(), QStringLiteral("Save the source text to its file"));
    EXPECT_FALSE(ShowsPage(*form));
    EXPECT_FALSE(DocumentOf(*form).isConverting());
    EXPECT_TRUE(EditorText(*form).isEmpty());
    EXPECT_FALSE(EditorOf(*form)->isModified());
    // A newly built SourceEditor supplies the reference text and base colours that the reset
    // editor must match.
    const SourceEditor fresh;
    EXPECT_EQ(EditorOf(*form)->palette().color(QPalette::Text), fresh.palette().color(QPalette::Text));
    EXPECT_EQ(EditorOf(*form)->palette().color(QPalette::Base), fresh.palette().color(QPalette::Base));
    // With no file, the caption is just the program name and version.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano " VELTRANO_VERSION));

    EXPECT_EQ(DocumentOf(*form).initialDir(), folderBefore);
    EXPECT_EQ(RecentFilesListed(*form), QStringList{PathOf(QStringLiteral("main.pas"))});
    EXPECT_TRUE(Action(*form, "ActionFilePrint")->isEnabled());
    EXPECT_TRUE(Action(*form, "ActionOptionsLineNumbering")->isChecked());
    // New leaves the "Done." message from the conversion in place.
    EXPECT_EQ(StatusBarOf(*form)->currentMessage(), QStringLiteral("Done."));
}

// Emptying the editor starts a reset of its own. Only the first level of that reset may change the
// editor.
TEST_F(DocumentsTest, TheResetOfTheEmptiedEditorEndsAfterOneLevel) {
    auto form = Start();
    SetEditorText(*form, QStringLiteral("unit Main;"));
    int changes = 0;
    // Counts the editor's changed signal during New.
    QObject::connect(EditorOf(*form), &SourceEditor::changed, [&] { ++changes; });

    Action(*form, "ActionFileNew")->trigger();

    // The reset's own clearing; the reset it starts leaves the empty editor alone.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano " VELTRANO_VERSION));
}

TEST_F(DocumentsTest, LoadsEveryLineEndingEncodingAndTheTextUpToItsFirstNul) {
    const struct {
        const char* name;
        QByteArray bytes;
        std::vector<std::string> lines;
        // Holds the line told in the error box after loading, counted from 1 in this table. A
        // value of 0 means no error is expected.
        int nulLine = 0;  // the line told in the error box after loading
    } cases[] = {
        {"CR LF", "unit A;\r\nend.\r\n", Lines({"unit A;", "end."})},
        {"LF, no final break", "unit A;\nend.", Lines({"unit A;", "end."})},
        {"CR", "unit A;\rend.\r", Lines({"unit A;", "end."})},
        {"mixed, empty lines kept", "a\r\n\nb\r\rc", Lines({"a", "", "b", "", "c"})},
        {"one line break", "\r\n", Lines({""})},
        {"NUL ends the text", QByteArray("a\nb\0c\nd\n", 8), Lines({"a", "b"}), 2},
        {"UTF-16 with its mark", QByteArray("\xFF\xFEu\0n\0\r\0\n\0\xE9\0", 12), Lines({"un", "\xC3\xA9"})},
        {"UTF-8 with its mark", "\xEF\xBB\xBF// caf\xC3\xA9\n", Lines({"// caf\xC3\xA9"})},
        {"Windows-1252", "// caf\xE9 \x80\n", Lines({"// caf\xC3\xA9 \xE2\x82\xAC"})},
        // The mark is no part of the text, whatever the text is read as.
        {"UTF-8 mark, then Windows-1252", "\xEF\xBB\xBF// caf\xE9\n", Lines({"// caf\xC3\xA9"})},
    };
    auto form = Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New before each case means every file opens into an empty, unmodified document.
        Action(*form, "ActionFileNew")->trigger();
        ui.errors.clear();

        // The same name, a.pas, is rewritten with the bytes of each case.
        const QString path = WriteFile(QStringLiteral("a.pas"), c.bytes);
        Open(*form, path);

        EXPECT_EQ(SplitLines(EditorText(*form).toStdString()), c.lines);
        if (c.nulLine == 0) {
            EXPECT_TRUE(ui.errors.empty());
        } else {
            ASSERT_EQ(ui.errors.size(), 1u);
            EXPECT_EQ(ui.errors[0].message,
                      QStringLiteral("%1 holds a NUL character on line %2: the file is shown up to line %2.")
                          .arg(path)
                          .arg(c.nulLine - 1));  // as the margin numbers it, from 0
        }
        // The text is checked again after the error check, so it is shown to be unchanged after
        // the error box.
        EXPECT_EQ(SplitLines(EditorText(*form).toStdString()), c.lines);
        EXPECT_FALSE(EditorOf(*form)->isModified());
        EXPECT_TRUE(Action(*form, "ActionEditConvertToHtml")->isEnabled());
    }
}

// A save killed while it rewrote the file in place kept the old content
// beside it: opening the file says where. A copy whose writer still runs is
// a save in progress, not a leftover.
TEST_F(DocumentsTest, OpeningAFileTellsWhereAKilledSaveKeptItsOldContent) {
    // The child exits at once and is reaped. Its pid then names a process that no longer runs,
    // unlike the pid of this test.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const QString path = WriteFile(QStringLiteral("a.pas"), "unit A;\r\n");
    // The copy named after the ended process is a leftover. Its path is the one the message must
    // report.
    const QString copy = WriteFile(QStringLiteral(".a.pas.%1-0.old").arg(gone), "unit Old;\r\n");
    // A copy named after this still-running process is a save in progress. It must not be
    // reported.
    WriteFile(QStringLiteral(".a.pas.%1-1.old").arg(getpid()), "unit Saving;\r\n");
    auto form = Start();

    Open(*form, path);

    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0].message,
              QStringLiteral("%1 was being rewritten when its writer was stopped; its old content is kept in %2.")
                  .arg(path, copy));
    // The editor holds the file's own text, with CR LF read as a line feed, and not the old copy's
    // text.
    EXPECT_EQ(EditorText(*form), QStringLiteral("unit A;\n"));
}

// An empty file still becomes the named document shown in the caption. Convert stays disabled
// because there is no text.
TEST_F(DocumentsTest, AnEmptyFileLoadsAsItsOwnEmptyDocument) {
    auto form = Start();
    const QString path = WriteFile(QStringLiteral("empty.pas"), "");

    Open(*form, path);

    EXPECT_EQ(DocumentOf(*form).fileName(), path);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano " VELTRANO_VERSION " [empty.pas]"));
    EXPECT_FALSE(Action(*form, "ActionEditConvertToHtml")->isEnabled());
}

TEST_F(DocumentsTest, LoadingNamesTheFileInTheCaptionAndRemembersItsFolder) {
    QDir(folder.path()).mkdir(QStringLiteral("src"));
    const QString path = WriteFile(QStringLiteral("src/main.pas"), "unit Main;\r\n");
    StoreRecentFiles({QStringLiteral("/old/other.pas")});
    auto form = Start();

    Open(*form, path);

    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano " VELTRANO_VERSION " [main.pas]"));
    // The folder remembered is the file's own folder, src, not the test folder.
    EXPECT_EQ(DocumentOf(*form).initialDir(), PathOf(QStringLiteral("src")));
    EXPECT_EQ(DocumentOf(*form).fileName(), path);
    // The opened file goes to the front of the recent list, ahead of the entry already stored.
    EXPECT_EQ(RecentFilesListed(*form), (QStringList{path, "/old/other.pas"}));
    EXPECT_EQ(EditorText(*form), QStringLiteral("unit Main;\n"));
}

// Each case names a file that cannot be opened. The folder and the recent entry still follow its
// absolute, cleaned path.
TEST_F(DocumentsTest, AFileThatCannotBeOpenedStillSetsTheFolderAndTheRecentFile) {
    // Named on the command line: the name made absolute first.
    const QString current = QDir::currentPath();
    const struct {
        const char* typed;
        QString path;
        QString folder;
    } cases[] = {
        {"/veltrano-gone/src/main.pas", "/veltrano-gone/src/main.pas", "/veltrano-gone/src"},
        {"/veltrano-gone.pas", "/veltrano-gone.pas", "/"},
        {"/veltrano-gone//main.pas", "/veltrano-gone/main.pas", "/veltrano-gone"},
        {"veltrano-gone.pas", QDir(current).filePath("veltrano-gone.pas"), current},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ui.errors.clear();
        // Paths are compared in the platform's native separator form, which is how the form
        // reports them.
        const QString path = QDir::toNativeSeparators(c.path);

        auto form = Start(QDir::toNativeSeparators(QString::fromLatin1(c.typed)));

        ASSERT_EQ(ui.errors.size(), 1u);
        EXPECT_EQ(ui.errors[0].message, QStringLiteral("Cannot open file %1.").arg(path));
        EXPECT_EQ(DocumentOf(*form).initialDir(), QDir::toNativeSeparators(c.folder));
        EXPECT_EQ(RecentFilesListed(*form), QStringList{path});
        EXPECT_EQ(DocumentOf(*form).fileName(), QStringLiteral("Untitled"));
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano " VELTRANO_VERSION));
        // The failed open does not switch off dropping files on the window.
        EXPECT_TRUE(form->acceptDrops());
    }
}

TEST_F(DocumentsTest, AFileNamedOnTheCommandLineIsRememberedByItsFullPath) {
    QDir(folder.path()).mkdir(QStringLiteral("docs"));
    const QString file = WriteFile(QStringLiteral("docs/x.pas"), "unit X;\r\n");
    const QString current = QDir::currentPath();
    // The relative name on the command line resolves against the test folder only while it is
    // current. The folder is restored before the second start.
    QDir::setCurrent(folder.path());
    auto first = Start(QDir::toNativeSeparators(QStringLiteral("docs/x.pas")));
    QDir::setCurrent(current);

    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Veltrano " VELTRANO_VERSION " [x.pas]"));
    EXPECT_EQ(DocumentOf(*first).fileName(), file);
    EXPECT_EQ(RecentFilesListed(*first), QStringList{file});
    first->close();

    // Started from another folder, the recent file opens all the same.
    auto second = Start();
    ChooseRecentFile(*second, 0);

    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(DocumentOf(*second).fileName(), file);
    EXPECT_EQ(EditorText(*second), QStringLiteral("unit X;\n"));
}

TEST_F(DocumentsTest, ALongFileLoadsWholeWithItsFirstLineOnTop) {
    const QByteArray bytes = WriteLnLines(120000);
    auto form = Start();
    form->resize(500, 300);
    form->show();
    // The scroll bar is moved away from the top before loading, so the check at the end shows that
    // loading puts the first line back on top.
    EditorOf(*form)->verticalScrollBar()->setValue(40);

    Open(*form, WriteFile(QStringLiteral("long.pas"), bytes));

    const std::vector<std::string> shown = SplitLines(EditorText(*form).toStdString());
    ASSERT_EQ(shown.size(), 120000u);
    // WriteLnLines numbers its lines from 0, so the last of 120000 lines prints 119999.
    EXPECT_EQ(shown.back(), "  WriteLn(119999);");
    // The scroll bar counts every line.
    EXPECT_EQ(EditorOf(*form)->LineCount(), 120001u);
    EXPECT_GT(EditorOf(*form)->verticalScrollBar()->maximum(), 119900);
    EXPECT_EQ(EditorOf(*form)->verticalScrollBar()->value(), 0);
}

// A file goes into the editor whole, as one change that leaves nothing to
// undo, with the caret on its first line. A large one (several pieces of
// text, each ending behind a line break) shows the wait cursor and a status
// text naming the file while it loads; the status bar says again what it
// said before.
TEST_F(DocumentsTest, AFileLoadsAsOneChangeAndALargeOneShowsThatTheWindowIsBusy) {
    // Pairs each status-bar message with whether the wait cursor was active when the message
    // changed.
    struct Shown {
        QString text;
        bool waiting;
        bool operator==(const Shown&) const = default;
    };
    // Repeats a CR LF line holding a two-byte UTF-8 character until the text reaches at least the
    // given number of bytes.
    const auto linesOf = [](int bytes) {
        QByteArray text;
        for (int i = 0; text.size() < bytes; ++i)
            text += "  WriteLn('caf\xC3\xA9 " + QByteArray::number(i) + "');\r\n";
        return text;
    };
    const struct {
        const char* name;
        QByteArray bytes;
        std::vector<Shown> shown;
    } cases[] = {
        // The "Done." of a run before goes as the file comes in.
        {"small.pas", linesOf(2000), {{QString(), false}}},
        {"large.pas",
         linesOf(17 << 19),
         {{QString(), false}, {QStringLiteral("Loading large.pas..."), true}, {QString(), false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = Start();
        StatusBarOf(*form)->showMessage(QStringLiteral("Done."));
        std::vector<Shown> shown;
        // Records every status message together with the override cursor's shape at that moment.
        QObject::connect(StatusBarOf(*form), &QStatusBar::messageChanged, [&](const QString& text) {
            const QCursor* cursor = QApplication::overrideCursor();
            shown.push_back({text, cursor && cursor->shape() == Qt::WaitCursor});
        });
        int changes = 0;
        QObject::connect(EditorOf(*form), &SourceEditor::changed, [&] { ++changes; });

        Open(*form, WriteFile(QString::fromLatin1(c.name), c.bytes));

        // The expected lines come from decoding the same bytes with DecodeText, independently of
        // the editor.
        const std::vector<std::string> lines = SplitLines(DecodeText(c.bytes.toStdString()));
        EXPECT_EQ(SplitLines(EditorText(*form).toStdString()), lines);
        // The editor text as UTF-8 equals the file's bytes with each CR LF turned into a line
        // feed, so nothing is lost or added.
        EXPECT_TRUE(EditorText(*form).toUtf8() == QByteArray(c.bytes).replace("\r\n", "\n"));
        EXPECT_EQ(EditorOf(*form)->LineCount(), lines.size() + 1);
        // The whole file arrives as one change, however many pieces the large one is read in.
        EXPECT_EQ(changes, 1);
        EXPECT_FALSE(EditorOf(*form)->isUndoAvailable());
        EXPECT_EQ(EditorOf(*form)->CaretPosition(), 0u);
        EXPECT_FALSE(EditorOf(*form)->isModified());
        // The small file only clears "Done.". The large file clears it, shows the loading message
        // under the wait cursor, then clears again.
        EXPECT_EQ(shown, c.shown);
        // No override cursor is left behind after loading.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(DocumentsTest, ARecentFileOpensAndMovesToTheTopWithoutChangingTheFolder) {
    const QString older = WriteFile(QStringLiteral("older.pas"), "program Older;\n");
    StoreRecentFiles({QStringLiteral("/src/newer.pas"), older});
    // A stored InitialDir that differs from both recent files shows that opening one of them
    // leaves the folder unchanged.
    SettingsSandbox::Store(QStringLiteral("settings/InitialDir"), QStringLiteral("/home/ann"));
    auto form = Start();

    ChooseRecentFile(*form, 1);

    EXPECT_EQ(DocumentOf(*form).fileName(), older);
    EXPECT_EQ(EditorText(*form), QStringLiteral("program Older;\n"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano " VELTRANO_VERSION " [older.pas]"));
    // The chosen file moves to the top of the recent list, and the other entry moves down.
    EXPECT_EQ(RecentFilesListed(*form), (QStringList{older, "/src/newer.pas"}));
    EXPECT_EQ(DocumentOf(*form).initialDir(), QStringLiteral("/home/ann"));
    EXPECT_TRUE(ui.errors.empty());
}

// A file whose text ends at a NUL gets the same notice however it is opened.
TEST_F(DocumentsTest, ARecentFileThatEndsAtANulIsReportedAsFromOpen) {
    const QString path = WriteFile(QStringLiteral("nul.pas"), QByteArray("a\nb\0c\n", 6));
    StoreRecentFiles({path});
    auto form = Start();

    ChooseRecentFile(*form, 0);

    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0].message,
              QStringLiteral("%1 holds a NUL character on line 1: the file is shown up to line 1.").arg(path));
    EXPECT_EQ(EditorText(*form), QStringLiteral("a\nb\n"));
}

// Nothing is thrown away for a file that is not there: the document stays
// while the Open dialog is shown.
TEST_F(DocumentsTest, ARecentFileThatVanishedIsReportedThenSoughtInItsFolder) {
    const QString gone = PathOf(QStringLiteral("gone.pas"));
    StoreRecentFiles({gone});
    auto form = Start();
    TypeAtEnd(*form, QStringLiteral("program Typed;"));
    // Ok answers the not-found warning, and the null choice cancels the Open dialog that follows
    // it.
    ui.answers = {Answer::Ok};
    ui.fileChoices = {std::nullopt};

    ChooseRecentFile(*form, 0);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("File \"%1\" not found.").arg(gone));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_FALSE(ui.fileDialogs[0].save);
    // The Open dialog starts in the vanished file's folder.
    EXPECT_EQ(ui.fileDialogs[0].request.initialDir, QDir::toNativeSeparators(folder.path()));
    // The missing file stays in the recent list.
    EXPECT_EQ(RecentFilesListed(*form), QStringList{gone});
    EXPECT_EQ(EditorText(*form), QStringLiteral("program Typed;"));
    // The typed text and its modified flag survive both the warning and the cancelled dialog.
    EXPECT_TRUE(IsModified(*form));
}

TEST_F(SaveQuestionTest, CancelOnChoosingARecentFileKeepsTheConvertedDocument) {
    StoreRecentFiles({WriteFile(QStringLiteral("other.pas"), "program Other;\n")});
    auto form = StartConverted();
    // Opening main.pas through StartConverted put it ahead of other.pas in the recent list.
    const DocumentView before(*form);
    ui.answers = {Answer::Cancel};

    ChooseRecentFile(*form, 1);  // 0 is the converted main.pas

    EXPECT_EQ(DocumentView(*form), before);
}

}  // namespace
}  // namespace veltrano
