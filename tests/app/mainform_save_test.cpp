// SPDX-License-Identifier: GPL-3.0-or-later
// Saving: Save and Save As write the source to its file as the file was read
// (encoding, line breaks, last line break), a page never replaces a source
// file, and the dialogs offer the files they are about.
#include <QAction>
#include <QFile>

#include "app/qt_user_interface.h"
#include "documents_fixture.h"

namespace veltrano {
namespace {

// Filters are written as description|patterns pairs, with patterns separated by semicolons.
const QString kPascalFilter =
    QStringLiteral("Pascal files (*.pas;*.pp;*.dpr;*.lpr;*.inc)|*.pas;*.pp;*.dpr;*.lpr;*.inc");

TEST_F(DocumentsTest, SaveWritesTheSourceToItsFileWithoutADialog) {
    const QString path = WriteFile(QStringLiteral("main.pas"), "unit Main;\r\nend.\r\n");
    auto form = Start();
    Open(*form, path);
    TypeAtEnd(*form, QStringLiteral("// edited"));
    ASSERT_TRUE(IsModified(*form));

    Action(*form, "ActionFileSave")->trigger();

    EXPECT_TRUE(ui.fileDialogs.empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.errors.empty());
    // The typed text follows the last break. Because the file's last line ended in CR LF, the new
    // last line gets one too.
    EXPECT_EQ(ReadFile(path), QByteArray("unit Main;\r\nend.\r\n// edited\r\n"));
    EXPECT_FALSE(IsModified(*form));
    // The snapshot is written as before.
    EXPECT_TRUE(QFile::exists(DocumentOf(*form).linesTmpPath()));
    EXPECT_EQ(Action(*form, "ActionFileSave")->statusTip(), QStringLiteral("Save the source text to its file"));
    EXPECT_FALSE(QFile::exists(DocumentOf(*form).codeHtmPath()));
}

TEST_F(DocumentsTest, SaveOfUntitledSourceAsksForItsFileOnceAndNamesTheDocument) {
    auto form = Start();
    TypeAtEnd(*form, QStringLiteral("unit Typed;"));
    const QString typed = PathOf(QStringLiteral("typed.pas"));
    // The first dialog is cancelled: nothing is written and the text stays modified. The next Save
    // asks again and gets typed.pas.
    ui.fileChoices = {std::nullopt, Chosen(typed)};

    Action(*form, "ActionFileSave")->trigger();

    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_TRUE(ui.fileDialogs[0].save);
    EXPECT_TRUE(ui.fileDialogs[0].request.filter.startsWith(kPascalFilter + u'|'));
    EXPECT_TRUE(IsModified(*form));
    EXPECT_FALSE(QFile::exists(typed));

    // Only the second Save opens a dialog. The third writes to the now-named file directly, so two
    // dialogs in all.
    Action(*form, "ActionFileSave")->trigger();
    TypeAtEnd(*form, QStringLiteral("\nend."));
    Action(*form, "ActionFileSave")->trigger();

    EXPECT_EQ(ui.fileDialogs.size(), 2u);
    // A new document: UTF-8, CR LF after every line.
    EXPECT_EQ(ReadFile(typed), QByteArray("unit Typed;\r\nend.\r\n"));
    EXPECT_EQ(DocumentOf(*form).fileName(), typed);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano 1.1 [typed.pas]"));
    // Naming the source leaves the page name empty.
    EXPECT_TRUE(DocumentOf(*form).htmlFileName().isEmpty());
    EXPECT_FALSE(IsModified(*form));
}

// Saved unchanged, a file is the same byte for byte; edited, it keeps its
// encoding, its line breaks and whether its last line has one. Save As
// writes the new file the same way.
TEST_F(DocumentsTest, SourceIsWrittenBackAsItsFileWasRead) {
    // Each case gives input bytes, typed text, Save or Save As, and the expected bytes. For
    // example, CR-only breaks give "x\r", the typed line in the CR-LF UTF-16 LE file is written as
    // 16-bit units ending in CR LF, and a file without a last break stays without one.
    const struct {
        const char* name;
        QByteArray bytes;
        QString typed;  // at the end; on a line of its own after a last line without a break
        bool saveAs;
        QByteArray written;
    } cases[] = {
        {"Windows-1252, LF, no last break", "unit Caf\xE9;\n\xA0\x80 end.", QString(), false,
         "unit Caf\xE9;\n\xA0\x80 end."},
        {"Windows-1252, edited", "unit Caf\xE9;\nend.", QStringLiteral("\n{ \u20AC\u00A0\u00BD }"), false,
         "unit Caf\xE9;\nend.\n{ \x80\xA0\xBD }"},
        {"UTF-8 with its mark, CR LF", "\xEF\xBB\xBFunit A;\r\n", QStringLiteral("\u2192"), false,
         "\xEF\xBB\xBFunit A;\r\n\xE2\x86\x92\r\n"},
        {"UTF-8, CR", "unit A;\r\rend.\r", QStringLiteral("x"), true, "unit A;\r\rend.\rx\r"},
        {"UTF-16 BE, LF", QByteArray("\xFE\xFF\0a\0\n\0\xE9", 8), QStringLiteral("\nb"), true,
         QByteArray("\xFE\xFF\0a\0\n\0\xE9\0\n\0b", 12)},
        {"UTF-16 LE, CR LF",
         QByteArray("\xFF\xFE"
                    "a\0\r\0\n\0",
                    8),
         QStringLiteral("\U0001F600"), false,
         QByteArray("\xFF\xFE"
                    "a\0\r\0\n\0\x3D\xD8\x00\xDE\r\0\n\0",
                    16)},
    };
    // Each case writes file.pas again and clears file choices, so no choice left from an earlier
    // case can be used.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.fileChoices.clear();
        const QString path = WriteFile(QStringLiteral("file.pas"), c.bytes);
        auto form = Start();
        Open(*form, path);
        if (!c.typed.isEmpty())
            TypeAtEnd(*form, c.typed);
        QString target = path;
        if (c.saveAs) {
            target = PathOf(QStringLiteral("copy.pas"));
            ui.fileChoices = {Chosen(target)};
            Action(*form, "ActionFileSaveAs")->trigger();
        } else {
            Action(*form, "ActionFileSave")->trigger();
        }

        // No question is asked, because every typed character fits the file's encoding.
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(ReadFile(target), c.written);
        EXPECT_FALSE(IsModified(*form));
    }
}

TEST_F(DocumentsTest, ACharacterTheFilesEncodingCannotHoldIsSavedAsUtf8OnlyWhenTheUserSaysSo) {
    const QString path = WriteFile(QStringLiteral("main.pas"), "unit Caf\xE9;\n");
    auto form = Start();
    Open(*form, path);
    TypeAtEnd(*form, QStringLiteral("x := 1; \u2192 \u20AC"));
    // Cancel answers the question of the first Save, and Yes answers the second's.
    ui.answers = {Answer::Cancel, Answer::Yes};

    Action(*form, "ActionFileSave")->trigger();

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("Veltrano 1.1"));
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("main.pas is written in Windows-1252, which cannot hold the character "
                             "\"\u2192\" (U+2192) on line 1.\n\nSave it as UTF-8?"));
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesCancel);
    // Cancelling writes nothing and the text stays modified.
    EXPECT_EQ(ReadFile(path), QByteArray("unit Caf\xE9;\n"));
    EXPECT_TRUE(IsModified(*form));
    EXPECT_TRUE(ui.errors.empty());

    Action(*form, "ActionFileSave")->trigger();

    // Yes re-encodes the whole file: é goes from one byte to two, and the LF breaks are kept.
    EXPECT_EQ(ReadFile(path), QByteArray("unit Caf\xC3\xA9;\nx := 1; \xE2\x86\x92 \xE2\x82\xAC\n"));
    EXPECT_FALSE(IsModified(*form));

    // From then on the file is UTF-8: nothing more to ask.
    TypeAtEnd(*form, QStringLiteral("\n\u2192"));
    Action(*form, "ActionFileSave")->trigger();

    // The count stays at two, so the third Save asked nothing once the file was UTF-8.
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ReadFile(path), QByteArray("unit Caf\xC3\xA9;\nx := 1; \xE2\x86\x92 \xE2\x82\xAC\n\xE2\x86\x92\n"));
}

