// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/working_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace veltrano {
namespace {

const QLatin1String kPrefix("veltrano-");
const QLatin1String kLockName("instance.lock");

bool IsOwnFolder(const QFileInfo& entry) {
    if (entry.isSymLink() || !entry.isDir())
        return false;
#ifdef Q_OS_UNIX
    return entry.ownerId() == ::getuid();
#else
    return true;
#endif
}

}  // namespace

// QTemporaryDir fills the trailing "XXXXXX" with random characters and creates the folder; it is
// held in a local pointer until the lock is taken too, so on either failure the folder goes again
// when the pointer goes out of scope, leaving the object invalid with only FError set.
WorkingFolder::WorkingFolder(const QString& parent) {
    auto folder = std::make_unique<QTemporaryDir>(QDir(parent).filePath(kPrefix + QStringLiteral("XXXXXX")));
    if (!folder->isValid()) {
        FError = QCoreApplication::translate("WorkingFolder", "Cannot create a working folder in %1: %2")
                     .arg(QDir::toNativeSeparators(parent), folder->errorString());
        return;
    }
    auto lock = std::make_unique<QLockFile>(QDir(folder->path()).filePath(kLockName));
    // With a zero timeout tryLock does not wait; in a folder just made, a failure is reported as
    // the lock file not being creatable.
    if (!lock->tryLock(0)) {
        FError = QCoreApplication::translate("WorkingFolder", "Cannot create file %1")
                     .arg(QDir::toNativeSeparators(lock->fileName()));
        return;
    }
    // Both are stored only after both succeeded, so isValid(), which looks at FFolder alone, also
    // means the lock is held.
    FFolder = std::move(folder);
    FLock = std::move(lock);
}

WorkingFolder::~WorkingFolder() { remove(); }

// For example the name "marked.tmp" gives the folder's path joined with "marked.tmp" in native
// separators; after remove() or a failed start the answer is empty.
QString WorkingFolder::filePath(const QString& name) const {
    return FFolder ? QDir::toNativeSeparators(QDir(FFolder->path()).filePath(name)) : QString();
}

// The lock is released first, then the folder is deleted with everything in it; a second call does
// nothing, as both pointers are then null.
void WorkingFolder::remove() {
    FLock.reset();
    FFolder.reset();
}

// QDir with an empty path is the current directory, so without this check an empty parent would
// scan wherever the program was started.
void WorkingFolder::RemoveAbandoned(const QString& parent) {
    if (parent.isEmpty())
        return;
    const QFileInfoList entries = QDir(parent).entryInfoList({kPrefix + QStringLiteral("??????")},
                                                             QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        const QString lockPath = QDir(entry.filePath()).filePath(kLockName);
        if (!IsOwnFolder(entry) || !QFileInfo::exists(lockPath))
            continue;
        // The lock is taken only when the process it names is gone; age
        // alone never counts, a copy may run for days.
        QLockFile lock(lockPath);
        // A stale lock time of 0 turns off QLockFile's age test, so tryLock succeeds only when the
        // lock names a process that is gone.
        lock.setStaleLockTime(0);
        if (lock.tryLock(0))
            QDir(entry.filePath()).removeRecursively();
    }
}

}  // namespace veltrano
