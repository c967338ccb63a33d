// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recovery_store.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#include <unistd.h>
#endif

namespace veltrano {
namespace {

// Copies are named <uuid>.recovery, their owner files add ".owner" and their half-written files
// ".part", so neither matches the "*.recovery" listing in Abandoned.
const QLatin1String kSuffix(".recovery");
const QLatin1String kOwnerSuffix(".owner");
// A file of this kind, and the version of its layout.
constexpr quint32 kMagic = 0x56525943;  // "VRYC"
// ReadCopy refuses any other version.
constexpr quint32 kVersion = 1;

QString OwnerPathOf(const QString& copyPath) { return copyPath + kOwnerSuffix; }

// Whether the process that wrote the copy's owner file still runs. A copy
// without one is nobody's.
bool OwnerRuns(const QString& copyPath) {
    QFile owner(OwnerPathOf(copyPath));
    if (!owner.open(QIODevice::ReadOnly))
        return false;
    bool number = false;
    // The owner file holds the process id in decimal; an unreadable or non-numeric file, or an id
    // of zero or less, counts as not running.
    const qint64 pid = owner.readAll().trimmed().toLongLong(&number);
    if (!number || pid <= 0)
        return false;
#ifdef Q_OS_UNIX
    // Signal 0 tests for the process without signalling it; EPERM means it exists but belongs to
    // another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#else
    // Elsewhere a copy counts as running only when its owner is this process itself.
    return pid == QCoreApplication::applicationPid();
#endif
}

QDataStream& operator<<(QDataStream& out, const RecoveryCopy& copy) {
    // The field order here is the file's layout, and ReadCopy reads it in the same order.
    out << kMagic << kVersion << copy.fileName << copy.text << quint64(copy.marks.size());
    for (const TextRun& run : copy.marks)
        out << quint64(run.start) << quint64(run.end);
    return out << copy.markTexts << qint32(copy.encoding) << copy.encodingName << qint32(copy.lineBreak)
               << copy.finalLineBreak;
}

std::optional<RecoveryCopy> ReadCopy(QDataStream& in) {
    quint32 magic = 0, version = 0;
    quint64 count = 0;
    RecoveryCopy copy;
    in >> magic >> version >> copy.fileName >> copy.text >> count;
    if (magic != kMagic || version != kVersion || in.status() != QDataStream::Ok)
        return std::nullopt;
    // A truncated file stops the loop at the failed read, and the status check below then rejects
    // the copy.
    for (quint64 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        quint64 start = 0, end = 0;
        in >> start >> end;
        copy.marks.push_back({std::size_t(start), std::size_t(end)});
    }
    qint32 encoding = 0, lineBreak = 0;
    in >> copy.markTexts >> encoding >> copy.encodingName >> lineBreak >> copy.finalLineBreak;
    copy.encoding = encoding;
    copy.lineBreak = lineBreak;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return copy;
}

}  // namespace

QString RecoveryStore::Folder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tamsworth/Veltrano/recovery");
}

RecoveryStore::RecoveryStore()
    : FPath(QDir(Folder()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + kSuffix)) {}

RecoveryStore::~RecoveryStore() = default;

bool RecoveryStore::Write(const RecoveryCopy& copy) {
    // The text is the user's: the folder and the file are the user's alone.
    if (!QDir().mkpath(Folder()))
        return false;
    QFile::setPermissions(Folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The copy is this process's while it runs.
    QFile owner(OwnerPathOf(FPath));
    // The owner file is written by the first Write only; later writes keep it.
    if (!owner.exists()) {
        if (!owner.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
        owner.write(QByteArray::number(QCoreApplication::applicationPid()));
        owner.close();
    }
    // Written beside and renamed: a kill while writing leaves the last copy whole.
    const QString part = FPath + QStringLiteral(".part");
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    QDataStream out(&file);
    out << copy;
    const bool written = out.status() == QDataStream::Ok && file.flush() && file.error() == QFileDevice::NoError;
    file.close();
    // On POSIX rename replaces the old copy in one step, so a reader sees either the old or the
    // new copy.
    if (!written || std::rename(QFile::encodeName(part).constData(), QFile::encodeName(FPath).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

void RecoveryStore::Remove() { Discard(FPath); }

bool RecoveryStore::HasCopy() const { return QFileInfo::exists(FPath); }

QStringList RecoveryStore::Abandoned() {
    QStringList copies;
    // QDir::Time sorts by modification time, newest first, which gives the order Abandoned
    // promises.
    const QFileInfoList files = QDir(Folder()).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Time);
    for (const QFileInfo& file : files) {
        if (!OwnerRuns(file.filePath()))
            copies << file.filePath();
    }
    return copies;
}

std::optional<RecoveryCopy> RecoveryStore::Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&file);
    // An empty or foreign file fails the magic or version check and gives nullopt.
    return ReadCopy(in);
}

void RecoveryStore::Discard(const QString& path) {
    // Remove of this process's own copy also comes here, so both files go in either case.
    QFile::remove(path);
    QFile::remove(OwnerPathOf(path));
}

}  // namespace veltrano
