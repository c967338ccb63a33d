// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_watch.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace veltrano {

std::optional<FileWatch::Stamp> FileWatch::StampOf(const QString& path) {
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists())
        return std::nullopt;
    Stamp stamp{file.size(), file.lastModified(), 0, 0};
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        stamp.device = quint64(status.st_dev);
        stamp.inode = quint64(status.st_ino);
    }
#endif
    return stamp;
}

FileWatch::FileWatch(QObject* parent) : QObject(parent), FWatcher(new QFileSystemWatcher(this)) {
    connect(FWatcher, &QFileSystemWatcher::fileChanged, this, &FileWatch::fileChanged);
}

void FileWatch::watch(const QString& path) { watch(path, StampOf(path)); }

void FileWatch::watch(const QString& path, const std::optional<Stamp>& stamp) {
    stop();
    FPath = path;
    FStamp = stamp;
    FTold = stamp;
    if (QFileInfo::exists(path))
        FWatcher->addPath(path);
}

void FileWatch::stop() {
    if (!FWatcher->files().isEmpty())
        FWatcher->removePaths(FWatcher->files());
    FPath.clear();
    FStamp.reset();
    FTold.reset();
}

bool FileWatch::changedOnDisk() const { return !FPath.isEmpty() && StampOf(FPath) != FStamp; }

void FileWatch::fileChanged() {
    if (FPath.isEmpty())
        return;
    const std::optional<Stamp> now = StampOf(FPath);
    // A program that saves by putting a new file in the old one's place
    // takes the watch along with the old file.
    if (now && !FWatcher->files().contains(FPath))
        FWatcher->addPath(FPath);
    if (now == FTold)
        return;
    FTold = now;
    if (now != FStamp)
        emit changed(!now.has_value());
}

}  // namespace veltrano
