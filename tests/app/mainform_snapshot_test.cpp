// The snapshot a conversion keeps (lines.tmp, marked.tmp) and Undo, which
// brings the source and its marks back or undoes the editor's last edit.
#include <QFile>
#include <QLabel>
#include <QPalette>
#include <QTest>
#include <QTextCursor>

#include "convert_fixture.h"

namespace veltrano {
namespace {

const QColor kRed(255, 0, 0);

class SnapshotTest : public ConvertTest {
protected:
    // The colour of the character at position in the editor; none: invalid.
    static QColor ColourAt(const TMainForm& form, int position) {
        QTextCursor cursor(form.Editor->document());
        cursor.setPosition(position + 1);
        const QTextCharFormat format = cursor.charFormat();
        return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
    }

    // Source text with "Foo" marked through the Mark command, converted.
    std::unique_ptr<TMainForm> StartConverted() {
        auto form = StartWith(kSource);
        MarkText(*form, QStringLiteral("Foo"));
        Convert(*form);
        EXPECT_TRUE(form->documentState().FConverted);
        return form;
    }

    // Types a character at the end of the editor's text.
    static void TypeAtEnd(TMainForm& form) {
        form.Editor->moveCursor(QTextCursor::End);
        form.Editor->insertPlainText(QStringLiteral("!"));
    }

