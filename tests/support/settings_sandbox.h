// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Gives the settings store of this process a fresh, empty configuration folder
// for as long as the sandbox lives, and reads and writes the stored text the
// way another program (or an earlier run) sees it. The user's data folder
// (XDG_DATA_HOME, where recovery copies go) is a fresh one of its own too.
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

class SettingsSandbox {
public:
    SettingsSandbox() : hadDataHome_(qEnvironmentVariableIsSet("XDG_DATA_HOME")), dataHome_(qgetenv("XDG_DATA_HOME")) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataFolder_.path()));
    }
    ~SettingsSandbox() {
        if (hadDataHome_)
            qputenv("XDG_DATA_HOME", dataHome_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

    // The user's data folder while the sandbox lives.
    QString DataFolder() const { return dataFolder_.path(); }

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
    QTemporaryDir dataFolder_;
    bool hadDataHome_;
    QByteArray dataHome_;
};
