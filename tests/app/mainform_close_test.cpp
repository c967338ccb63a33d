// SPDX-License-Identifier: GPL-3.0-or-later
// Closing: the close request stores the settings and removes the working files.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "main_form_fixture.h"
#include "support/mru.h"

namespace veltrano {
namespace {

// Tests what closing the main window leaves behind: the settings and recent-files sections written
// to the sandboxed store, a stored normal size kept across a maximized close, the working folder
// removed, and an exit refused while a conversion runs. Each test starts a window on an empty
// sandbox store and changes it through the window's actions. It then closes the window and reads
// the store back with SettingsSandbox::Stored and Keys. The recent-files test starts a second
// window after closing the first, so it checks the whole way from store to File menu. CreateFile
// only creates an empty file at path, and fails the test if the file cannot be opened for writing.
void CreateFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// With nothing stored, the first close writes every key with its default value.
TEST_F(MainFormTest, FirstCloseOnAnEmptyStoreWritesBothSectionsWithEveryValue) {
    auto form = Start();
    const QPoint position = form->pos();
    const QSize size = form->size();

    EXPECT_TRUE(form->close());

    // InitialDir defaults to the desktop folder, written with native separators.
    const QString desktop = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    const QStringList names = SettingsSandbox::Keys(QStringLiteral("settings"));
    // Comparing sets fails on any missing or extra key under "settings", not only on wrong values.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()),
              (QSet<QString>{"Toolbar", "WordWrap", "ShowLineNumbers", "LineNumbering", "ColourSource", "PageStyle",
                             "NumberFrom", "ColouringRules", "InitialDir", "FrmWindowState", "FrmLeft", "FrmTop",
                             "AppVersion", "FrmWidth", "FrmHeight"}));
    const struct {
        const char* key;
        QString text;
    } expected[] = {
        {"settings/Toolbar", "1"},
        {"settings/WordWrap", "0"},
        {"settings/ShowLineNumbers", "1"},
        {"settings/LineNumbering", "0"},
        {"settings/ColourSource", "1"},
        {"settings/PageStyle", "Classic"},
        {"settings/NumberFrom", "0"},
        {"settings/ColouringRules", "Default"},
        {"settings/InitialDir", desktop},
        {"settings/FrmWindowState", "0"},
        {"settings/FrmLeft", QString::number(position.x())},
        {"settings/FrmTop", QString::number(position.y())},
        {"settings/AppVersion", VELTRANO_VERSION},
        {"settings/FrmWidth", QString::number(size.width())},
        {"settings/FrmHeight", QString::number(size.height())},
        {"mru/count", "0"},
    };
    // The key is streamed into the failure message, so a wrong value names its key.
    for (const auto& e : expected)
        EXPECT_EQ(SettingsSandbox::Stored(QString::fromLatin1(e.key)), e.text) << e.key;
    // With no recent files, only the count, 0, is written and no list entries.
    EXPECT_EQ(SettingsSandbox::Keys(QStringLiteral("mru")), QStringList{"count"});
}

TEST_F(MainFormTest, StoresTheChangedOptionsAtClosing) {
    QTemporaryDir src;
    const QString loaded = QDir(src.path()).filePath(QStringLiteral("main.pas"));
    CreateFile(loaded);
    auto form = Start();
    // Each trigger flips one option away from its default, so every stored value differs from what
    // the first-close test expects.
    Action(*form, "MenuToolBar")->trigger();
    Action(*form, "MenuWordWrap")->trigger();
    Action(*form, "ActionOptionsLineNumbering")->trigger();
    Action(*form, "ActionOptionsColourSource")->trigger();
    Action(*form, "ActionOptionsPageStyleModern")->trigger();
    Action(*form, "ActionOptionsNumberFromOne")->trigger();
    // Loading a file makes its folder the one the file dialogs start in.
    Open(*form, loaded);
    form->move(12, 34);
    form->resize(640, 480);

    form->close();

    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/Toolbar")), QStringLiteral("0"));
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/WordWrap")), QStringLiteral("1"));
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/LineNumbering")), QStringLiteral("1"));
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/ColourSource")), QStringLiteral("0"));
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/PageStyle")), QStringLiteral("Modern"));
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/NumberFrom")), QStringLiteral("1"));
    // InitialDir becomes the folder of the file opened before closing.
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/InitialDir")), QDir::toNativeSeparators(src.path()));
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/FrmLeft")), QStringLiteral("12"));
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/FrmTop")), QStringLiteral("34"));
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/FrmWidth")), QStringLiteral("640"));
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/FrmHeight")), QStringLiteral("480"));
}

// A width and height stored earlier survive a maximized close, while FrmWindowState records 2 and
// FrmLeft still follows the window's x.
TEST_F(MainFormTest, AMaximizedCloseKeepsTheNormalSizeStoredBefore) {
    SettingsSandbox::Store(QStringLiteral("settings/FrmWidth"), QStringLiteral("612"));
    SettingsSandbox::Store(QStringLiteral("settings/FrmHeight"), QStringLiteral("444"));
    auto form = Start();
    form->setWindowState(Qt::WindowMaximized);

    form->close();

    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/FrmWindowState")), QStringLiteral("2"));
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/FrmWidth")), QStringLiteral("612"));
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/FrmHeight")), QStringLiteral("444"));
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/FrmLeft")), QString::number(form->x()));
}

TEST_F(MainFormTest, RecentFilesComeBackInTheirOrderAfterARestart) {
    // mru/3 is planted before the run. Closing with a count of 3 writes only mru/0 to mru/2, and
    // the test expects mru/3 to be left untouched.
    SettingsSandbox::Store(QStringLiteral("mru/3"), QStringLiteral("stale.pas"));
    auto first = Start();
    // Names typed into the Open dialog: files that cannot be opened are
    // remembered all the same.
    for (const char* name : {"/src/a.pas", "/src/b.pas", "/src/c.pas"}) {
        // The choice list is replaced on every pass, so each Open takes exactly one name.
        ui.fileChoices = {FileChoice{QString::fromLatin1(name), 1}};
        Action(*first, "ActionFileOpen")->trigger();
    }
    // The three names point to missing files, so each Open reports one error, yet all three are
    // remembered.
    EXPECT_EQ(ui.errors.size(), 3u);
    first->close();

    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("mru/count")), QStringLiteral("3"));
    // c.pas was opened last, so it comes first as mru/0.
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("mru/0")), QStringLiteral("/src/c.pas"));
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("mru/3")), QStringLiteral("stale.pas"));

    auto second = Start();
    EXPECT_EQ(RecentFilesListed(*second), (QStringList{"/src/c.pas", "/src/b.pas", "/src/a.pas"}));
    // mid(7) skips the File menu's first seven items. What remains is the recent files numbered
    // from &0, a separator and Exit.
    EXPECT_EQ(ShownItems(*Menu(*second, "MenuFile")).mid(7),
              (QStringList{"&0   /src/c.pas", "&1   /src/b.pas", "&2   /src/a.pas", "-", "E&xit"}));
}

