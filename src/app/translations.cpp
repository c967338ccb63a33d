// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace veltrano {
namespace {

// Where qt_add_translations puts the compiled translations in the resources.
const QLatin1String kOurTranslations(":/i18n");

// Qt's own parts whose texts the window shows.
const char* const kQtParts[] = {"qtbase", "qscintilla"};

}  // namespace

Translations::Translations(const QStringList& languages) {
    for (const QString& name : languages) {
        const QLocale locale(name);
        // English is the texts as written: a later language in the list is
        // not wanted in its place.
        if (locale.language() == QLocale::English)
            return;
        auto ours = std::make_unique<QTranslator>();
        if (!ours->load(locale, QStringLiteral("veltrano"), QStringLiteral("_"), kOurTranslations))
            continue;
        QCoreApplication::installTranslator(ours.get());
        translators_.push_back(std::move(ours));
        installQtTranslations(locale);
        language_ = QLocale::languageToCode(locale.language());
        return;
    }
}

void Translations::installQtTranslations(const QLocale& locale) {
    // Missing when Qt's translations are not installed: its texts stay English.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* part : kQtParts) {
        auto theirs = std::make_unique<QTranslator>();
        if (!theirs->load(locale, QString::fromLatin1(part), QStringLiteral("_"), folder))
            continue;
        QCoreApplication::installTranslator(theirs.get());
        translators_.push_back(std::move(theirs));
    }
}

}  // namespace veltrano
