// The editor commands, the states of the document's actions through its life,
// and the hidden key chord.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextCursor>

#include "../support/send_keys.h"
#include "documents_fixture.h"

namespace veltrano {
namespace {

struct ActionStates {
    bool selectAllDelete;
    bool markConvert;
    bool viewAsWebPage;
    bool print;

    bool operator==(const ActionStates&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const ActionStates& s) {
        return out << "Select All/Delete " << s.selectAllDelete << ", Mark/Convert " << s.markConvert
                   << ", View as webpage " << s.viewAsWebPage << ", Print " << s.print;
    }
};

ActionStates StatesOf(const TMainForm& form) {
    EXPECT_EQ(form.ActionEditSelectAll->isEnabled(), form.ActionEditDelete->isEnabled());
    EXPECT_EQ(form.ActionEditMark->isEnabled(), form.ActionEditConvertToHtml->isEnabled());
    return {form.ActionEditSelectAll->isEnabled(), form.ActionEditMark->isEnabled(),
            form.ActionViewAsWebPage->isEnabled(), form.ActionFilePrint->isEnabled()};
}

TEST_F(DocumentsTest, TheDocumentsActionsFollowItThroughItsLife) {
    auto form = Start();
    const struct {
        const char* situation;
        std::function<void()> happen;
        ActionStates states;
    } steps[] = {
        {"window created", [] {}, {false, false, false, false}},
        {"text typed", [&] { TypeText(form->Editor, QStringLiteral("unit A;")); }, {true, true, true, true}},
        {"conversion finished", [&] { MakeConverted(*form); }, {true, false, true, true}},
        {"converted text edited", [&] { TypeText(form->Editor, QStringLiteral("x")); }, {true, false, true, true}},
        {"New",
         [&] {
             ui.answers = {AnswerNo};
             form->ActionFileNew->trigger();
         },
         {false, false, false, true}},
        {"file loaded",
         [&] { form->LoadFile(WriteFile(QStringLiteral("a.pas"), "unit A;\r\n")); },
         {true, true, true, true}},
        {"all text deleted",
         [&] {
             form->Editor->selectAll();
             PressKey(form->Editor, Qt::Key_Backspace);
         },
         {false, false, false, true}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.situation);
        step.happen();
        EXPECT_EQ(StatesOf(*form), step.states);
    }
}

TEST_F(DocumentsTest, DeletingTheLastCharacterResetsTheDocument) {
    auto form = Start();
    const QString path = WriteFile(QStringLiteral("a.pas"), "x");
    form->LoadFile(path);
    form->FMarks = {"x"};
    form->Editor->moveCursor(QTextCursor::End);
    // The loaded text ends with its line break.
    PressKey(form->Editor, Qt::Key_Backspace);
    EXPECT_EQ(form->FFileName, path);

    PressKey(form->Editor, Qt::Key_Backspace);

    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano 1.1"));
    EXPECT_EQ(form->FFileName, QStringLiteral("Untitled"));
    EXPECT_TRUE(form->FMarks.empty());
    EXPECT_EQ(StatesOf(*form), (ActionStates{false, false, false, true}));
}

class EditorCommandsTest : public DocumentsTest {
protected:
    static void Select(TMainForm& form, int start, int end) {
        QTextCursor cursor = form.Editor->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        form.Editor->setTextCursor(cursor);
    }
};

TEST_F(EditorCommandsTest, CtrlDelDeletesTheSelectionPastTheClipboard) {
    auto form = StartWithText(QStringLiteral("begin Foo end"));
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    Select(*form, 5, 9);

    QTest::keyClick(form->Editor, Qt::Key_Delete, Qt::ControlModifier);

    EXPECT_EQ(form->Editor->toPlainText(), QStringLiteral("begin end"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));

    // Nothing selected: nothing deleted.
    form->ActionEditDelete->trigger();
    EXPECT_EQ(form->Editor->toPlainText(), QStringLiteral("begin end"));

    // Plain Del keeps its ordinary effect.
    form->Editor->moveCursor(QTextCursor::Start);
    QTest::keyClick(form->Editor, Qt::Key_Delete);
    EXPECT_EQ(form->Editor->toPlainText(), QStringLiteral("egin end"));
}

TEST_F(EditorCommandsTest, SelectAllAndUndoAreTheEditorsOwn) {
    auto form = StartWithText(QStringLiteral("unit A;"));
    form->Editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(form->Editor, QStringLiteral(" x"));

    QTest::keyClick(form->Editor, Qt::Key_Z, Qt::ControlModifier);

    EXPECT_EQ(form->Editor->toPlainText(), QStringLiteral("unit A;"));

    QTest::keyClick(form->Editor, Qt::Key_A, Qt::ControlModifier);

    EXPECT_EQ(form->Editor->textCursor().selectedText(), QStringLiteral("unit A;"));
}

TEST_F(DocumentsTest, CtrlShiftWithTheChordLetterArmsTheHiddenLook) {
    const struct {
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        bool arms;
    } cases[] = {
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_K, true},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier, Qt::Key_K, true},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, Qt::Key_K, false},
        {Qt::ControlModifier, Qt::Key_K, false},
        {Qt::ShiftModifier, Qt::Key_K, false},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_J, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(c.modifiers, c.key)).toString().toStdString());
        auto form = Start();
        form->Editor->setPlainText(QStringLiteral("unit A;"));

        PressKey(form->Editor, c.key, c.modifiers);

        EXPECT_EQ(form->FHiddenArmed, c.arms);
        EXPECT_EQ(form->Editor->toPlainText(), QStringLiteral("unit A;"));
    }
}

}  // namespace
}  // namespace veltrano
