// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/settings_store.h"

#include <gtest/gtest.h>

#include "qt_print.h"
#include "settings_sandbox.h"

namespace veltrano {
namespace {

// The sandbox member is built before each test body runs, so every store made in a test reads and
// writes only a fresh configuration of its own.
class SettingsStoreTest : public ::testing::Test {
protected:
    SettingsSandbox sandbox;
};

// Values are put in with plain QSettings first, so the store must read text it did not write
// itself.
TEST_F(SettingsStoreTest, ReadsStoredTextByTheReadingRules) {
    SettingsSandbox::Store(QStringLiteral("settings/Text"), QStringLiteral("abc"));
    SettingsSandbox::Store(QStringLiteral("settings/Five"), QStringLiteral("5"));
    SettingsSandbox::Store(QStringLiteral("settings/Zero"), QStringLiteral("0"));
    SettingsSandbox::Store(QStringLiteral("settings/Negative"), QStringLiteral("-4"));
    SettingsSandbox::Store(QStringLiteral("settings/InitialDir"), QStringLiteral("/home/ann/src"));
    SettingsSandbox::Store(QStringLiteral("Mixed/Count"), QStringLiteral("3"));

    struct Case {
        const char* section;
        const char* name;
        int integerDefault;
        int integer;
        bool boolWithTrueDefault;
        bool boolWithFalseDefault;
    };
    // An absent key, an unknown section or the non-number "abc" gives the default; a number gives
    // its value. As a bool, 0 is false and any other number, -4 included, is true.
    // "SETTINGS"/"five" still finds "settings/Five", since sections and names match in any letter
    // case.
    const Case cases[] = {
        {"settings", "Absent", 7, 7, true, false}, {"nosection", "Five", 7, 7, true, false},
        {"settings", "Text", 7, 7, true, false},   {"settings", "Five", 7, 5, true, true},
        {"settings", "Zero", 7, 0, false, false},  {"settings", "Negative", 7, -4, true, true},
        {"SETTINGS", "five", 7, 5, true, true},    {"mixed", "COUNT", 7, 3, true, true},
    };
    // Made only after the values are stored, so it sees all of them.
    SettingsStore store;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.name);
        const QString section = QString::fromLatin1(c.section);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(store.ReadInteger(section, name, c.integerDefault), c.integer);
        EXPECT_EQ(store.ReadBool(section, name, true), c.boolWithTrueDefault);
        EXPECT_EQ(store.ReadBool(section, name, false), c.boolWithFalseDefault);
    }
    // String reads match names in any letter case too: "initialdir" finds "InitialDir".
    EXPECT_EQ(store.ReadString(QStringLiteral("settings"), QStringLiteral("initialdir"), QStringLiteral("x")),
              QStringLiteral("/home/ann/src"));
    EXPECT_EQ(store.ReadString(QStringLiteral("settings"), QStringLiteral("Absent"), QStringLiteral("x")),
              QStringLiteral("x"));
}

// Each value is read back as the stored text through plain QSettings. This checks how it is
// written: booleans as "1" or "0", integers in decimal with their sign.
TEST_F(SettingsStoreTest, WritesEveryKindAsText) {
    SettingsStore store;
    store.WriteBool(QStringLiteral("settings"), QStringLiteral("On"), true);
    store.WriteBool(QStringLiteral("settings"), QStringLiteral("Off"), false);
    store.WriteInteger(QStringLiteral("settings"), QStringLiteral("Left"), -4);
    // A name made only of digits and a value with a space are stored unchanged.
    store.WriteString(QStringLiteral("mru"), QStringLiteral("0"), QStringLiteral("/src/a b.pas"));

    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/On")), QStringLiteral("1"));
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/Off")), QStringLiteral("0"));
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("settings/Left")), QStringLiteral("-4"));
    EXPECT_EQ(SettingsSandbox::Stored(QStringLiteral("mru/0")), QStringLiteral("/src/a b.pas"));
}

// The key already exists as "Settings/initialdir", so the write keeps that spelling instead of
// adding a second key that differs only in letter case.
TEST_F(SettingsStoreTest, WritingUnderAnotherLetterCaseReplacesTheStoredValue) {
    SettingsSandbox::Store(QStringLiteral("Settings/initialdir"), QStringLiteral("/old"));
    SettingsStore store;
    store.WriteString(QStringLiteral("settings"), QStringLiteral("InitialDir"), QStringLiteral("/new"));

    // Exactly one key remains, under the spelling stored first.
    EXPECT_EQ(SettingsSandbox::Keys(QStringLiteral("Settings")), QStringList{QStringLiteral("initialdir")});
    EXPECT_EQ(store.ReadString(QStringLiteral("settings"), QStringLiteral("INITIALDIR"), QString()),
              QStringLiteral("/new"));

    // A value this store wrote first is then the stored spelling too.
    store.WriteString(QStringLiteral("MRU"), QStringLiteral("File0"), QStringLiteral("/a"));
    // Replaces "MRU/File0", created just before, rather than adding "mru/FILE0".
    store.WriteString(QStringLiteral("mru"), QStringLiteral("FILE0"), QStringLiteral("/b"));
    EXPECT_EQ(SettingsSandbox::Keys(QStringLiteral("MRU")), QStringList{QStringLiteral("File0")});
    EXPECT_EQ(store.ReadString(QStringLiteral("Mru"), QStringLiteral("file0"), QString()), QStringLiteral("/b"));
}

}  // namespace
}  // namespace veltrano
