// SPDX-License-Identifier: GPL-3.0-or-later
// The settings a window reads when it starts and writes when it closes,
// from a settings file of 800,000 keys, beside the time Qt takes to read
// that file and the same values itself. Prints the figures and a line per
// target.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "support/settings_store.h"

namespace {

constexpr int kKeys = 800000;

double Seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

void WriteLargeSettingsFile(const QString& configFolder) {
    QDir().mkpath(configFolder + QStringLiteral("/Tamsworth"));
    QFile file(configFolder + QStringLiteral("/Tamsworth/Veltrano.conf"));
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    QByteArray text = "[settings]\nColourSource=1\nInitialDir=/home/ann\n";
    for (int group = 0; group < 100; ++group) {
        text += "[Group" + QByteArray::number(group) + "]\n";
        for (int key = 0; key < kKeys / 100; ++key)
            text += "Key" + QByteArray::number(key) + "=value " + QByteArray::number(key) + "\n";
    }
    file.write(text);
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QCoreApplication application(argc, argv);
    WriteLargeSettingsFile(home.path());

    const QStringList startKeys = {QStringLiteral("InitialDir"),  QStringLiteral("ColourSource"),
                                   QStringLiteral("LineNumbers"), QStringLiteral("Left"),
                                   QStringLiteral("Top"),         QStringLiteral("Width"),
                                   QStringLiteral("Height"),      QStringLiteral("State")};
    QElapsedTimer timer;
    // Qt alone: the whole file read, the same values read and written under
    // their exact keys.
    timer.start();
    {
        QSettings qt(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamsworth"),
                     QStringLiteral("Veltrano"));
        qt.childGroups();  // Qt reading the whole file
        for (const QString& name : startKeys)
            qt.value(QStringLiteral("settings/") + name);
        for (const QString& name : startKeys)
            qt.setValue(QStringLiteral("settings/") + name, QStringLiteral("1"));
    }
    const double qtWork = Seconds(timer);

    timer.restart();
    {
        veltrano::SettingsStore store;
        for (const QString& name : startKeys)
            store.ReadString(QStringLiteral("settings"), name, QString());
        for (const QString& name : startKeys)
            store.WriteString(QStringLiteral("settings"), name, QStringLiteral("1"));
    }
    const double storeWork = Seconds(timer);
    const double beyondQt = storeWork - qtWork;
    std::printf(
        "settings file of %d keys: Qt reads it and a start's and a close's values, and writes these, in %.2f s\n",
        kKeys, qtWork);
    std::printf("%-7s settings of a start and a close on it: %.2f s, %.2f s beyond Qt's own (under 1 s)\n",
                beyondQt < 1 ? "MET" : "MISSED", storeWork, beyondQt);
    return beyondQt < 1 ? 0 : 1;
}