// Save As of the source makes the new file the document's source: the
// caption and the page's proposed name follow, and the page is never
// written over it nor over the file loaded. The page stays UTF-8.
TEST_F(DocumentsTest, APageIsNeverWrittenOverTheSource) {
    const QByteArray source = "unit Mine; { caf\xE9 }\r\n";
    const QString mine = WriteFile(QStringLiteral("mine.pas"), source);
    auto form = Start();
    Open(*form, mine);
    const QString copy = PathOf(QStringLiteral("copy.pas"));
    ui.fileChoices = {Chosen(copy)};
    // Save As writes the source bytes unchanged to copy.pas and makes it the document's file.
    Action(*form, "ActionFileSaveAs")->trigger();

    EXPECT_EQ(DocumentOf(*form).fileName(), copy);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano 1.1 [copy.pas]"));
    EXPECT_TRUE(DocumentOf(*form).htmlFileName().isEmpty());
    EXPECT_EQ(ReadFile(copy), source);

    // After conversion the editor shows the page, so Save writes a page and asks where.
    Convert(*form);
    const QString page = PathOf(QStringLiteral("copy.htm"));
    ui.fileDialogs.clear();
    // Trace: copy.pas, the current source, is refused with an error and the dialog shown again.
    // mine.pas, the file first loaded, is refused the same way. copy.htm is then written.
    ui.fileChoices = {Chosen(copy), Chosen(mine), Chosen(page)};

    Action(*form, "ActionFileSave")->trigger();

    ASSERT_EQ(ui.fileDialogs.size(), 3u);
    // The first page dialog proposes the source's base name with .htm.
    EXPECT_EQ(ui.fileDialogs[0].request.proposedName, QStringLiteral("copy.htm"));
    ASSERT_EQ(ui.errors.size(), 2u);
    EXPECT_EQ(ui.errors[0].message, QStringLiteral("It would replace the source file %1.").arg(copy));
    EXPECT_EQ(ui.errors[1].message, QStringLiteral("It would replace the source file %1.").arg(mine));
    EXPECT_EQ(ReadFile(mine), source);
    EXPECT_EQ(ReadFile(copy), source);
    EXPECT_EQ(ReadFile(page), EditorFileText(*form));
    // é was one byte in the source, but in the page it is written as two UTF-8 bytes.
    EXPECT_TRUE(ReadFile(page).contains("caf\xC3\xA9"));
    EXPECT_EQ(DocumentOf(*form).htmlFileName(), page);
}

