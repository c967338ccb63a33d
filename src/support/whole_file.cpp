// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/whole_file.h"

#include <QDir>
#include <QFile>

#include "files/safe_file.h"

namespace veltrano {

bool WriteWholeFile(const QString& path, const QByteArray& bytes, FileError* error) {
    int number = 0;
    // Synced before it takes the old file's place: these are the user's saves.
    if (WriteFileSafely(QFile::encodeName(path).toStdString(),
                        std::string_view(bytes.constData(), std::size_t(bytes.size())), &number, true))
        return true;
    if (error)
        *error = CreateError(QDir::toNativeSeparators(path).toStdString(), number);
    return false;
}

std::optional<QByteArray> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

}  // namespace veltrano
