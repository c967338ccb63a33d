// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshot a conversion keeps (lines.tmp, marked.tmp) and Undo, which
// brings the source and its marks back or undoes the editor's last edit.
#include <QFile>
#include <QLabel>
#include <QPalette>
#include <QTest>

#include "convert_fixture.h"

namespace veltrano {
namespace {

class SnapshotTest : public ConvertTest {
protected:
    // Source text with "Foo" marked through the Mark command, converted.
    std::unique_ptr<TMainForm> StartConverted() {
        auto form = StartWith(kSource);
        MarkText(*form, QStringLiteral("Foo"));
        Convert(*form);
        EXPECT_TRUE(ShowsPage(*form));
        return form;
    }

    // Types a character at the end of the editor's text.
    static void TypeAtEnd(TMainForm& form) {
        MoveCaretToEnd(form);
        TypeText(form, QStringLiteral("!"));
    }

    const QString kSource = QStringLiteral("x := Foo;\nend.");
};

TEST_F(SnapshotTest, UndoAsksBeforeUndoingAConversionThatWasNotSaved) {
    auto form = StartConverted();
    TypeAtEnd(*form);
    ui.answers = {Answer::No};

    Action(*form, "ActionEditUndo")->trigger();

    ASSERT_EQ(ui.messages.size(), 1u);
    const MessageRequest& question = ui.messages[0];
    EXPECT_EQ(question.text, QStringLiteral("Undo conversion to HTML?"));
    EXPECT_EQ(question.caption, QStringLiteral("Veltrano " VELTRANO_VERSION));
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_TRUE(question.topmost);
}

TEST_F(SnapshotTest, UndoPicksBetweenTheConversionAndTheEditorsLastEdit) {
    enum class Result { EditUndone, NothingChanged, SourceBack };
    const struct {
        const char* name;
        bool convert;
        bool saveConvertedText;
        std::deque<Answer> answers;  // to "Undo conversion?" and then the save question
        Result result;
    } cases[] = {
        {"not converted", false, false, {}, Result::EditUndone},
        {"converted text saved", true, true, {}, Result::EditUndone},
        {"converted, answer No", true, false, {Answer::No}, Result::EditUndone},
        {"converted, Yes, then Cancel to the save question",
         true,
         false,
         {Answer::Yes, Answer::Cancel},
         Result::NothingChanged},
        {"converted, Yes, then No to the save question", true, false, {Answer::Yes, Answer::No}, Result::SourceBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = c.convert ? StartConverted() : StartWith(kSource);
        if (c.saveConvertedText) {
            ui.fileChoices = {Chosen(PathOf(QStringLiteral("page.htm")))};
            Action(*form, "ActionFileSave")->trigger();
        }
        TypeAtEnd(*form);
        const QString edited = EditorText(*form);
        ui.messages.clear();
        ui.answers = c.answers;

        Action(*form, "ActionEditUndo")->trigger();

        EXPECT_TRUE(ui.answers.empty());
        EXPECT_EQ(ui.messages.size(), c.answers.size());
        switch (c.result) {
            case Result::EditUndone:
                EXPECT_EQ(EditorText(*form) + u'!', edited);
                EXPECT_EQ(ShowsPage(*form), c.convert);
                break;
            case Result::NothingChanged:
                EXPECT_EQ(EditorText(*form), edited);
                EXPECT_TRUE(ShowsPage(*form));
                break;
            case Result::SourceBack:
                EXPECT_EQ(EditorText(*form), kSource);
                EXPECT_FALSE(ShowsPage(*form));
                break;
        }
    }
}

TEST_F(SnapshotTest, UndoingAConversionBringsBackTheSourceWithItsMarksRed) {
    auto form = StartConverted();
    ui.answers = {Answer::Yes, Answer::No};

    Action(*form, "ActionEditUndo")->trigger();

    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(EditorText(*form), kSource);
    EXPECT_EQ(DocumentOf(*form).marks(), std::vector<std::string>{"Foo"});
    EXPECT_EQ(EditorOf(*form)->Marks(), (TextRuns{{5, 8}}));
    EXPECT_EQ(DocumentOf(*form).fileName(), QStringLiteral("Untitled"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano " VELTRANO_VERSION));
    EXPECT_EQ(EditorOf(*form)->palette().color(QPalette::Text), QPalette().color(QPalette::Text));
    // The source is back as unconverted text: it can be marked and converted again.
    EXPECT_TRUE(Action(*form, "ActionEditConvertToHtml")->isEnabled());
    EXPECT_TRUE(Action(*form, "ActionEditMark")->isEnabled());
}

// After Undo of a conversion the caret and the view are where they were
// when the conversion started, not at the end of the text or its top.
TEST_F(SnapshotTest, UndoingAConversionPutsTheCaretAndTheViewBack) {
    auto form = StartWith(PascalLines(3000));
    form->resize(500, 300);
    form->show();
    const std::size_t caret = EditorOf(*form)->LineStart(2000) + 4;
    SelectRange(*form, caret, caret + 3);
    EditorOf(*form)->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 1990UL);
    const SourceEditor::View before = EditorOf(*form)->CurrentView();
    ui.answers = {Answer::Yes};
    Convert(*form);
    ui.answers = {Answer::Yes, Answer::No};

    Action(*form, "ActionEditUndo")->trigger();

    const SourceEditor::View after = EditorOf(*form)->CurrentView();
    EXPECT_EQ(after.anchor, before.anchor);
    EXPECT_EQ(after.caret, before.caret);
    EXPECT_EQ(after.firstVisibleLine, 1990u);
}

// Convert, Undo, Convert again: the document keeps its file's name in the
// caption, the progress window, the page's title and the Save dialog.
TEST_F(SnapshotTest, UndoingAConversionKeepsTheDocumentsName) {
    const QString path = WriteFile(QStringLiteral("main.pas"), PascalLines(300).toUtf8());
    auto form = Start();
    Open(*form, path);
    Convert(*form);
    ui.answers = {Answer::Yes, Answer::No};

    Action(*form, "ActionEditUndo")->trigger();

    EXPECT_FALSE(ShowsPage(*form));
    EXPECT_EQ(DocumentOf(*form).fileName(), path);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano " VELTRANO_VERSION " [main.pas]"));
    // The rest of the reset stands.
    EXPECT_TRUE(DocumentOf(*form).htmlFileName().isEmpty());
    EXPECT_EQ(EditorOf(*form)->palette().color(QPalette::Text), QPalette().color(QPalette::Text));

    QString label;
    AtLine(*form, 0, [&] { label = ProgressFormOf(*form)->Label1->text(); });
    Convert(*form);

    EXPECT_EQ(label, QStringLiteral("Busy converting main.pas to HTML.\n0% completed..."));
    EXPECT_TRUE(ReadFile(DocumentOf(*form).codeHtmPath()).contains("<title>main.pas</title>"));
    ui.fileChoices = {std::nullopt};
    Action(*form, "ActionFileSave")->trigger();
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].request.proposedName, QStringLiteral("main.htm"));
}

TEST_F(SnapshotTest, TheMarksFileHoldsOneMarkALine) {
    auto form = StartWith(QStringLiteral("Foo x\nFoo;\nbar := 1;"));
    MarkText(*form, QStringLiteral("Foo"));
    MarkText(*form, QStringLiteral(" "));  // blanks only: an empty mark
    MarkText(*form, QStringLiteral("Foo;\nbar"));
    ASSERT_EQ(DocumentOf(*form).marks(), (std::vector<std::string>{"Foo", "", "Foo;\r\nbar"}));
    // Save names the typed source's file, then writes the snapshot.
    ui.fileChoices = {Chosen(PathOf(QStringLiteral("marks.pas")))};

    Action(*form, "ActionFileSave")->trigger();

    EXPECT_EQ(ReadFile(DocumentOf(*form).markedTmpPath()), QByteArray("Foo\r\n\r\nFoo;\r\nbar\r\n"));
    Convert(*form);
    ui.answers = {Answer::Yes, Answer::No};
    Action(*form, "ActionEditUndo")->trigger();
    // A mark over two lines comes back as one mark a line.
    EXPECT_EQ(DocumentOf(*form).marks(), (std::vector<std::string>{"Foo", "", "Foo;", "bar"}));
}

TEST_F(SnapshotTest, ASnapshotThatCannotBeWrittenEndsTheRunWithTheSource) {
    auto form = StartWith(kSource);
    // Something that is no file stands where the snapshot is to go.
    ASSERT_TRUE(QDir().mkdir(DocumentOf(*form).linesTmpPath()));

    Convert(*form);

    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0].message,
              QStringLiteral("Cannot create file %1.\nIs a directory").arg(DocumentOf(*form).linesTmpPath()));
    EXPECT_FALSE(DocumentOf(*form).isConverting());
    EXPECT_FALSE(ShowsPage(*form));
    EXPECT_EQ(EditorText(*form), kSource);
    EXPECT_FALSE(QFile::exists(DocumentOf(*form).codeHtmPath()));
}

TEST_F(SnapshotTest, AMissingSnapshotFileEndsTheUndoAfterTheReset) {
    const struct {
        const char* name;
        const QString& (Document::*file)() const;
        QString text;
        std::vector<std::string> marks;
    } cases[] = {
        {"lines.tmp", &Document::linesTmpPath, QString(), {}},
        {"marked.tmp", &Document::markedTmpPath, QStringLiteral("x := Foo;\nend."), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = StartConverted();
        const QString path = (DocumentOf(*form).*c.file)();
        QFile::remove(path);
        ui.answers = {Answer::Yes, Answer::No};
        ui.errors.clear();

        Action(*form, "ActionEditUndo")->trigger();

        ASSERT_EQ(ui.errors.size(), 1u);
        EXPECT_EQ(ui.errors[0].message, QStringLiteral("Cannot open file %1.").arg(path));
        EXPECT_FALSE(ShowsPage(*form));
        EXPECT_EQ(EditorText(*form), c.text);
        EXPECT_EQ(DocumentOf(*form).marks(), c.marks);
    }
}

}  // namespace
}  // namespace veltrano
