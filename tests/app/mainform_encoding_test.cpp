// SPDX-License-Identifier: GPL-3.0-or-later
// File > Reopen with Encoding: the file read again in the encoding the user
// names, shown in the status bar, and saved back in it byte for byte; a
// character the encoding cannot hold asks before the file becomes UTF-8.
#include <QAction>
#include <QLabel>
#include <QMenu>

#include "documents_fixture.h"

namespace veltrano {
namespace {

// "// Привет" and "// Пока" in Windows-1251.
const QByteArray kPrivet1251 = "// \xCF\xF0\xE8\xE2\xE5\xF2";
const QByteArray kPoka1251 = "// \xCF\xEE\xEA\xE0";

class EncodingTest : public DocumentsTest {
protected:
    // Chooses File > Reopen with Encoding > label.
    static void Reopen(TMainForm& form, const QString& label) {
        for (QAction* item : Menu(form, "MenuReopenWithEncoding")->actions()) {
            if (item->text() == label)
                return item->trigger();
        }
        ADD_FAILURE() << "no encoding " << label.toStdString();
    }
    static QString StatusEncoding(const TMainForm& form) { return Part<QLabel>(form, "StatusEncoding")->text(); }
};

TEST_F(EncodingTest, TheMenuOffersTheCommonEncodingsForAFileOnly) {
    auto form = Start();
    QStringList labels;
    for (const QAction* item : Menu(*form, "MenuReopenWithEncoding")->actions())
        labels << item->text();
    for (const char* label :
         {"UTF-8", "UTF-16 LE", "UTF-16 BE", "Windows-1250", "Windows-1251", "Windows-1258", "ISO-8859-1", "ISO-8859-2",
          "ISO-8859-5", "ISO-8859-15", "KOI8-R", "KOI8-U", "CP437", "CP850", "CP866"})
        EXPECT_TRUE(labels.contains(QLatin1String(label))) << label;
    // Untitled has no file to read again.
    EXPECT_FALSE(Menu(*form, "MenuReopenWithEncoding")->isEnabled());
    EXPECT_EQ(StatusEncoding(*form), QStringLiteral("UTF-8"));
    Open(*form, WriteFile(QStringLiteral("main.pas"), "unit Main;\r\n"));
    EXPECT_TRUE(Menu(*form, "MenuReopenWithEncoding")->isEnabled());
}

TEST_F(EncodingTest, AWindows1251FileReopenedAsSuchShowsItsLettersAndIsSavedBackInIt) {
    const QByteArray bytes = kPrivet1251 + "\r\nend.\r\n";
    const QString path = WriteFile(QStringLiteral("main.pas"), bytes);
    auto form = Start();
    Open(*form, path);
    EXPECT_EQ(StatusEncoding(*form), QStringLiteral("Windows-1252"));

    Reopen(*form, QStringLiteral("Windows-1251"));

    EXPECT_EQ(EditorText(*form), QStringLiteral("// \u041F\u0440\u0438\u0432\u0435\u0442\nend.\n"));
    EXPECT_EQ(StatusEncoding(*form), QStringLiteral("Windows-1251"));
    EXPECT_FALSE(IsModified(*form));
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(DocumentOf(*form).fileName(), path);

    Action(*form, "ActionFileSave")->trigger();
    EXPECT_EQ(ReadFile(path), bytes);

    TypeAtEnd(*form, QStringLiteral("// \u041F\u043E\u043A\u0430"));
    Action(*form, "ActionFileSave")->trigger();
    EXPECT_EQ(ReadFile(path), bytes + kPoka1251 + "\r\n");

    // A conversion's page is saved in UTF-8; its Undo brings the encoding back.
    Convert(*form);
    EXPECT_EQ(StatusEncoding(*form), QStringLiteral("UTF-8"));
    ui.answers = {Answer::Yes, Answer::No};  // undo it, and leave the page unsaved
    Action(*form, "ActionEditUndo")->trigger();
    EXPECT_EQ(StatusEncoding(*form), QStringLiteral("Windows-1251"));

    // An arrow is no Windows-1251 character: asked, and saved as UTF-8 only on Yes.
    TypeAtEnd(*form, QStringLiteral(" \u2192"));
    ui.answers = {Answer::Cancel, Answer::Yes};
    Action(*form, "ActionFileSave")->trigger();
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[2].text,
              QStringLiteral("main.pas is written in Windows-1251, which cannot hold the character "
                             "\"\u2192\" (U+2192) on line 2.\n\nSave it as UTF-8?"));
    EXPECT_EQ(ReadFile(path), bytes + kPoka1251 + "\r\n");
    EXPECT_TRUE(IsModified(*form));

