// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's texts in the user's language: ours from the program's own
// resources, Qt's (standard buttons, file and print dialogs, key names) from
// Qt's translations folder. Without a translation the texts stay English, as
// written.
#include <QLocale>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <vector>

namespace veltrano {

class Translations {
public:
    // languages: the user's languages, most wanted first, as
    // QLocale::uiLanguages() names them. The first that is English or that
    // the program has a translation for is taken; the translators stay
    // installed while this object lives.
    explicit Translations(const QStringList& languages);
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The language taken ("de", "ru"), or empty for English.
    QString language() const { return language_; }

private:
    void installQtTranslations(const QLocale& locale);

    std::vector<std::unique_ptr<QTranslator>> translators_;
    QString language_;
};

}  // namespace veltrano
