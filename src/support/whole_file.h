#pragma once
// Reading and writing a working file in one piece.
#include <QByteArray>
#include <QString>
#include <optional>

namespace veltrano {

// Creates or replaces the file at path with bytes; false when it cannot.
[[nodiscard]] bool WriteWholeFile(const QString& path, const QByteArray& bytes);

// The file's bytes, or nothing when it cannot be opened.
std::optional<QByteArray> ReadWholeFile(const QString& path);

}  // namespace veltrano
