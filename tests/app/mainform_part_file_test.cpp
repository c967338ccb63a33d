// SPDX-License-Identifier: GPL-3.0-or-later
// A file shown only in part (its text stops at a NUL) is never saved over in
// part; text that is UTF-16 without a byte-order mark is read whole.
#include <QLabel>

#include "documents_fixture.h"

namespace veltrano {
namespace {

class PartFileTest : public DocumentsTest {
protected:
    // The text stops at the NUL on its third line.
    static constexpr char kBytes[] = "unit Main;\r\nbegin\r\n  x := 1;\0 binary tail \xFF\xFE\r\nend.\r\n";
    // The explicit length is sizeof minus one. It drops only the literal's closing NUL and keeps
    // the NUL inside the text and the bytes after it. Building from the bare pointer would stop at
    // that first NUL and lose the tail.
    const QByteArray kWithNul = QByteArray(kBytes, sizeof kBytes - 1);
    // The question the form asks before any Save of this file. It is compared word for word in
    // both tests below.
    const QString kCutQuestion = QStringLiteral(
        "main.pas was shown only up to line 2, where it holds a NUL character. Saving would cut the rest of it.");
};

TEST_F(PartFileTest, SaveNeverWritesOverTheFileItOffersSaveAsOrCancel) {
    const struct {
        const char* name;
        bool convertAndUndo;
        bool edit;
    } ways[] = {
        {"as loaded", false, false},
        {"edited", false, true},
        {"after Undo of a conversion", true, false},
    };
    // Each way writes main.pas afresh and starts a new form, so an earlier way's Save As leaves
    // nothing behind that changes the next.
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        const QString path = WriteFile(QStringLiteral("main.pas"), kWithNul);
        auto form = Start();
        Open(*form, path);
        // Opening a file that holds a NUL reports exactly one error. It is cleared so later checks
        // count only what saving adds.
        ASSERT_EQ(ui.errors.size(), 1u);
        ui.errors.clear();
        if (w.edit)
            TypeAtEnd(*form, QStringLiteral(" { more }"));
        if (w.convertAndUndo) {
            Convert(*form);
            // The queued answers are used in order by the questions Undo asks. ShowsPage being
            // false confirms the editor holds the source again and not the page.
            ui.answers = {Answer::Yes, Answer::No};
            Action(*form, "ActionEditUndo")->trigger();
            ASSERT_FALSE(ShowsPage(*form));
        }
        ui.messages.clear();
        // Cancel answers the cut question, so neither the file nor a file dialog may be touched.
        ui.answers = {Answer::Cancel};

        Action(*form, "ActionFileSave")->trigger();

        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, kCutQuestion);
        EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesCancel);
        EXPECT_EQ(ui.messages[0].yesText, QStringLiteral("Save &As..."));
        EXPECT_EQ(ReadFile(path), kWithNul);
        EXPECT_TRUE(ui.fileDialogs.empty());

        // Save As to the same file is asked about again; to another name it writes.
        const QString copy = PathOf(QStringLiteral("copy.pas"));
        ui.messages.clear();
        // Trace: the first Yes picks Save As, and the dialog returns main.pas itself. That asks
        // the cut question again, which the second Yes answers, and the second dialog returns
        // copy.pas. Hence two messages and two dialogs, with only copy.pas written.
        ui.answers = {Answer::Yes, Answer::Yes};
        ui.fileChoices = {Chosen(path), Chosen(copy)};

        Action(*form, "ActionFileSave")->trigger();

        EXPECT_EQ(ui.messages.size(), 2u);
        EXPECT_EQ(ui.fileDialogs.size(), 2u);
        EXPECT_EQ(ReadFile(path), kWithNul);
        // The written copy equals the editor's file text less its last two characters.
        EXPECT_EQ(ReadFile(copy), EditorFileText(*form).chopped(2));
        // After Save As the document is named after copy.pas, so a later Save goes there and not
        // to the part file.
        EXPECT_EQ(DocumentOf(*form).fileName(), copy);
        // The new file holds all of the text: Save writes it.
        ui.messages.clear();
        ui.fileDialogs.clear();
        // A new edit makes the document modified again. Since copy.pas was written whole, Save now
        // writes straight to it without question or dialog.
        TypeAtEnd(*form, QStringLiteral("!"));
        Action(*form, "ActionFileSave")->trigger();
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_TRUE(ui.fileDialogs.empty());
        EXPECT_TRUE(ReadFile(copy).endsWith("!"));
    }
}

TEST_F(PartFileTest, TheSaveQuestionAtClosingOffersSaveAsToo) {
    const QString path = WriteFile(QStringLiteral("main.pas"), kWithNul);
    auto form = Start();
    Open(*form, path);
    TypeAtEnd(*form, QStringLiteral(" { more }"));
    // Yes to saving the changes, Cancel to Save As.
    ui.answers = {Answer::Yes, Answer::Cancel};

    EXPECT_FALSE(form->close());

    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, kCutQuestion);
    EXPECT_EQ(ReadFile(path), kWithNul);
}

// A file with no byte-order mark, in either UTF-16 byte order, must load with no error and save
// back identically.
TEST_F(PartFileTest, Utf16WithoutAByteOrderMarkIsReadWholeAndSavedAsItCame) {
    const QString text = QStringLiteral("unit Main;\r\n{ caf\u00E9 }\r\nend.\r\n");
    const struct {
        const char* name;
        QByteArray bytes;
        const char* status;
    } cases[] = {
        {"LE", QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2), "UTF-16 LE"},
        {"BE",
         [&] {
             // Big-endian bytes are built high byte first for each UTF-16 unit. For example, é
             // (U+00E9) becomes 0x00 then 0xE9.
             QByteArray bytes;
             for (const QChar c : text)
                 bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
             return bytes;
         }(),
         "UTF-16 BE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile(QStringLiteral("main.pas"), c.bytes);
        auto form = Start();

        Open(*form, path);

        EXPECT_TRUE(ui.errors.empty());
        // The CR LF breaks in the file appear as single newlines in the editor.
        EXPECT_EQ(EditorText(*form), QStringLiteral("unit Main;\n{ caf\u00E9 }\nend.\n"));
        // The status bar names the byte order that was detected.
        EXPECT_EQ(Part<QLabel>(*form, "StatusEncoding")->text(), QString::fromLatin1(c.status));
        Action(*form, "ActionFileSave")->trigger();
        // An unchanged Save must reproduce the input exactly: no mark added, the same byte order
        // and CR LF breaks.
        EXPECT_EQ(ReadFile(path), c.bytes);
        EXPECT_TRUE(ui.messages.empty());
    }
}

}  // namespace
}  // namespace veltrano
