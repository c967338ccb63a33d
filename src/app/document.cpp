// SPDX-License-Identifier: GPL-3.0-or-later
// The document's state, names and marks.
#include "app/document.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "support/working_folder.h"

namespace veltrano {

Document::Document(SourceEditor& editor, const WorkingFolder& folder, QObject* parent)
    : QObject(parent),
      FEditor(editor),
      FFolder(folder),
      FCodeHtmPath(folder.filePath(QStringLiteral("code.htm"))),
      FLinesTmpPath(folder.filePath(QStringLiteral("lines.tmp"))),
      FMarkedTmpPath(folder.filePath(QStringLiteral("marked.tmp"))) {
    setObjectName(QStringLiteral("Document"));
}

void Document::setState(State state) {
    if (state == FState)
        return;
    FState = state;
    emit stateChanged(state);
}

void Document::setSourceFormat(const TextFormat& format) {
    FSourceFormat = format;
    emit sourceFormatChanged();
}

bool Document::isSourceFile(const QString& path) const {
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    const QString absolute = QDir::cleanPath(file.absoluteFilePath());
    return std::any_of(FSourceFiles.begin(), FSourceFiles.end(), [&](const QString& source) {
        const QFileInfo sourceFile(source);
        const QString sourceCanonical = sourceFile.canonicalFilePath();
        return !canonical.isEmpty() && !sourceCanonical.isEmpty()
                   ? canonical == sourceCanonical
                   : absolute == QDir::cleanPath(sourceFile.absoluteFilePath());
    });
}

void Document::addSourceFile(const QString& path) {
    if (!isSourceFile(path))
        FSourceFiles.push_back(path);
}

void Document::removeMark(const std::string& mark) {
    const auto found = std::find(FMarks.begin(), FMarks.end(), mark);
    if (found != FMarks.end())
        FMarks.erase(found);
}

void Document::clear() {
    FMarks.clear();
    FHtmlFileName.clear();
    FFileName = kUntitled;
    FShownUpToLine = 0;
    setSourceFormat(TextFormat());
    setState(State::Source);
}

}  // namespace veltrano
