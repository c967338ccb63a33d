// The settings a window reads when it starts and writes when it closes,
// from a settings file of 800,000 keys, beside the time Qt takes to read
// that file at all. Prints the figures and a line per target.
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
    if (!file.open(QIODevice::WriteOnly)) std::exit(1);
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

    QElapsedTimer timer;
    timer.start();
    {
        QSettings qt(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamsworth"),
                     QStringLiteral("Veltrano"));
        qt.value(QStringLiteral("settings/InitialDir"));
    }
    const double qtRead = Seconds(timer);

    timer.restart();
    {
        veltrano::SettingsStore store;
        // What a window reads as it starts and writes as it closes.
        for (const char* name : {"InitialDir", "ColourSource", "LineNumbers", "Left", "Top", "Width", "Height",
                                 "State", "Encoding", "Filter"})
            store.ReadString(QStringLiteral("settings"), QString::fromLatin1(name), QString());
        for (int i = 0; i < 4; ++i) store.ReadString(QStringLiteral("MRU"), QString::number(i), QString());
        for (const char* name : {"InitialDir", "ColourSource", "Left", "Top", "Width", "Height", "State"})
            store.WriteString(QStringLiteral("settings"), QString::fromLatin1(name), QStringLiteral("1"));
        for (int i = 0; i < 4; ++i) store.WriteString(QStringLiteral("MRU"), QString::number(i), QStringLiteral("/a"));
    }
    const double storeWork = Seconds(timer);
    const double beyondQt = storeWork - qtRead;
    std::printf("settings file of %d keys: Qt reads it in %.2f s\n", kKeys, qtRead);
    std::printf("%-7s settings of a start and a close on it: %.2f s, %.2f s beyond Qt's reading (under 1 s)\n",
                beyondQt < 1 ? "MET" : "MISSED", storeWork, beyondQt);
    return beyondQt < 1 ? 0 : 1;
}
