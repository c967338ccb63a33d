// SPDX-License-Identifier: GPL-3.0-or-later
// The working files: the preview page, and the snapshot a conversion keeps
// of the text and its marks for its Undo.
#include <QStringList>
#include <chrono>
#include <stdexcept>
#include <system_error>

#include "app/document.h"
#include "app/source_editor.h"
#include "support/rich_text_snapshot.h"
#include "support/snapshot_marks.h"
#include "support/working_folder.h"

namespace veltrano {
namespace {

QStringList MarksList(const std::vector<std::string>& marks) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(marks.size()));
    for (const std::string& mark : marks)
        list << QString::fromStdString(mark);
    return list;
}

std::optional<FileError> SaveSnapshot(std::string_view text, const TextRuns& runs, const QStringList& marks,
                                      const QString& linesPath, const QString& marksPath) {
    FileError error;
    if (!SaveRichTextFile(text, runs, linesPath, &error) || !SaveMarksFile(marks, marksPath, &error))
        return error;
    return std::nullopt;
}

}  // namespace

void Document::requireWorkingFolder() const {
    if (!FFolder.isValid())
        throw std::runtime_error(FFolder.errorString().toStdString());
}

void Document::writeSnapshot() {
    requireWorkingFolder();
    waitForSnapshot();
    if (const auto error =
            SaveSnapshot(FEditor.TextView(), FEditor.Marks(), MarksList(FMarks), linesTmpPath(), markedTmpPath()))
        throw std::runtime_error(MessageBoxText(*error));
}

void Document::startSnapshot() {
    requireWorkingFolder();
    waitForSnapshot();
    try {
        FSnapshotWrite = std::async(
            std::launch::async, [text = std::string(FEditor.TextView()), runs = FEditor.Marks(),
                                 marks = MarksList(FMarks), linesPath = linesTmpPath(), marksPath = markedTmpPath()] {
                return SaveSnapshot(text, runs, marks, linesPath, marksPath);
            });
    } catch (const std::system_error&) {
        writeSnapshot();  // no thread to be had: written here
    }
}

bool Document::snapshotWritten(int waitMilliseconds) {
    return !FSnapshotWrite.valid() ||
           FSnapshotWrite.wait_for(std::chrono::milliseconds(waitMilliseconds)) == std::future_status::ready;
}

void Document::finishSnapshot() {
    if (!FSnapshotWrite.valid())
        return;
    if (const auto error = FSnapshotWrite.get())
        throw std::runtime_error(MessageBoxText(*error));
}

void Document::waitForSnapshot() {
    if (FSnapshotWrite.valid())
        FSnapshotWrite.wait();
}

void Document::restoreSnapshot() {
    const std::optional<MarkedText> snapshot = LoadRichTextFile(linesTmpPath());
    if (!snapshot)
        throw std::runtime_error(tr("Cannot open file %1").arg(linesTmpPath()).toStdString());
    setEditorText(snapshot->text);
    FEditor.SetMarks(snapshot->marks);
    QStringList marks;
    if (!LoadMarksFile(marks, markedTmpPath()))
        throw std::runtime_error(tr("Cannot open file %1").arg(markedTmpPath()).toStdString());
    FMarks.clear();
    for (const QString& mark : marks)
        FMarks.push_back(mark.toStdString());
}

}  // namespace veltrano
