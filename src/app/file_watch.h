// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watches the document's file for changes made by other programs: the
// system tells of a change as it happens, and the file's size, time of last
// change and identity (a file put in its place is another file) as they were
// when it was loaded or saved tell, before a save, whether it changed since.
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <optional>

namespace veltrano {

class FileWatch : public QObject {
    Q_OBJECT
public:
    // What tells one state of a file from another; none for a file that is
    // not there.
    struct Stamp {
        qint64 size = 0;
        QDateTime modified;
        quint64 device = 0;
        quint64 inode = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    static std::optional<Stamp> StampOf(const QString& path);

    explicit FileWatch(QObject* parent);

    // Watches path, as it is now on disk.
    void watch(const QString& path);
    // Watches path, taken to be as stamp tells: a change since then is told.
    void watch(const QString& path, const std::optional<Stamp>& stamp);
    void stop();
    const QString& path() const { return FPath; }
    const std::optional<Stamp>& stamp() const { return FStamp; }
    // The file is not as it was when watched: changed, replaced or removed.
    bool changedOnDisk() const;

signals:
    // The file changed on disk, or went (removed is then true).
    void changed(bool removed);

private:
    void fileChanged();

    QFileSystemWatcher* FWatcher;
    QString FPath;
    std::optional<Stamp> FStamp;
    // The change last told, so that the same change is told once.
    std::optional<Stamp> FTold;
};

}  // namespace veltrano
