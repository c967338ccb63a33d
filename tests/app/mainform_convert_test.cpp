// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion run in the window: the page in the preview file and the
// editor, marks, progress in the status bar or the progress window, abort,
// commands given while a run works, and a preview page that cannot be written.
#include <QClipboard>
#include <QCursor>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <map>
#include <set>

#include "../support/send_keys.h"
#include "convert_fixture.h"
#include "support/mru.h"

namespace veltrano {
namespace {

// Ctrl+Shift with the chord letter, typed into the editor.
void ArmHiddenLook(TMainForm& form) {
    // ASSERT_TRUE in a void helper returns only from the helper, so a caller goes on even when the
    // chord was not taken; gtest still marks the test failed.
    PressKey(EditorOf(form), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(HiddenLookArmed(form));
}

// The editor's text colour once a converted page has come in; an aborted run must leave the
// earlier colour in place.
const QColor kConvertedBlue(0, 0, 0xD7);

// The markup lines of a page: what stands between "<pre>" and the empty line
// before "</pre>".
QStringList PageBody(const QByteArray& page) {
    const QString text = QString::fromUtf8(page);
    // Adding 7 skips the five characters of "<pre>" and its CR LF, so begin points at the first
    // markup line.
    const qsizetype begin = text.indexOf(QStringLiteral("<pre>\r\n")) + 7;
    const qsizetype end = text.indexOf(QStringLiteral("\r\n\r\n</pre>"));
    // A missing end gives -1, which is below begin. An empty body also lands here: in
    // "<pre>\r\n\r\n</pre>" begin is 7 and end is 5, so the list is empty.
    if (end < begin)
        return {};
    // Splitting on CR LF gives one entry per page line, with no empty last entry, because end
    // stops before the closing blank line.
    return text.mid(begin, end - begin).split(QStringLiteral("\r\n"));
}

// Each .pas source under the golden fixtures is opened in a fresh window, marked and converted.
// Both the preview file and the editor's text must then equal the .htm file that stands beside it.
TEST_F(ConvertTest, TheWindowGivesTheGoldenPagesInThePreviewFileAndTheEditor) {
    QDirIterator fixtures(QStringLiteral(VELTRANO_FIXTURES "/golden"), {QStringLiteral("*.pas")});
    int count = 0;
    while (fixtures.hasNext()) {
        const QString source = fixtures.next();
        SCOPED_TRACE(source.toStdString());
        ++count;
        // Dropping ".pas" gives the stem shared by the source's sibling files, so "a.numbered.pas"
        // looks for "a.numbered.marks" and "a.numbered.htm".
        const QString stem = source.chopped(4);
        auto form = Start();
        // Line numbering is checked only for sources whose name contains ".numbered"; every other
        // source runs with it off.
        Action(*form, "ActionOptionsLineNumbering")->setChecked(source.contains(QStringLiteral(".numbered")));
        Open(*form, source);
        // A text cut at a NUL is told once, after loading; the page is made all the same.
        ASSERT_EQ(ui.errors.size(), source.contains(QStringLiteral("nul_")) ? 1u : 0u);
        // Clearing the list keeps the load-time NUL report out of the check that the conversion
        // itself reports nothing.
        ui.errors.clear();
        if (QFileInfo::exists(stem + QStringLiteral(".marks"))) {
            // Marked as a user marks them: the first occurrence of each text
            // selected; a text that is not there cannot be marked, and adds
            // nothing to the page.
            const QByteArray marks = ReadFile(stem + QStringLiteral(".marks"));
            // Each line of the decoded .marks file is one text to mark, in file order.
            for (const std::string& mark :
                 SplitLines(DecodeText(std::string_view(marks.constData(), std::size_t(marks.size()))))) {
                const QString text = QString::fromStdString(mark);
                if (!text.isEmpty() && EditorText(*form).contains(text))
                    MarkText(*form, text);
            }
        }

        // An empty document cannot be converted in the window: the command
        // is off; the converter's tests cover its page.
        if (EditorText(*form).isEmpty())
            continue;
        // The run comes after the marks, so the red passages they make are part of the page
        // compared below.
        Convert(*form);

        EXPECT_TRUE(ui.errors.empty());
        // As text, so that a difference shows readably.
        const QString golden = QString::fromUtf8(ReadFile(stem + QStringLiteral(".htm")));
        // The preview file on disk and the editor's loaded text are compared separately; both must
        // match the same golden text.
        EXPECT_EQ(QString::fromUtf8(ReadFile(DocumentOf(*form).codeHtmPath())), golden);
        EXPECT_EQ(QString::fromUtf8(EditorFileText(*form)), golden);
    }
    // Guards against a wrong or empty fixtures directory, where the loop would pass without
    // checking anything. Sources skipped as empty still count here.
    EXPECT_GE(count, 5);
}

// A page of some megabytes (several pieces of text, each ending behind a
// line break) goes into the editor as the preview file holds it, line for
// line, as one change that leaves nothing to undo, the caret on its first
// line; the wait cursor shows while it goes in.
TEST_F(ConvertTest, ALargePageGoesIntoTheEditorWholeAsOneChange) {
    QByteArray source;
    // 9 << 19 is 4,718,592 bytes, so lines are added until the source reaches about 4.5 MiB. Each
    // line carries multibyte UTF-8 text and its own number.
    for (int i = 0; source.size() < (9 << 19); ++i)
        source +=
            "  x" + QByteArray::number(i) + " := 'caf\xC3\xA9'; { \xC2\xAB" + QByteArray::number(i) + "\xC2\xBB }\r\n";
    auto form = Start();
    Open(*form, WriteFile(QStringLiteral("large.pas"), source));
    int changes = 0;
    bool waiting = false;
    // Each change is counted, and the cursor is sampled at that moment to see whether the wait
    // cursor was up while the page went in.
    QObject::connect(EditorOf(*form), &SourceEditor::changed, [&] {
        ++changes;
        const QCursor* cursor = QApplication::overrideCursor();
        waiting = cursor && cursor->shape() == Qt::WaitCursor;
    });

    Convert(*form);

    ASSERT_TRUE(ShowsPage(*form));
    EXPECT_TRUE(waiting);
    // After the run the override cursor must be gone again, not left stacked.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const QByteArray page = ReadFile(DocumentOf(*form).codeHtmPath());
    EXPECT_TRUE(EditorText(*form).toUtf8() == page);
    // The editor counts the empty line after the final CR LF, hence one more line than there are
    // breaks.
    EXPECT_EQ(EditorOf(*form)->LineCount(), std::size_t(page.count("\r\n") + 1));
    EXPECT_EQ(changes, 1);
    // With no undo step, the user cannot undo the page back into the source text.
    EXPECT_FALSE(EditorOf(*form)->isUndoAvailable());
    EXPECT_EQ(EditorOf(*form)->CaretPosition(), 0u);
}

TEST_F(ConvertTest, AFinishedRunLeavesTheBluePageConvertedAndModified) {
    // Paste follows the clipboard, which an earlier test may have filled.
    QGuiApplication::clipboard()->clear();
    auto form = StartWith(QStringLiteral("begin"));
    // A red mark under the caret must not colour the page that comes in.
    EditorOf(*form)->selectAll();
    Action(*form, "ActionEditMark")->trigger();
    QStatusBar& status = *StatusBarOf(*form);

    Convert(*form);

    EXPECT_TRUE(ShowsPage(*form));
    EXPECT_FALSE(DocumentOf(*form).isConverting());
    EXPECT_TRUE(EditorOf(*form)->isModified());
    EXPECT_EQ(EditorOf(*form)->palette().color(QPalette::Text), kConvertedBlue);
    EXPECT_TRUE(EditorOf(*form)->Marks().empty());
    // The editor is scrolled to its top line after the page comes in.
    EXPECT_EQ(EditorOf(*form)->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 0);
    EXPECT_EQ(status.currentMessage(), QStringLiteral("Done."));
    EXPECT_EQ(Action(*form, "ActionFileSave")->statusTip(), QStringLiteral("Save current text"));
    EXPECT_FALSE(ProgressFormOf(*form)->isVisible());
    EXPECT_TRUE(QFileInfo::exists(DocumentOf(*form).linesTmpPath()));
    EXPECT_TRUE(QFileInfo::exists(DocumentOf(*form).markedTmpPath()));
    // Once the run has finished, the window accepts a dropped file again.
    EXPECT_TRUE(TakesDroppedFile(*form, WriteFile(QStringLiteral("next.pas"), "end.")));
    // The commands expected on or off while the editor shows a converted page. Editing commands
    // are off; select, delete, print and web view stay on.
    const struct {
        QAction* action;
        bool enabled;
    } states[] = {
        {Action(*form, "ActionEditConvertToHtml"), false}, {Action(*form, "ActionEditMark"), false},
        {Action(*form, "ActionEditCut"), false},           {Action(*form, "ActionEditCopy"), false},
        {Action(*form, "ActionEditPaste"), false},         {Action(*form, "ActionEditSelectAll"), true},
        {Action(*form, "ActionEditDelete"), true},         {Action(*form, "ActionFilePrint"), true},
        {Action(*form, "ActionViewAsWebPage"), true},
    };
    // The action's text is streamed so that a failure names the command concerned.
    for (const auto& state : states)
        EXPECT_EQ(state.action->isEnabled(), state.enabled) << state.action->text().toStdString();
}

TEST_F(ConvertTest, CtrlHInTheEditorConvertsItsTextOnce) {
    auto form = StartWith(QStringLiteral("first second"));
    // Shortcuts reach their action only in an active window, so the form is shown, activated and
    // waited for before the key is sent.
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EditorOf(*form)->setFocus();
    int runs = 0;
    // Counting triggered shows that one Ctrl+H runs the command exactly once.
    QObject::connect(Action(*form, "ActionEditConvertToHtml"), &QAction::triggered, [&] { ++runs; });

    QTest::keyClick(EditorOf(*form), Qt::Key_H, Qt::ControlModifier);

    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ShowsPage(*form));
    EXPECT_EQ(PageBody(EditorFileText(*form)), QStringList{QStringLiteral("first second")});
}

// The page's red passages are the ones the editor shows red, at their
// places, however they came to be red or black again.
TEST_F(ConvertTest, ThePageMarksWhatTheEditorShowsRedWhereItShowsIt) {
    // Each case gives a source text, the steps that mark it, and the page body expected from the
    // run.
    const struct {
        const char* name;
        const char* text;
        std::function<void(TMainForm&)> mark;
        QStringList body;
    } cases[] = {
        {"one mark",
         "x := Foo;\nFoo;",
         [](TMainForm& form) { MarkText(form, "Foo"); },
         {"x := <font color=\"red\">Foo</font>;", "Foo;"}},
        {"the second of two equal lines",
         "x := 1;\nx := 1;",
         [](TMainForm& form) {
             // In "x := 1;\nx := 1;" the first line and its break take offsets 0 to 7, so offsets
             // 8 to 15 select only the second line.
             Select(form, 8, 15);
             Action(form, "ActionEditMark")->trigger();
         },
         {"x := 1;", "<font color=\"red\">x := 1;</font>"}},
        {"the same selection marked twice",
         "x := Foo;",
         [](TMainForm& form) {
             MarkText(form, "Foo");
             // Marking the same selection again must not nest a second font tag around it.
             Action(form, "ActionEditMark")->trigger();
         },
         {"x := <font color=\"red\">Foo</font>;"}},
        {"a mark taken back with the editor's undo",
         "x := Foo;",
         [](TMainForm& form) {
             MarkText(form, "Foo");
             // The editor's undo takes the mark back like any other edit, so the page shows no
             // red.
             Action(form, "ActionEditUndo")->trigger();
         },
         {"x := Foo;"}},
        {"part of a mark unmarked",
         "x := Foo;",
         [](TMainForm& form) {
             MarkText(form, "Foo");
             // In "x := Foo;" the F sits at offset 5, so offsets 6 to 8 cover "oo". Unmarking them
             // leaves only F red.
             Select(form, 6, 8);
             Action(form, "ActionEditMark")->trigger();
         },
         {"x := <font color=\"red\">F</font>oo;"}},
        {"a mark over two lines",
         "a := Foo;\nbar := 1;",
         [](TMainForm& form) { MarkText(form, "Foo;\nbar"); },
         {"a := <font color=\"red\">Foo;", "bar</font> := 1;"}},
        {"a mark no longer in the text",
         "x := Bar;\nFoo;",
         [](TMainForm& form) {
             // The marked text is deleted with its whole line, and the mark goes with it rather
             // than landing on "Foo;".
             MarkText(form, "Bar");
             SelectText(form, "x := Bar;\n");
             Action(form, "ActionEditDelete")->trigger();
         },
         {"Foo;"}},
        // A mark leaves out the blanks at the selection's ends: blanks alone mark nothing.
        {"blanks marked", "x := Foo;", [](TMainForm& form) { MarkText(form, " "); }, {"x := Foo;"}},
        {"the text's own markers",
         "x := \u00abFoo\u00bb; y",
         [](TMainForm& form) { MarkText(form, "y"); },
         {"x := <font color=\"red\">Foo</font>; y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = StartWith(QString::fromUtf8(c.text));
        c.mark(*form);
        Convert(*form);
        // The preview file is read back from disk rather than from the editor.
        EXPECT_EQ(PageBody(ReadFile(DocumentOf(*form).codeHtmPath())), c.body);
    }
}

TEST_F(ConvertTest, EveryRunStartsWithNoCommentOpen) {
    // The source ends inside an unclosed brace comment.
    auto form = StartWith(QStringLiteral("{ never closed"));
    Convert(*form);
    // The queued No answers the save prompt that New raises for the modified, converted editor.
    ui.answers = {Answer::No};  // New: do not save the converted text
    Action(*form, "ActionFileNew")->trigger();
    SetEditorText(*form, QStringLiteral("begin"));

    Convert(*form);

    // "begin" must come out bold, not in comment style, which shows the second run did not inherit
    // the open comment.
    EXPECT_EQ(PageBody(ReadFile(DocumentOf(*form).codeHtmPath())), QStringList{QStringLiteral("<b>begin</b>")});
}

TEST_F(ConvertTest, DocumentsOfUpTo250LinesCountInTheStatusBarRoundingHalfToEven) {
    const auto counting = [](std::initializer_list<int> percents) {
        QStringList texts;
        for (int percent : percents)
            texts << QStringLiteral("Busy formatting... %1% completed").arg(percent);
        // Every run ends with "Done." after the last percentage.
        return texts << QStringLiteral("Done.");
    };
    // With 100 lines each index gives its own whole percent, so every value from 0 to 99 appears
    // once.
    QStringList upTo99;
    for (int percent = 0; percent < 100; ++percent)
        upTo99 << QStringLiteral("Busy formatting... %1% completed").arg(percent);
    upTo99 << QStringLiteral("Done.");
    const struct {
        int lines;
        QStringList texts;
    } cases[] = {
        {1, counting({0})},
        {8, counting({0, 12, 25, 38, 50, 62, 75, 88})},  // 12.5 gives 12, 37.5 gives 38
        {100, upTo99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        auto form = StartWith(PascalLines(c.lines));
        StatusBarRecord status(*StatusBarOf(*form));
        Convert(*form);
        EXPECT_EQ(status.texts, c.texts);
    }

    // 250 lines is the largest document still counted in the status bar.
    auto form = StartWith(PascalLines(250));
    bool windowShown = false;
    // The progress window is sampled at every status message, so even a brief showing during the
    // run is caught.
    QObject::connect(StatusBarOf(*form), &QStatusBar::messageChanged,
                     [&] { windowShown = windowShown || ProgressFormOf(*form)->isVisible(); });
    Convert(*form);
    EXPECT_FALSE(windowShown);
    EXPECT_EQ(StatusBarOf(*form)->currentMessage(), QStringLiteral("Done."));
}

TEST_F(ConvertTest, DocumentsOfMoreThan250LinesCountInTheProgressWindow) {
    const struct {
        int lines;
        std::map<int, int> percentAtIndex;
    } cases[] = {
        {251, {{0, 0}, {1, 0}, {125, 50}, {250, 100}}}, {257, {{32, 12}, {96, 38}}},  // 12.5 gives 12, 37.5 gives 38
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        auto form = Start();
        Open(*form, WriteFile(QStringLiteral("main.pas"), PascalLines(c.lines).toUtf8()));
        const QString source = EditorText(*form);
        StatusBarRecord status(*StatusBarOf(*form));
        std::map<int, QString> labels;
        int maximum = -1;
        bool dropsTaken = true;
        // The bar's value is the line index plus one, so each label is stored under the index of
        // the line it reports.
        QObject::connect(ProgressFormOf(*form)->ProgressBar1, &QProgressBar::valueChanged, [&](int value) {
            if (value == 0)
                return;  // the bar emptied as the window hides
            labels[value - 1] = ProgressFormOf(*form)->Label1->text();
            if (value == 1) {
                // The bar's maximum is read at the first step; it must equal the line count.
                maximum = ProgressFormOf(*form)->ProgressBar1->maximum();
                // A file dropped while the run works must be refused.
                dropsTaken = TakesDroppedFile(*form, WriteFile(QStringLiteral("next.pas"), "end."));
                // What the user sees of the document while it is converted.
                EXPECT_EQ(EditorText(*form), source);
                EXPECT_TRUE(DocumentOf(*form).isConverting());
            }
        });

        Convert(*form);

        EXPECT_EQ(maximum, c.lines);
        EXPECT_FALSE(dropsTaken);
        for (const auto& [index, percent] : c.percentAtIndex)
            EXPECT_EQ(labels[index], QStringLiteral("Busy converting main.pas to HTML.\n%1% completed...").arg(percent))
                << "index " << index;
        // Above 250 lines the status bar shows only the final "Done.", with no percentages.
        EXPECT_EQ(status.texts, QStringList{QStringLiteral("Done.")});
        EXPECT_FALSE(ProgressFormOf(*form)->isVisible());
        EXPECT_TRUE(ShowsPage(*form));
    }
}

// A document of more lines than the bar moves for one by one: the bar still
// goes forward to its end, and the label still shows every percentage.
TEST_F(ConvertTest, ALongDocumentsBarGoesToItsEndAndItsLabelShowsEveryPercentage) {
    auto form = Start();
    // 30001 lines is enough for many lines to share one percentage.
    Open(*form, WriteFile(QStringLiteral("long.pas"), PascalLines(30001).toUtf8()));
    int last = 0;
    bool forward = true;
    std::set<QString> labels;
    QObject::connect(ProgressFormOf(*form)->ProgressBar1, &QProgressBar::valueChanged, [&](int value) {
        if (value == 0)
            return;  // the bar emptied as the window hides
        // The value must grow with every change the bar reports, apart from the emptying that is
        // skipped above.
        forward = forward && value > last;
        last = value;
        labels.insert(ProgressFormOf(*form)->Label1->text());
    });

    Convert(*form);

    EXPECT_TRUE(ShowsPage(*form));
    EXPECT_TRUE(forward);
    EXPECT_EQ(last, 30001);
    // 101 distinct labels means every percentage from 0 to 100 was shown; 100% must appear as
    // exactly one distinct label.
    EXPECT_EQ(labels.size(), 101u);
    EXPECT_EQ(labels.count(QStringLiteral("Busy converting long.pas to HTML.\n100% completed...")), 1u);
}

TEST_F(ConvertTest, TheProgressWindowShowsTheFileNameAsWritten) {
    auto form = Start();
    // The file name contains markup characters, and it must appear in the label exactly as
    // written.
    Open(*form, WriteFile(QStringLiteral("<h1><font color=red>PWNED.pas"), PascalLines(300).toUtf8()));
    // The format starts as rich text, so the check fails if the line-0 callback never runs.
    Qt::TextFormat format = Qt::RichText;
    QString label;
    AtLine(*form, 0, [&] {
        format = ProgressFormOf(*form)->Label1->textFormat();
        label = ProgressFormOf(*form)->Label1->text();
    });

    Convert(*form);

    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(label.startsWith(QStringLiteral("Busy converting <h1><font color=red>PWNED.pas to HTML.")))
        << label.toStdString();
}

// Restoring the minimized window shows the progress window again while a run
// works, however short the document.
TEST_F(ConvertTest, ARunFollowsTheProgressWindowShownWhileItWorks) {
    const struct {
        int lines;
        std::map<int, int> percentAtIndex;
    } cases[] = {
        {1, {{0, 100}}},  // the only line is the last one
        {10, {{0, 0}, {1, 11}, {9, 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        auto form = StartWith(PascalLines(c.lines));
        std::map<int, QString> labels;
        QObject::connect(ProgressFormOf(*form)->ProgressBar1, &QProgressBar::valueChanged, [&](int value) {
            if (value > 0)
                labels[value - 1] = ProgressFormOf(*form)->Label1->text();
        });
        // Shown as soon as the run first lets other handlers run.
        QTimer::singleShot(0, form.get(), [&] { ProgressFormOf(*form)->show(); });

        Convert(*form);

        EXPECT_TRUE(ShowsPage(*form));
        // However it came to be shown, the window is hidden again when the run ends.
        EXPECT_FALSE(ProgressFormOf(*form)->isVisible());
        for (const auto& [index, percent] : c.percentAtIndex)
            EXPECT_EQ(labels[index], QStringLiteral("Busy converting Untitled to HTML.\n%1% completed...").arg(percent))
                << "index " << index;
    }
}

TEST_F(ConvertTest, AnAbortLeavesTheSourceAsItWasAndTheCommandsEnabled) {
    const struct {
        const char* name;
        std::function<void(TProgressForm&)> abort;
    } cases[] = {
        {"the Abort button", [](TProgressForm& window) { QTest::mouseClick(window.ButtonAbort, Qt::LeftButton); }},
        {"Escape", [](TProgressForm& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = StartWith(PascalLines(1000));
        const QString source = EditorText(*form);
        // The text colour before the run, which an aborted run must leave unchanged.
        const QColor textColour = EditorOf(*form)->palette().color(QPalette::Text);
        // The hidden look is armed before the run, so that survival of an abort can be checked
        // below.
        ArmHiddenLook(*form);
        StatusBarOf(*form)->showMessage(QStringLiteral("before the run"));
        // The abort comes halfway through the 1000 lines.
        AtLine(*form, 500, [&] { c.abort(*ProgressFormOf(*form)); });

        Convert(*form);

        EXPECT_FALSE(ProgressFormOf(*form)->isVisible());
        EXPECT_FALSE(DocumentOf(*form).isConverting());
        EXPECT_FALSE(ShowsPage(*form));
        EXPECT_EQ(EditorText(*form), source);
        EXPECT_EQ(EditorOf(*form)->palette().color(QPalette::Text), textColour);
        EXPECT_FALSE(EditorOf(*form)->isModified());
        EXPECT_TRUE(Action(*form, "ActionEditConvertToHtml")->isEnabled());
        EXPECT_TRUE(Action(*form, "ActionEditMark")->isEnabled());
        // An aborted run must leave the status bar message that was there before it started.
        EXPECT_EQ(StatusBarOf(*form)->currentMessage(), QStringLiteral("before the run"));
        EXPECT_TRUE(HiddenLookArmed(*form));
        // No preview page may exist after an abort, while the lines file written earlier in the
        // run stays.
        EXPECT_FALSE(QFileInfo::exists(DocumentOf(*form).codeHtmPath()));
        EXPECT_TRUE(QFileInfo::exists(DocumentOf(*form).linesTmpPath()));
        EXPECT_TRUE(TakesDroppedFile(*form, WriteFile(QStringLiteral("next.pas"), "end.")));
    }
}

TEST_F(ConvertTest, ClosingTheProgressWindowLetsTheRunGoOnInTheStatusBar) {
    auto form = StartWith(PascalLines(1000));
    StatusBarRecord status(*StatusBarOf(*form));
    // The window is closed halfway through; after that, progress goes on in the status bar.
    AtLine(*form, 500, [&] { ProgressFormOf(*form)->close(); });

    Convert(*form);

    EXPECT_TRUE(ShowsPage(*form));
    ASSERT_FALSE(status.texts.isEmpty());
    EXPECT_EQ(status.texts.first(), QStringLiteral("Busy formatting... 50% completed"));
    EXPECT_EQ(status.texts.last(), QStringLiteral("Done."));
    // All 1000 lines reach the page, so closing the window did not cut the run short.
    EXPECT_EQ(PageBody(ReadFile(DocumentOf(*form).codeHtmPath())).size(), 1000);
}

// A command that replaces the document while a run works through it ends the
// run; what the command did stands.
TEST_F(ConvertTest, ACommandThatReplacesTheDocumentDuringARunEndsTheRun) {
    // The replacement file on disk, opened through the file dialog or the recent-files menu.
    const QString other = WriteFile(QStringLiteral("other.pas"), "program Other;\r\nend.\r\n");
    // Looks for the recent-file menu entry whose text ends with the file name; if none matches,
    // the failure is recorded instead of triggering anything.
    const auto triggerRecentFile = [&](TMainForm& form) {
        for (QAction* item : Menu(form, "MenuFile")->actions()) {
            if (item->text().endsWith(QStringLiteral("other.pas")))
                return item->trigger();
        }
        ADD_FAILURE() << "no recent file entry";
    };
    const struct {
        const char* name;
        std::function<void(TMainForm&)> command;
        QString text;  // what the editor holds then
    } cases[] = {
        {"New", [](TMainForm& form) { Action(form, "ActionFileNew")->trigger(); }, QString()},
        {"Open",
         [&](TMainForm& form) {
             // The queued choice answers the open dialog that the command shows.
             ui.fileChoices = {Chosen(other)};
             Action(form, "ActionFileOpen")->trigger();
         },
         QStringLiteral("program Other;\nend.\n")},
        {"a recent file", triggerRecentFile, QStringLiteral("program Other;\nend.\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is stored in the recent list before the window starts, so its File menu lists
        // the file.
        StoreRecentFiles({other});
        auto form = StartWith(PascalLines(1000));
        AtLine(*form, 100, [&] { c.command(*form); });

        Convert(*form);

        EXPECT_TRUE(ui.errors.empty());
        EXPECT_FALSE(ProgressFormOf(*form)->isVisible());
        EXPECT_FALSE(DocumentOf(*form).isConverting());
        EXPECT_FALSE(ShowsPage(*form));
        // The expected text uses LF where the file on disk has CR LF.
        EXPECT_EQ(EditorText(*form), c.text);
        // Convert is on only when the command left text in the editor, so it is off after New.
        EXPECT_EQ(Action(*form, "ActionEditConvertToHtml")->isEnabled(), !c.text.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(DocumentOf(*form).codeHtmPath()));
    }
}

TEST_F(ConvertTest, ConvertGivenDuringARunConvertsTheDocumentOnce) {
    const QString source = PascalLines(1000);
    // A reference page from an uninterrupted run of the same source.
    auto reference = StartWith(source);
    Convert(*reference);
    const QByteArray page = ReadFile(DocumentOf(*reference).codeHtmPath());

    auto form = StartWith(source);
    AtLine(*form, 100, [&] { Convert(*form); });
    Convert(*form);

    EXPECT_TRUE(ShowsPage(*form));
    EXPECT_FALSE(DocumentOf(*form).isConverting());
    // The page must equal the reference byte for byte, so the nested command neither restarted the
    // run nor added a second run's output.
    EXPECT_EQ(ReadFile(DocumentOf(*form).codeHtmPath()), page);
    EXPECT_EQ(EditorFileText(*form), page);
}

TEST_F(ConvertTest, APreviewPageThatCannotBeWrittenWindsTheRunUpWithTheSourceKept) {
    auto form = StartWith(PascalLines(300));
    const QString source = EditorText(*form);
    // Something that is no file stands where the page is to go.
    ASSERT_TRUE(QDir().mkdir(DocumentOf(*form).codeHtmPath()));

    Convert(*form);

    ASSERT_EQ(ui.errors.size(), 1u);
    // Only the first line of the message is compared; any further lines are not checked.
    EXPECT_EQ(ui.errors[0].message.section(u'\n', 0, 0),
              QStringLiteral("Cannot create file %1.").arg(DocumentOf(*form).codeHtmPath()));
    EXPECT_FALSE(ProgressFormOf(*form)->isVisible());
    EXPECT_FALSE(DocumentOf(*form).isConverting());
    EXPECT_FALSE(ShowsPage(*form));
    EXPECT_TRUE(Action(*form, "ActionEditConvertToHtml")->isEnabled());
    EXPECT_TRUE(Action(*form, "ActionEditMark")->isEnabled());
    EXPECT_EQ(EditorText(*form), source);
    EXPECT_TRUE(TakesDroppedFile(*form, WriteFile(QStringLiteral("next.pas"), "end.")));
}

TEST_F(ConvertTest, TheHiddenLookShowsForOneFinishedRunAndAgainAfterAnAbortedOne) {
    const QString source = PascalLines(251);
    auto form = StartWith(source);
    const auto convertSeeingCaption = [&](bool abort) {
        QString caption;
        AtLine(*form, 0, [&] { caption = ProgressFormOf(*form)->windowTitle(); });
        if (abort)
            AtLine(*form, 1, [&] { ProgressFormOf(*form)->ButtonAbortClick(); });
        Convert(*form);
        return caption;
    };
    // Starts a new document with the same source, answering No to saving the converted text.
    const auto startAgain = [&] {
        ui.answers = {Answer::No};  // New: do not save the converted text
        Action(*form, "ActionFileNew")->trigger();
        SetEditorText(*form, source);
    };
    const QString hidden = QStringLiteral("Tamsworth found!");
    const QString normal = QStringLiteral("Veltrano " VELTRANO_VERSION);

    ArmHiddenLook(*form);
    // One finished run shows the hidden caption, disarms the look and puts the normal caption
    // back.
    EXPECT_EQ(convertSeeingCaption(false), hidden);
    EXPECT_FALSE(HiddenLookArmed(*form));
    EXPECT_EQ(ProgressFormOf(*form)->windowTitle(), normal);
    startAgain();
    // Without arming, the next run shows the normal caption.
    EXPECT_EQ(convertSeeingCaption(false), normal);

    startAgain();
    ArmHiddenLook(*form);
    // An aborted run shows the hidden caption but leaves the look armed, so the following finished
    // run shows it again.
    EXPECT_EQ(convertSeeingCaption(true), hidden);
    EXPECT_TRUE(HiddenLookArmed(*form));
    EXPECT_EQ(convertSeeingCaption(false), hidden);
}

}  // namespace
}  // namespace veltrano