    Action(*form, "ActionFileSave")->trigger();
    EXPECT_EQ(ReadFile(path),
              "// \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\nend.\r\n"
              "// \xD0\x9F\xD0\xBE\xD0\xBA\xD0\xB0 \xE2\x86\x92\r\n");
    EXPECT_EQ(StatusEncoding(*form), QStringLiteral("UTF-8"));
}

// Each encoding reads its letters, and an unchanged file is saved byte for
// byte: line breaks, last break, byte-order mark and all.
TEST_F(EncodingTest, AReopenedFileIsSavedBackByteForByte) {
    const struct {
        const char* label;
        QByteArray bytes;
        QString shown;   // every line followed by LF, but a last one that had none
        QString status;  // the encoding shown in the status bar
    } cases[] = {
        {"KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4\nend.", QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442\nend."),
         QStringLiteral("KOI8-R")},
        {"CP866", "\x8F\xE0\xA8\xA2\xA5\xE2\rend.\r", QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442\nend.\n"),
         QStringLiteral("CP866")},
        {"ISO-8859-2",
         "\xA3\xF3"
         "d\xBC\r\n",
         QStringLiteral("\u0141\u00F3d\u017A\n"), QStringLiteral("ISO-8859-2")},
        // No byte-order mark: the NUL bytes are no end of the text.
        {"UTF-16 LE", QByteArray("a\0\r\0\n\0\x1F\x04", 8), QStringLiteral("a\n\u041F"), QStringLiteral("UTF-16 LE")},
        {"UTF-16 BE", QByteArray("\xFE\xFF\0a\0\n", 6), QStringLiteral("a\n"), QStringLiteral("UTF-16 BE")},
        {"UTF-8", "\xEF\xBB\xBF\xC3\xA9\r", QStringLiteral("\u00E9\n"), QStringLiteral("UTF-8 with BOM")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = WriteFile(QStringLiteral("file.pas"), c.bytes);
        auto form = Start();
        Open(*form, path);
        // Open's own reading may have found the text ending at a NUL.
        ui.errors.clear();
        Reopen(*form, QLatin1String(c.label));
        EXPECT_EQ(EditorText(*form), c.shown);
        EXPECT_EQ(StatusEncoding(*form), c.status);
        Action(*form, "ActionFileSave")->trigger();
        EXPECT_EQ(ReadFile(path), c.bytes);
        EXPECT_TRUE(ui.errors.empty());
    }
}

TEST_F(EncodingTest, BytesInvalidInTheEncodingShowAsReplacementsWithANoticeNamingTheirLines) {
    const QString path = WriteFile(QStringLiteral("main.pas"), "a\nb\xFF\nc\nd\xC3\n");
    auto form = Start();
    Open(*form, path);

    Reopen(*form, QStringLiteral("UTF-8"));

    EXPECT_EQ(EditorText(*form), QStringLiteral("a\nb\uFFFD\nc\nd\uFFFD\n"));
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0].message, QStringLiteral("%1 holds bytes that are not UTF-8 text on lines 1, 3: they are "
                                                   "shown as \uFFFD.")
                                        .arg(path));
}

TEST_F(EncodingTest, ReopeningAsksFirstAboutChangedText) {
    const QString path = WriteFile(QStringLiteral("main.pas"), kPrivet1251 + "\r\n");
    auto form = Start();
    Open(*form, path);
    TypeAtEnd(*form, QStringLiteral("typed"));

    ui.answers = {Answer::Cancel};
    Reopen(*form, QStringLiteral("Windows-1251"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Save changes to main.pas?"));
    EXPECT_TRUE(EditorText(*form).endsWith(QStringLiteral("typed")));
    EXPECT_EQ(StatusEncoding(*form), QStringLiteral("Windows-1252"));

    ui.answers = {Answer::No};
    Reopen(*form, QStringLiteral("Windows-1251"));
    EXPECT_EQ(EditorText(*form), QStringLiteral("// \u041F\u0440\u0438\u0432\u0435\u0442\n"));
    EXPECT_FALSE(IsModified(*form));
    EXPECT_EQ(ReadFile(path), kPrivet1251 + "\r\n");
}

}  // namespace
}  // namespace veltrano
