// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The marks of the conversion snapshot (marked.tmp): one mark a line, each
// followed by CR LF, in UTF-8.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "files/file_error.h"
#include <QStringList>

namespace veltrano {

QByteArray MarksToText(const QStringList& marks);

// Marks from a file's bytes (UTF-8, else Windows-1252). Lines end at CR LF, a
// lone CR or a lone LF; a final line break adds no mark, an empty line gives
// an empty mark, so a mark that held a line break comes back as two.
QStringList MarksFromText(QByteArrayView bytes);

// False, error (when given) telling why, when the file cannot be written.
[[nodiscard]] bool SaveMarksFile(const QStringList& marks, const QString& path, FileError* error = nullptr);
// Replaces marks by the file's; false, with marks emptied, when it cannot be read.
[[nodiscard]] bool LoadMarksFile(QStringList& marks, const QString& path);

}  // namespace veltrano