// Every way a page is written refuses a source file, also named through a
// link, and shows the dialog again; cancelling it then writes nothing.
TEST_F(DocumentsTest, EveryWayOfSavingAPageRefusesTheSourceFile) {
    const QByteArray source = "unit Main;\r\n";
    const struct {
        const char* name;
        std::function<void(TMainForm&)> save;
    } ways[] = {
        {"Save", [](TMainForm& form) { Action(form, "ActionFileSave")->trigger(); }},
        {"Save As", [](TMainForm& form) { Action(form, "ActionFileSaveAs")->trigger(); }},
        {"the question of New",
         [this](TMainForm& form) {
             ui.answers = {Answer::Yes};
             Action(form, "ActionFileNew")->trigger();
         }},
        {"the question at closing",
         [this](TMainForm& form) {
             ui.answers = {Answer::Yes};
             EXPECT_FALSE(form.close());
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        ui.errors.clear();
        ui.fileDialogs.clear();
        auto form = StartConverted(QStringLiteral("main.pas"), source);
        const QString main = PathOf(QStringLiteral("main.pas"));
        const QString link = PathOf(QStringLiteral("link.pas"));
        // The link is removed first because each way makes it again, and QFile::link does not
        // replace an existing file.
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(main, link));
        ui.fileChoices = {Chosen(main), Chosen(link), std::nullopt};

        w.save(*form);

        EXPECT_EQ(ui.fileDialogs.size(), 3u);
        ASSERT_EQ(ui.errors.size(), 2u);
        EXPECT_EQ(ui.errors[1].message, QStringLiteral("It would replace the source file %1.").arg(link));
        EXPECT_EQ(ReadFile(main), source);
        EXPECT_TRUE(ShowsPage(*form));
        EXPECT_TRUE(IsModified(*form));
    }
}

TEST_F(DocumentsTest, TheFileDialogsOfferPascalFilesAndTheSaveQuestionsStartBesideTheSource) {
    QDir(folder.path()).mkdir(QStringLiteral("src"));
    const QString unit = WriteFile(QStringLiteral("src/unit.pp"), "unit U;\r\n");
    // A stored initial folder that the page dialog must not use, since it starts beside the source
    // instead.
    SettingsSandbox::Store(QStringLiteral("settings/InitialDir"), QStringLiteral("/home/ann"));
    auto form = Start();
    // Open picks src/unit.pp, Save As is cancelled, and the page dialog asked at closing is
    // cancelled.
    ui.fileChoices = {Chosen(unit), std::nullopt, std::nullopt};

    Action(*form, "ActionFileOpen")->trigger();
    Action(*form, "ActionFileSaveAs")->trigger();
    Convert(*form);
    // Yes answers whether to save the converted text at closing, which opens the third dialog.
    ui.answers = {Answer::Yes};
    form->close();

    ASSERT_EQ(ui.fileDialogs.size(), 3u);
    const FileDialogRequest& open = ui.fileDialogs[0].request;
    EXPECT_EQ(open.filter, kPascalFilter + QStringLiteral("|HTML file (*.htm;*.html)|*.htm;*.html|Any file (*.*)|*.*"));
    // NameFiltersOf turns the pairs into Qt name filters: semicolons become spaces and *.* becomes
    // *.
    EXPECT_EQ(NameFiltersOf(open.filter),
              (QStringList{"Pascal files (*.pas *.pp *.dpr *.lpr *.inc)", "HTML file (*.htm *.html)", "Any file (*)"}));
    const FileDialogRequest& saveAs = ui.fileDialogs[1].request;
    EXPECT_EQ(saveAs.filter, kPascalFilter + QStringLiteral("|Text file (*.txt)|*.txt|Any file (*.*)|*.*"));
    // The proposed name drops the extension, and the default extension comes from the loaded file.
    EXPECT_EQ(saveAs.proposedName, QStringLiteral("unit"));
    EXPECT_EQ(saveAs.defaultExtension, QStringLiteral("pp"));
    const FileDialogRequest& page = ui.fileDialogs[2].request;
    EXPECT_TRUE(page.filter.startsWith(QStringLiteral("html file"))) << page.filter.toStdString();
    EXPECT_EQ(page.proposedName, QStringLiteral("unit.htm"));
    // The page dialog starts in the source's folder, not the stored one.
    EXPECT_EQ(page.initialDir, PathOf(QStringLiteral("src")));
}

}  // namespace
}  // namespace veltrano
