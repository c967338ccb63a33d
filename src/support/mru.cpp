// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/mru.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace veltrano {
namespace {

constexpr int kLongestFullCaption = 30;

bool IsPathSeparator(QChar c) {
#ifdef Q_OS_WIN
    if (c == u'\\')
        return true;
#endif
    return c == u'/';
}

// Detects a network name such as \\server\share, which BuildCaption leaves unshortened.
bool HasTwoSeparatorsInARow(const QString& name) {
    for (qsizetype i = 1; i < name.size(); ++i) {
        if (IsPathSeparator(name[i - 1]) && IsPathSeparator(name[i]))
            return true;
    }
    return false;
}

// The text up to and including its first separator; empty when it has none.
QString UpToFirstSeparator(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsPathSeparator(text[i]))
            return text.left(i + 1);
    }
    return QString();
}

}  // namespace

TMru::TMru(QMenu* parentItem, int position)
    : FParentItem(parentItem), FSeparator(new QAction(parentItem)), FPosition(position) {
    FSeparator->setSeparator(true);
    FSeparator->setVisible(false);
    // Inserted before the action now at FPosition, or appended when value() finds none there; the
    // entries are later inserted in front of it.
    FParentItem->insertAction(FParentItem->actions().value(FPosition), FSeparator);
}

QString TMru::BuildCaption(const QString& name, int index) {
    // A field width of -3 pads on the right: index 0 gives "&0   ".
    const QString number = QStringLiteral("&%1 ").arg(index, -3);
    QString shown = name;
    if (name.size() > kLongestFullCaption && !HasTwoSeparatorsInARow(name)) {
        QString head = UpToFirstSeparator(name);
        // E.g. "/home/user/documents/reports/annual.txt" keeps "/" and "home/", giving
        // "/home/.../annual.txt".
        head += UpToFirstSeparator(name.mid(head.size()));
        shown = head + QStringLiteral("...") + QDir::separator() + QFileInfo(name).fileName();
    }
    // The name as written: a "&" in it is no access key.
    return number + shown.replace(u'&', QStringLiteral("&&"));
}

void TMru::AddFile(QString fileName) {
    if (fileName.isEmpty())
        return;
    // The menu entries mirror FFiles, so its old size is the number of entries at FPosition to
    // remove, taken from the end.
    for (qsizetype i = FFiles.size() - 1; i >= 0; --i) {
        QAction* entry = FParentItem->actions().at(FPosition + i);
        FParentItem->removeAction(entry);
        // Deleted later: the entry may be the one whose click led here.
        entry->deleteLater();
    }
    // A name already listed in any letter case is dropped first, so adding it again moves it to
    // the top.
    FFiles.removeIf([&](const QString& listed) { return listed.compare(fileName, Qt::CaseInsensitive) == 0; });
    FFiles.prepend(fileName);
    while (FFiles.size() > FCapacity)
        FFiles.removeLast();
    if (FCapacity == 0) {
        FSeparator->setVisible(false);
        FCount = 0;
        return;
    }
    for (qsizetype i = 0; i < FFiles.size(); ++i) {
        auto* entry = new QAction(BuildCaption(FFiles[i], int(i)), FParentItem);
        entry->setToolTip(FFiles[i]);
        entry->setStatusTip(FFiles[i]);
        connect(entry, &QAction::triggered, this, [this, entry] { ItemClick(entry); });
        // Each entry goes before the action at FPosition + i, which is the separator, so the menu
        // keeps the list's order.
        FParentItem->insertAction(FParentItem->actions().value(FPosition + i), entry);
    }
    FCount = std::uint8_t(FFiles.size());
    FSeparator->setVisible(FCount > 0);
}

void TMru::SetCapacity(std::uint8_t capacity) {
    if (capacity == FCapacity)
        return;
    FCapacity = capacity;
    // Adding the newest name again rebuilds the menu in the same order, trimmed to the new
    // capacity.
    if (!FFiles.isEmpty())
        AddFile(FFiles.first());
}

void TMru::ItemClick(QAction* item) {
    // The entry's index in the menu less FPosition is its index in FFiles; value() gives an empty
    // name when it is out of range.
    FFileName = FFiles.value(FParentItem->actions().indexOf(item) - FPosition);
    if (OnClick)
        OnClick(this);
}

}  // namespace veltrano
