// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text file of the conversion snapshot (lines.tmp): a document's text
// with its marks, as a plain Rich Text Format document (\rtf1\ansi, a colour
// table, \cfN runs with marks in red, \par between lines, characters outside
// ASCII as \uN?). Other formatting is not kept.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_error.h"
#include "support/text_runs.h"

namespace veltrano {

// A UTF-8 text whose line breaks are LF, and its marked passages.
struct MarkedText {
    std::string text;
    TextRuns marks;
};

// text's line breaks are CR LF, CR or LF.
QByteArray TextToRichText(std::string_view text, const TextRuns& marks);

// The text and marks of RTF bytes; the marks are the runs in red. Bytes that
// do not start with "{\rtf" are read as plain text (UTF-8, else
// Windows-1252), unmarked.
MarkedText RichTextToText(QByteArrayView bytes);

// False, error (when given) telling why, when the file cannot be written.
[[nodiscard]] bool SaveRichTextFile(std::string_view text, const TextRuns& marks, const QString& path,
                                    FileError* error = nullptr);
// Empty when the file cannot be read.
std::optional<MarkedText> LoadRichTextFile(const QString& path);

}  // namespace veltrano
