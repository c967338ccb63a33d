// SPDX-License-Identifier: GPL-3.0-or-later
// The document's state, names and marks.
#include "app/document.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace veltrano {

Document::Document(SourceEditor& editor, const WorkingFolder& folder, QObject* parent)
    : QObject(parent), FEditor(editor), FFolder(folder) {
    setObjectName(QStringLiteral("Document"));
}

void Document::SetState(State state) {
    if (state == FState)
        return;
    FState = state;
    emit stateChanged(state);
}

void Document::SetSourceFormat(const TextFormat& format) {
    FSourceFormat = format;
    emit sourceFormatChanged();
}

bool Document::IsSourceFile(const QString& path) const {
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

void Document::AddSourceFile(const QString& path) {
    if (!IsSourceFile(path))
        FSourceFiles.push_back(path);
}

void Document::RemoveMark(const std::string& mark) {
    const auto found = std::find(FMarks.begin(), FMarks.end(), mark);
    if (found != FMarks.end())
        FMarks.erase(found);
}

void Document::Clear() {
    FMarks.clear();
    FHtmlFileName.clear();
    FFileName = kUntitled;
    SetSourceFormat(TextFormat());
    SetState(State::Source);
}

}  // namespace veltrano
