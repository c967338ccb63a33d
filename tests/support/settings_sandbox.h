// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Gives the settings store of this process a fresh, empty configuration folder
// for as long as the sandbox lives, and reads and writes the stored text the
// way another program (or an earlier run) sees it.
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

class SettingsSandbox {
public:
    SettingsSandbox() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path()); }

    // key: "section/name"
    static void Store(const QString& key, const QString& text) { NativeStore().setValue(key, text); }
    static QString Stored(const QString& key) {
        return NativeStore().value(key, QStringLiteral("<absent>")).toString();
    }
    static QStringList Keys(const QString& section) {
        NativeStore store;
        store.beginGroup(section);
        return store.childKeys();
    }

private:
    struct NativeStore : QSettings {
        NativeStore() : QSettings(NativeFormat, UserScope, QStringLiteral("Tamsworth"), QStringLiteral("Veltrano")) {}
    };

    QTemporaryDir folder_;
};
