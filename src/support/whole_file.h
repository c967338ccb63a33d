// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing a working file in one piece.
#include <QByteArray>
#include <QString>
#include <optional>

#include "files/file_error.h"

namespace veltrano {

// Creates or replaces the regular file at path with bytes; false when it
// cannot, error (when given) then naming the file and the system's reason
// ("No space left on device", "Permission denied"). The rules for replacing
// a file are those of FileWriter (files/safe_file.h): the old file stays
// whole on failure, keeps its permissions, owner, group, ACL, attributes and
// hard links, and a file the user may not write is not replaced.
[[nodiscard]] bool WriteWholeFile(const QString& path, const QByteArray& bytes, FileError* error = nullptr);

// The file's bytes, or nothing when it cannot be opened.
std::optional<QByteArray> ReadWholeFile(const QString& path);

}  // namespace veltrano
