#pragma once
// The text file of the conversion snapshot (lines.tmp): a document's text
// with the colours of its characters, as a plain Rich Text Format document
// (\rtf1\ansi, a colour table, \cfN runs, \par between lines, characters
// outside ASCII as \uN?). Other formatting is not kept.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "files/file_error.h"

class QTextDocument;

namespace veltrano {

QByteArray DocumentToRichText(const QTextDocument& document);

// Replaces the document's content by the RTF in bytes, colours included.
// Bytes that do not start with "{\rtf" are read as plain text (UTF-8, else
// Windows-1252). The document's undo history is cleared.
void LoadRichText(QTextDocument& document, QByteArrayView bytes);

// False, error (when given) telling why, when the file cannot be written.
[[nodiscard]] bool SaveRichTextFile(const QTextDocument& document, const QString& path, FileError* error = nullptr);
// False, with the document left as it was, when the file cannot be read.
[[nodiscard]] bool LoadRichTextFile(QTextDocument& document, const QString& path);

}  // namespace veltrano
