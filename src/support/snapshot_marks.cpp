// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/snapshot_marks.h"

#include <string_view>

#include "convert/document_text.h"
#include "support/whole_file.h"

namespace veltrano {

// Every mark, the last included, ends in CR LF; an empty list gives no bytes.
QByteArray MarksToText(const QStringList& marks) {
    QByteArray text;
    for (const QString& mark : marks)
        text += mark.toUtf8() + "\r\n";
    return text;
}

QStringList MarksFromText(QByteArrayView bytes) {
    QStringList marks;
    // Each line of the decoded text becomes one mark.
    const std::string text = DecodeText(std::string_view(bytes.data(), bytes.size()));
    ForEachLine(text, [&marks](std::string_view line) {
        marks.append(QString::fromUtf8(line.data(), qsizetype(line.size())));
    });
    return marks;
}

bool SaveMarksFile(const QStringList& marks, const QString& path, FileError* error) {
    return WriteWholeFile(path, MarksToText(marks), error);
}

bool LoadMarksFile(QStringList& marks, const QString& path) {
    // Cleared first, so a failed read leaves an empty list, not the caller's earlier marks.
    marks.clear();
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return false;
    marks = MarksFromText(*bytes);
    return true;
}

}  // namespace veltrano
