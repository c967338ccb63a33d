#pragma once
// Reading and writing a working file in one piece.
#include <QByteArray>
#include <QString>
#include <optional>

namespace veltrano {

// Creates or replaces the file at path with bytes; false when it cannot. The
// rules for replacing a file are those of FileWriter (files/safe_file.h):
// the old file stays whole on failure, keeps its permissions, owner, group
// and hard links, and a file the user may not write is not replaced.
[[nodiscard]] bool WriteWholeFile(const QString& path, const QByteArray& bytes);
// The same; on failure reason holds the system's reason ("No space left on
// device", "Permission denied"), on success it is cleared.
[[nodiscard]] bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString& reason);

// The file's bytes, or nothing when it cannot be opened.
std::optional<QByteArray> ReadWholeFile(const QString& path);

}  // namespace veltrano
