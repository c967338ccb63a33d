// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's settings: named text values in sections, kept in the user's
// native store for organisation "Tamsworth" and application "Veltrano" (the
// registry on Windows, an INI file in the configuration folder on Linux).
// Integers and booleans are stored as text ("1"/"0" for booleans) and read
// leniently: a value that is absent or not an integer gives the caller's
// default, and a boolean is true whenever its integer is not 0. Section and
// value names are matched without regard to case on every platform, as the
// registry matches them.
#include <QHash>
#include <QSettings>
#include <QString>

namespace veltrano {

class SettingsStore {
public:
    SettingsStore();

    QString ReadString(const QString& section, const QString& name, const QString& defaultValue);
    int ReadInteger(const QString& section, const QString& name, int defaultValue);
    bool ReadBool(const QString& section, const QString& name, bool defaultValue);

    void WriteString(const QString& section, const QString& name, const QString& value);
    void WriteInteger(const QString& section, const QString& name, int value);
    void WriteBool(const QString& section, const QString& name, bool value);

private:
    // The stored key of a value, in the spelling it is stored under when a
    // name differing only in letter case exists, else as given.
    QString KeyOf(const QString& section, const QString& name);
    // The stored spellings, by their lower-case form, asked of the store
    // once: the sections' when first needed, a section's values when it is
    // first used. Qt goes through every key stored to answer.
    void ReadSpellings();
    QHash<QString, QString>& KeysOf(const QString& group);

    QSettings FStore;
    bool FSpellingsRead = false;
    QHash<QString, QString> FSections;              // a section's spelling
    QHash<QString, QHash<QString, QString>> FKeys;  // by section: a value's spelling
};

}  // namespace veltrano
