#include "support/whole_file.h"

#include <QFile>
#include <QSaveFile>

namespace veltrano {

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    // A failed write leaves the old file as it was rather than half of a new one.
    // Unbuffered, so that a short write (a full disk) shows here: a buffered
    // one fails only in commit(), which then renames the cut file all the same.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size() &&
           file.commit();
}

std::optional<QByteArray> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

}  // namespace veltrano
