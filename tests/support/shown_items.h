// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A menu as its user sees it: the texts of its visible items, "-" for a
// separator.
#include <QAction>
#include <QMenu>
#include <QStringList>

inline QStringList ShownItems(const QMenu& menu) {
    QStringList shown;
    for (const QAction* item : menu.actions()) {
        if (item->isVisible())
            shown << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    return shown;
}
