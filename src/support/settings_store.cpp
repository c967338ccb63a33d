#include "support/settings_store.h"

#include <QStringList>

namespace veltrano {
namespace {

QString StoredSpelling(const QStringList& stored, const QString& name) {
    for (const QString& candidate : stored) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return name;
}

}  // namespace

SettingsStore::SettingsStore()
    : FStore(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamsworth"),
             QStringLiteral("Veltrano")) {}

QString SettingsStore::KeyOf(const QString& section, const QString& name) {
    const QString group = StoredSpelling(FStore.childGroups(), section);
    FStore.beginGroup(group);
    const QString value = StoredSpelling(FStore.childKeys(), name);
    FStore.endGroup();
    return group + u'/' + value;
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
    FStore.setValue(KeyOf(section, name), value);
}

void SettingsStore::WriteInteger(const QString& section, const QString& name, int value) {
    WriteString(section, name, QString::number(value));
}

void SettingsStore::WriteBool(const QString& section, const QString& name, bool value) {
    WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace veltrano
