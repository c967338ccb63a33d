// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of recently opened files, mirrored as numbered entries in a menu:
// newest first, at most Capacity() of them, no two names equal without regard
// to letter case. The entries stand at a fixed index of the parent menu,
// followed by a separator of the list's own that shows only when there are
// entries. Choosing an entry records its name in FileName() and calls OnClick.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QAction;
class QMenu;

namespace veltrano {

class TMru : public QObject {
    Q_OBJECT
public:
    TMru(QMenu* parentItem, int position);

    // Puts fileName at the top of the list and rebuilds the menu; an empty
    // name changes nothing. Taken by value: the name may be one of Files().
    void AddFile(QString fileName);

    // Applies a new capacity at once: the oldest names beyond it are dropped.
    void SetCapacity(std::uint8_t capacity);
    std::uint8_t Capacity() const { return FCapacity; }

    const QStringList& Files() const { return FFiles; }
    // The number of entries in the menu.
    std::uint8_t Count() const { return FCount; }
    // The name of the entry chosen last.
    const QString& FileName() const { return FFileName; }

    std::function<void(TMru* sender)> OnClick;

    // The menu text of the entry for name at index: "&<index> <name>", the
    // index padded to three characters; a name longer than 30 characters is
    // shortened to its first one or two folders, "...", and its file name,
    // unless it holds two separators in a row (a network name).
    static QString BuildCaption(const QString& name, int index);

private:
    void ItemClick(QAction* item);

    QString FFileName;
    QStringList FFiles;
    std::uint8_t FCapacity = 4;
    std::uint8_t FCount = 0;
    QMenu* FParentItem;
    QAction* FSeparator;
    int FPosition;
};

}  // namespace veltrano