    const QString kSource = QStringLiteral("x := Foo;\nend.");
};

TEST_F(SnapshotTest, UndoAsksBeforeUndoingAConversionThatWasNotSaved) {
    auto form = StartConverted();
    TypeAtEnd(*form);
    ui.answers = {Answer::No};

    form->ActionEditUndo->trigger();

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
        std::deque<Answer> answers; // to "Undo conversion?" and then the save question
        Result result;
    } cases[] = {
        {"not converted", false, false, {}, Result::EditUndone},
        {"converted text saved", true, true, {}, Result::EditUndone},
        {"converted, answer No", true, false, {Answer::No}, Result::EditUndone},
        {"converted, Yes, then Cancel to the save question", true, false, {Answer::Yes, Answer::Cancel},
         Result::NothingChanged},
        {"converted, Yes, then No to the save question", true, false, {Answer::Yes, Answer::No}, Result::SourceBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = c.convert ? StartConverted() : StartWith(kSource);
        if (c.saveConvertedText) {
            ui.fileChoices = {Chosen(PathOf(QStringLiteral("page.htm")))};
            form->ActionFileSave->trigger();
        }
        TypeAtEnd(*form);
        const QString edited = form->Editor->toPlainText();
        ui.messages.clear();
        ui.answers = c.answers;

        form->ActionEditUndo->trigger();

        EXPECT_TRUE(ui.answers.empty());
        EXPECT_EQ(ui.messages.size(), c.answers.size());
        switch (c.result) {
        case Result::EditUndone:
            EXPECT_EQ(form->Editor->toPlainText() + u'!', edited);
            EXPECT_EQ(form->documentState().FConverted, c.convert);
            break;
        case Result::NothingChanged:
            EXPECT_EQ(form->Editor->toPlainText(), edited);
            EXPECT_TRUE(form->documentState().FConverted);
            break;
        case Result::SourceBack:
            EXPECT_EQ(form->Editor->toPlainText(), kSource);
            EXPECT_FALSE(form->documentState().FConverted);
            break;
        }
    }
}

TEST_F(SnapshotTest, UndoingAConversionBringsBackTheSourceWithItsMarksRed) {
    auto form = StartConverted();
    ui.answers = {Answer::Yes, Answer::No};

    form->ActionEditUndo->trigger();

    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(form->Editor->toPlainText(), kSource);
    EXPECT_EQ(form->documentState().FMarks, std::vector<std::string>{"Foo"});
    for (int position = 0; position < kSource.size(); ++position) {
        const bool marked = position >= 5 && position < 8;
        EXPECT_EQ(ColourAt(*form, position), marked ? kRed : QColor()) << "at " << position;
    }
    EXPECT_EQ(form->documentState().FFileName, QStringLiteral("Untitled"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano " VELTRANO_VERSION));
    EXPECT_EQ(form->Editor->palette().color(QPalette::Text), QPalette().color(QPalette::Text));
    // The source is back as unconverted text: it can be marked and converted again.
    EXPECT_TRUE(form->ActionEditConvertToHtml->isEnabled());
    EXPECT_TRUE(form->ActionEditMark->isEnabled());
}

// Convert, Undo, Convert again: the document keeps its file's name in the
// caption, the progress window, the page's title and the Save dialog.
TEST_F(SnapshotTest, UndoingAConversionKeepsTheDocumentsName) {
    const QString path = WriteFile(QStringLiteral("main.pas"), PascalLines(300).toUtf8());
    auto form = Start();
    form->LoadFile(path);
    Convert(*form);
    ui.answers = {Answer::Yes, Answer::No};

    form->ActionEditUndo->trigger();

    EXPECT_FALSE(form->documentState().FConverted);
    EXPECT_EQ(form->documentState().FFileName, path);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano " VELTRANO_VERSION " [main.pas]"));
    // The rest of the reset stands.
    EXPECT_TRUE(form->documentState().FHtmlFileName.isEmpty());
    EXPECT_EQ(form->Editor->palette().color(QPalette::Text), QPalette().color(QPalette::Text));

    QString label;
    AtLine(*form, 0, [&] { label = form->ProgressForm->Label1->text(); });
    Convert(*form);

    EXPECT_EQ(label, QStringLiteral("Busy converting main.pas to HTML.\n0% completed..."));
    EXPECT_TRUE(ReadFile(form->workingFiles().FCodeHtmPath).contains("<title>main.pas</title>"));
    ui.fileChoices = {std::nullopt};
    form->ActionFileSave->trigger();
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].request.proposedName, QStringLiteral("main.htm"));
}

TEST_F(SnapshotTest, TheMarksFileHoldsOneMarkALine) {
    auto form = StartWith(QStringLiteral("Foo x\nFoo;\nbar := 1;"));
    MarkText(*form, QStringLiteral("Foo"));
    MarkText(*form, QStringLiteral(" ")); // blanks only: an empty mark
    MarkText(*form, QStringLiteral("Foo;\nbar"));
    ASSERT_EQ(form->documentState().FMarks, (std::vector<std::string>{"Foo", "", "Foo;\r\nbar"}));
    // Save names the typed source's file, then writes the snapshot.
    ui.fileChoices = {Chosen(PathOf(QStringLiteral("marks.pas")))};

    form->ActionFileSave->trigger();

    EXPECT_EQ(ReadFile(form->workingFiles().FMarkedTmpPath), QByteArray("Foo\r\n\r\nFoo;\r\nbar\r\n"));
    Convert(*form);
    ui.answers = {Answer::Yes, Answer::No};
    form->ActionEditUndo->trigger();
    // A mark over two lines comes back as one mark a line.
    EXPECT_EQ(form->documentState().FMarks, (std::vector<std::string>{"Foo", "", "Foo;", "bar"}));
}

TEST_F(SnapshotTest, ASnapshotThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    auto form = StartWith(kSource);
    // Something that is no file stands where the snapshot is to go.
    ASSERT_TRUE(QDir().mkdir(form->workingFiles().FLinesTmpPath));

    Convert(*form);

    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0].message,
              QStringLiteral("Cannot create file %1.\nIs a directory").arg(form->workingFiles().FLinesTmpPath));
    EXPECT_FALSE(form->documentState().FConverting);
    EXPECT_FALSE(form->documentState().FConverted);
    EXPECT_EQ(form->Editor->toPlainText(), kSource);
    EXPECT_FALSE(QFile::exists(form->workingFiles().FCodeHtmPath));
}

TEST_F(SnapshotTest, AMissingSnapshotFileEndsTheUndoAfterTheReset) {
    const struct {
        const char* name;
        QString TMainForm::WorkingFiles::*file;
        QString text;
        std::vector<std::string> marks;
    } cases[] = {
        {"lines.tmp", &TMainForm::WorkingFiles::FLinesTmpPath, QString(), {}},
        {"marked.tmp", &TMainForm::WorkingFiles::FMarkedTmpPath, QStringLiteral("x := Foo;\nend."), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = StartConverted();
        const QString path = form->workingFiles().*c.file;
        QFile::remove(path);
        ui.answers = {Answer::Yes, Answer::No};
        ui.errors.clear();

        form->ActionEditUndo->trigger();

        ASSERT_EQ(ui.errors.size(), 1u);
        EXPECT_EQ(ui.errors[0].message, QStringLiteral("Cannot open file %1.").arg(path));
        EXPECT_FALSE(form->documentState().FConverted);
        EXPECT_EQ(form->Editor->toPlainText(), c.text);
        EXPECT_EQ(form->documentState().FMarks, c.marks);
    }
}

}  // namespace
}  // namespace veltrano
