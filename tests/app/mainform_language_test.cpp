// SPDX-License-Identifier: GPL-3.0-or-later
// The window in the user's language: the first of the user's languages that
// the program has a translation for, English before any it lacks.
#include <QCoreApplication>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <cstdlib>

#include "app/find_dialog.h"
#include "app/translations.h"
#include "documents_fixture.h"

namespace veltrano {
namespace {

QString MenuTitle(const TMainForm& form, const char* name) { return Menu(form, name)->title(); }

TEST_F(DocumentsTest, SpeaksTheFirstOfTheUsersLanguagesThatItHas) {
    struct Case {
        QStringList languages;  // as QLocale::uiLanguages() names them
        const char* language;   // taken, empty for English
        const char* fileMenu;
        const char* editMenu;
        const char* optionsMenu;
    };
    const Case cases[] = {
        {{"de-DE", "de"}, "de", "&Datei", "&Bearbeiten", "&Optionen"},
        {{"de-AT"}, "de", "&Datei", "&Bearbeiten", "&Optionen"},
        {{"ru-RU"}, "ru", "&Файл", "&Правка", "П&араметры"},
        // None of the user's: English, the texts as written.
        {{"fr-FR", "fr"}, "", "&File", "&Edit", "&Options"},
        {{"fr-FR", "de-DE"}, "de", "&Datei", "&Bearbeiten", "&Optionen"},
        // English wanted before German: no German.
        {{"en-GB", "de-DE"}, "", "&File", "&Edit", "&Options"},
        {{"C"}, "", "&File", "&Edit", "&Options"},
        {{}, "", "&File", "&Edit", "&Options"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languages.join(u',').toStdString());
        const Translations translations(c.languages);
        auto form = Start();

        EXPECT_EQ(translations.language(), QString::fromUtf8(c.language));
        EXPECT_EQ(MenuTitle(*form, "MenuFile"), QString::fromUtf8(c.fileMenu));
        EXPECT_EQ(MenuTitle(*form, "MenuEdit"), QString::fromUtf8(c.editMenu));
        EXPECT_EQ(MenuTitle(*form, "MenuOptions"), QString::fromUtf8(c.optionsMenu));
    }
    // Gone with the object: the next window is English again.
    EXPECT_EQ(MenuTitle(*Start(), "MenuFile"), QStringLiteral("&File"));
}

TEST_F(DocumentsTest, InGermanItsDialogsAndQuestionsAreGermanToo) {
    const Translations translations({QStringLiteral("de-DE")});
    auto form = Start();

    // Qt's own texts (standard buttons, key names) from Qt's translations.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
    EXPECT_EQ(Action(*form, "ActionFileOpen")->text(), QStringLiteral("Ö&ffnen"));
    EXPECT_EQ(Action(*form, "ActionFileOpen")->statusTip(), QStringLiteral("Eine (Pascal-)Datei öffnen"));
    EXPECT_EQ(ProgressFormOf(*form)->ButtonAbort->text(), QStringLiteral("&Abbrechen"));
    Action(*form, "ActionFind")->trigger();
    EXPECT_EQ(FindDialogOf(*form)->windowTitle(), QStringLiteral("Suchen"));
    FindDialogOf(*form)->closeDialog();

    // A new document's name is said in German as well.
    TypeAtEnd(*form, QStringLiteral("program Typed;"));
    ui.answers = {Answer::No};
    Action(*form, "ActionFileNew")->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("Bestätigen"));
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Änderungen an Unbenannt speichern?"));
}

// Run by CTest with LANG set and no other locale variable (see
// CMakeLists.txt), the way the program starts: the window in the language
// of the environment, or English where the program has none.
TEST_F(DocumentsTest, StartsInTheLanguageOfTheEnvironment) {
    const char* expected = std::getenv("VELTRANO_EXPECTED_FILE_MENU");
    if (!expected)
        GTEST_SKIP() << "run by CTest with LANG set";
    const Translations translations(QLocale().uiLanguages());
    auto form = Start();

    EXPECT_EQ(MenuTitle(*form, "MenuFile"), QString::fromUtf8(expected));
}

}  // namespace
}  // namespace veltrano
