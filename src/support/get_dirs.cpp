#include "support/get_dirs.h"

#include <QCoreApplication>
#include <QDir>

namespace veltrano {
namespace {

bool IsFileNameBoundary(QChar c) {
#ifdef Q_OS_WIN
    if (c == u':')
        return true;
#endif
    return IsPathSeparator(c);
}

}  // namespace

bool IsPathSeparator(QChar c) {
#ifdef Q_OS_WIN
    if (c == u'\\')
        return true;
#endif
    return c == u'/';
}

QString GetProgramDir() {
    return ProgramDirOf(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
}

QString ProgramDirOf(const QString& programFile) {
    QString folder = programFile.left(programFile.size() - ExtractFileName(programFile).size());
    if (folder.size() > 1)
        StripBackslash(folder);
    return folder;
}

QString AppendBackslash(const QString& path) {
    if (!path.isEmpty() && IsPathSeparator(path.back()))
        return path;
    return path + QDir::separator();
}

void StripBackslash(QString& path) {
    if (!path.isEmpty() && IsPathSeparator(path.back()))
        path.chop(1);
}

QString GetSpecialFolder(QStandardPaths::StandardLocation folder) {
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(folder));
}

QString GetDesktopDir() {
    return GetSpecialFolder(QStandardPaths::DesktopLocation);
}

QString ExtractFileName(const QString& path) {
    qsizetype start = path.size();
    while (start > 0 && !IsFileNameBoundary(path[start - 1]))
        --start;
    return path.mid(start);
}

}  // namespace veltrano
