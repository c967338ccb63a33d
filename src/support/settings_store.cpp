// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/settings_store.h"

#include <QStringList>

namespace veltrano {
namespace {

// Records a spelling under its lower-case form only when none is recorded yet, so the first
// spelling seen wins: after "View" and then "VIEW", "view" still maps to "View".
void KeepFirst(QHash<QString, QString>& spellings, const QString& lowerCase, const QString& spelling) {
    if (!spellings.contains(lowerCase))
        spellings.insert(lowerCase, spelling);
}

}  // namespace

SettingsStore::SettingsStore()
    : FStore(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamsworth"), QStringLiteral("Veltrano")) {}

void SettingsStore::ReadSpellings() {
    // Set before reading, so the store's groups are asked for at most once per object.
    FSpellingsRead = true;
    for (const QString& group : FStore.childGroups())
        KeepFirst(FSections, group.toLower(), group);
}

// The group must already be in its stored spelling, since beginGroup looks it up as given;
// endGroup restores the root so later keys are not read relative to this group.
QHash<QString, QString>& SettingsStore::KeysOf(const QString& group) {
    auto found = FKeys.find(group);
    if (found != FKeys.end())
        return *found;
    QHash<QString, QString>& keys = FKeys[group];
    FStore.beginGroup(group);
    for (const QString& key : FStore.childKeys())
        KeepFirst(keys, key.toLower(), key);
    FStore.endGroup();
    return keys;
}

QString SettingsStore::KeyOf(const QString& section, const QString& name) {
    if (!FSpellingsRead)
        ReadSpellings();
    // A section with no stored spelling keeps the caller's: with "View" stored, "view" gives
    // "View/…", while an unknown "Tools" stays "Tools/…".
    const QString group = FSections.value(section.toLower(), section);
    return group + u'/' + KeysOf(group).value(name.toLower(), name);
}

QString SettingsStore::ReadString(const QString& section, const QString& name, const QString& defaultValue) {
    const QVariant stored = FStore.value(KeyOf(section, name));
    // An empty but present value is returned as empty, not replaced by the default.
    return stored.isValid() ? stored.toString() : defaultValue;
}

int SettingsStore::ReadInteger(const QString& section, const QString& name, int defaultValue) {
    bool isInteger = false;
    // An absent value reads as an empty string, which fails toInt and so gives the default.
    const int value = ReadString(section, name, QString()).toInt(&isInteger);
    return isInteger ? value : defaultValue;
}

bool SettingsStore::ReadBool(const QString& section, const QString& name, bool defaultValue) {
    // Any non-zero integer is true, so a stored "2" reads as true.
    return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

void SettingsStore::WriteString(const QString& section, const QString& name, const QString& value) {
    const QString key = KeyOf(section, name);
    FStore.setValue(key, value);
    // Written first here, this spelling is the stored one from now on.
    const qsizetype slash = key.indexOf(u'/');
    // The key is split at its first slash, matching the separator KeyOf placed.
    const QString group = key.left(slash), stored = key.mid(slash + 1);
    KeepFirst(FSections, group.toLower(), group);
    KeepFirst(KeysOf(group), stored.toLower(), stored);
}

void SettingsStore::WriteInteger(const QString& section, const QString& name, int value) {
    WriteString(section, name, QString::number(value));
}

void SettingsStore::WriteBool(const QString& section, const QString& name, bool value) {
    WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace veltrano