TEST_F(MainFormTest, ClosingRemovesTheWorkingFolderWithItsFiles) {
    auto form = Start();
    // Both working files are created, so the folder is not empty when the window closes.
    for (const QString& path : {DocumentOf(*form).codeHtmPath(), DocumentOf(*form).linesTmpPath()})
        CreateFile(path);
    const QString folder = QFileInfo(DocumentOf(*form).codeHtmPath()).path();

    form->close();

    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(MainFormTest, ExitWhileAConversionRunsIsRefusedAndStoresNothing) {
    auto form = Start();
    form->show();
    SetEditorText(*form, PascalLines(1000));
    bool tried = false;
    // Inside the run, Exit must keep the window visible, store no settings and leave the lines
    // file in place.
    AtLine(*form, 500, [&] {
        tried = true;
        Action(*form, "ActionFileExit")->trigger();

        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(SettingsSandbox::Keys(QStringLiteral("settings")).isEmpty());
        EXPECT_TRUE(QFileInfo::exists(DocumentOf(*form).linesTmpPath()));
    });
    Action(*form, "ActionEditConvertToHtml")->trigger();
    // tried proves the callback ran. Without this check the expectations inside it would be
    // skipped without any failure.
    ASSERT_TRUE(tried);
    ASSERT_TRUE(ShowsPage(*form));

    // The converted page counts as unsaved, so Exit asks whether to save it; the scripted answer
    // is No.
    ui.answers = {Answer::No};  // do not save the converted text
    Action(*form, "ActionFileExit")->trigger();

    EXPECT_FALSE(form->isVisible());
    // AppVersion being present shows that the settings were written at this second exit.
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/AppVersion")), QStringLiteral(VELTRANO_VERSION));
}

}  // namespace
}  // namespace veltrano
