#pragma once
// The folders the program works in, and the few path routines that its
// callers build paths with. Paths use the platform's separator ("/" on Linux,
// "\" on Windows); on Windows "/" counts as a separator too, since Qt gives
// paths in that form.
#include <QStandardPaths>
#include <QString>

namespace veltrano {

bool IsPathSeparator(QChar c);

// The folder of the running program's file, without a final separator.
QString GetProgramDir();

// The folder part of a program file's path, without a final separator unless
// the folder is a root ("/" on Linux; "C:" on Windows, as the drive's root
// with its separator dropped).
QString ProgramDirOf(const QString& programFile);

// The path with one separator appended unless its last character is one.
QString AppendBackslash(const QString& path);

// Removes the last character of path when it is a separator; at most one.
void StripBackslash(QString& path);

// The file-system path of a standard folder; empty when it has none.
QString GetSpecialFolder(QStandardPaths::StandardLocation folder);

// The user's desktop folder.
QString GetDesktopDir();

// The file name of a path: what follows its last separator (or, on Windows,
// its last colon).
QString ExtractFileName(const QString& path);

}  // namespace veltrano
