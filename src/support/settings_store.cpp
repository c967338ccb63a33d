#include "support/settings_store.h"

#include <QStringList>

namespace veltrano {
namespace {

void KeepFirst(QHash<QString, QString>& spellings, const QString& lowerCase, const QString& spelling) {
    if (!spellings.contains(lowerCase))
        spellings.insert(lowerCase, spelling);
}

}  // namespace

SettingsStore::SettingsStore()
    : FStore(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamsworth"),
             QStringLiteral("Veltrano")) {}

void SettingsStore::ReadSpellings() {
    FSpellingsRead = true;
    const QStringList keys = FStore.allKeys();
    // A section's first spelling counts, and only the values under it, as
    // when the section is looked up first and then the value within it.
    for (const QString& key : keys) {
        const qsizetype slash = key.indexOf(u'/');
        if (slash > 0)
            KeepFirst(FSections, key.left(slash).toLower(), key.left(slash));
    }
    for (const QString& key : keys) {
        const qsizetype slash = key.indexOf(u'/');
        if (slash > 0 && key.indexOf(u'/', slash + 1) < 0 &&
            FSections.value(key.left(slash).toLower()) == QStringView(key).left(slash))
            KeepFirst(FKeys, key.toLower(), key);
    }
}

void SettingsStore::Remember(const QString& section, const QString& key) {
    KeepFirst(FSections, section.toLower(), section);
    KeepFirst(FKeys, key.toLower(), key);
}

QString SettingsStore::KeyOf(const QString& section, const QString& name) {
    if (!FSpellingsRead)
        ReadSpellings();
    const QString group = FSections.value(section.toLower(), section);
    const QString key = group + u'/' + name;
    return FKeys.value(key.toLower(), key);
}

QString SettingsStore::ReadString(const QString& section, const QString& name,
                                   const QString& defaultValue) {
    const QVariant stored = FStore.value(KeyOf(section, name));
    return stored.isValid() ? stored.toString() : defaultValue;
}

int SettingsStore::ReadInteger(const QString& section, const QString& name, int defaultValue) {
    bool isInteger = false;
    const int value = ReadString(section, name, QString()).toInt(&isInteger);
    return isInteger ? value : defaultValue;
}

bool SettingsStore::ReadBool(const QString& section, const QString& name, bool defaultValue) {
    return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

void SettingsStore::WriteString(const QString& section, const QString& name,
                                 const QString& value) {
    const QString key = KeyOf(section, name);
    FStore.setValue(key, value);
    Remember(key.left(key.indexOf(u'/')), key);
}

void SettingsStore::WriteInteger(const QString& section, const QString& name, int value) {
    WriteString(section, name, QString::number(value));
}

void SettingsStore::WriteBool(const QString& section, const QString& name, bool value) {
    WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace veltrano
