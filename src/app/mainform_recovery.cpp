// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies: the unsaved document, text and marks, is kept in the
// user's data folder a few seconds after the last edit, on a termination
// signal and when the desktop session ends; it goes when the document is
// saved, discarded or the window closes. A start after a crash or a kill
// offers what was kept.
#include <QFileInfo>
#include <QTimer>

#include "app/mainform.h"
#include "app/source_editor.h"
#include "support/recovery_store.h"

namespace veltrano {
namespace {

// How long after the last edit the copy is written: typing goes on
// undisturbed, and little is lost.
constexpr int kRecoveryDelayMs = 2000;

}  // namespace

void TMainForm::createRecovery() {
    FRecovery = std::make_unique<RecoveryStore>();
    RecoveryTimer = new QTimer(this);
    RecoveryTimer->setObjectName(QStringLiteral("RecoveryTimer"));
    RecoveryTimer->setSingleShot(true);
    RecoveryTimer->setInterval(kRecoveryDelayMs);
    connect(RecoveryTimer, &QTimer::timeout, this, &TMainForm::WriteRecoveryCopy);
    connect(Editor, &SourceEditor::changed, this, &TMainForm::ScheduleRecoveryCopy);
    connect(Editor, &SourceEditor::marksChanged, this, &TMainForm::ScheduleRecoveryCopy);
    connect(Editor, &QsciScintilla::modificationChanged, this, &TMainForm::ScheduleRecoveryCopy);
}

void TMainForm::ScheduleRecoveryCopy() {
    if (Editor->isModified() && !Editor->IsEmpty()) {
        RecoveryTimer->start();
        return;
    }
    // Saved, discarded or emptied: nothing unsaved is left to keep.
    RecoveryTimer->stop();
    FRecovery->Remove();
}

void TMainForm::WriteRecoveryCopy() {
    // A page is made again from its source; the source's copy stays as it
    // was when the conversion started.
    if (!Editor->isModified() || Editor->IsEmpty() || FDocument->state() != Document::State::Source)
        return;
    RecoveryCopy copy;
    copy.fileName = FDocument->fileName();
    copy.text = FDocument->editorText();
    copy.marks = Editor->Marks();
    for (const std::string& mark : FDocument->marks())
        copy.markTexts << QString::fromStdString(mark);
    const TextFormat& format = FDocument->sourceFormat();
    copy.encoding = int(format.encoding);
    copy.encodingName = QByteArray::fromStdString(format.encodingName);
    copy.lineBreak = int(format.lineBreak);
    copy.finalLineBreak = format.finalLineBreak;
    // A copy that cannot be written is tried again after the next edit; the
    // user is not kept from typing by it.
    FRecovery->Write(copy);
}

void TMainForm::RemoveRecoveryCopy() {
    RecoveryTimer->stop();
    FRecovery->Remove();
}

bool TMainForm::OfferRecovery() {
    for (const QString& path : RecoveryStore::Abandoned()) {
        const std::optional<RecoveryCopy> copy = RecoveryStore::Read(path);
        if (!copy) {
            RecoveryStore::Discard(path);
            continue;
        }
        MessageRequest question{AppCaption,
                                tr("Veltrano was ended while %1 had unsaved changes. Recover them?")
                                    .arg(QFileInfo(copy->fileName).fileName()),
                                MessageIcon::Question, MessageButtons::YesNoCancel};
        question.yesText = tr("&Recover");
        question.noText = tr("&Discard");
        question.cancelText = tr("&Later");
        const Answer answer = FUserInterface.ShowMessage(this, question);
        if (answer == Answer::Cancel)
            return false;
        if (answer == Answer::Yes) {
            Recover(*copy);
            // Kept as this window's own copy until it is saved.
            WriteRecoveryCopy();
            RecoveryStore::Discard(path);
            return true;
        }
        RecoveryStore::Discard(path);
    }
    return false;
}

void TMainForm::Recover(const RecoveryCopy& copy) {
    TextFormat format;
    format.encoding = TextEncoding(copy.encoding);
    format.encodingName = copy.encodingName.toStdString();
    format.lineBreak = LineBreak(copy.lineBreak);
    format.finalLineBreak = copy.finalLineBreak;
    FDocument->setFileName(copy.fileName);
    if (FDocument->hasSourceFile()) {
        FDocument->addSourceFile(copy.fileName);
        FDocument->setInitialDir(FolderOf(copy.fileName));
    }
    FDocument->setSourceFormat(format);
    FDocument->setEditorText(std::string_view(copy.text.constData(), std::size_t(copy.text.size())));
    Editor->SetMarks(copy.marks);
    for (const QString& mark : copy.markTexts)
        FDocument->addMark(mark.toStdString());
    // Unsaved, as it was when the program ended.
    Editor->setModified(true);
    FRecovered = true;
    WatchDocumentFile(FileWatch::StampOf(copy.fileName));
    ShowCaption();
    updateActionStates();
}

}  // namespace veltrano
