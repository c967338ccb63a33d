// SPDX-License-Identifier: GPL-3.0-or-later
// The document's file as other programs change it: a bar above the editor
// tells of a change or a removal, with Reload and Keep Mine, and a save onto
// a file that changed since it was loaded or saved asks first.
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/file_watch.h"
#include "app/mainform.h"
#include "app/source_editor.h"

namespace veltrano {

void TMainForm::createFileWatch() {
    FWatch = new FileWatch(this);
    FileChangedBar = new QFrame;
    FileChangedBar->setObjectName(QStringLiteral("FileChangedBar"));
    FileChangedBar->setFrameShape(QFrame::StyledPanel);
    FileChangedBar->setAutoFillBackground(true);
    FileChangedBar->setBackgroundRole(QPalette::ToolTipBase);
    FileChangedBar->setForegroundRole(QPalette::ToolTipText);
    FileChangedText = new QLabel(FileChangedBar);
    FileChangedText->setObjectName(QStringLiteral("FileChangedText"));
    FileChangedText->setWordWrap(true);
    auto* reload = new QPushButton(tr("&Reload"), FileChangedBar);
    reload->setObjectName(QStringLiteral("FileChangedReload"));
    reload->setToolTip(tr("Show the file as it is now on disk"));
    auto* keepMine = new QPushButton(tr("&Keep Mine"), FileChangedBar);
    keepMine->setObjectName(QStringLiteral("FileChangedKeepMine"));
    keepMine->setToolTip(tr("Keep the text shown; Save writes it over the file"));
    auto* row = new QHBoxLayout(FileChangedBar);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(FileChangedText, 1);
    row->addWidget(reload);
    row->addWidget(keepMine);
    FileChangedBar->hide();
    // The bar goes above the editor, in the window's middle.
    auto* middle = new QWidget(this);
    auto* column = new QVBoxLayout(middle);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(FileChangedBar);
    column->addWidget(takeCentralWidget());
    setCentralWidget(middle);
    connect(FWatch, &FileWatch::changed, this, &TMainForm::ShowFileChanged);
    connect(reload, &QPushButton::clicked, this, [this] { RunCommand([this] { ReloadChangedFile(); }); });
    connect(keepMine, &QPushButton::clicked, this, [this] { RunCommand([this] { KeepMine(); }); });
}

void TMainForm::WatchDocumentFile(const std::optional<FileWatch::Stamp>& stamp) {
    FileChangedBar->hide();
    if (!FDocument->hasSourceFile()) {
        FWatch->stop();
        return;
    }
    FWatch->watch(FDocument->fileName(), stamp);
    // A change the watch was not there to hear of.
    if (FWatch->changedOnDisk())
        ShowFileChanged(!FileWatch::StampOf(FWatch->path()));
}

void TMainForm::ShowFileChanged(bool removed) {
    const QString name = QFileInfo(FWatch->path()).fileName();
    FileChangedText->setText(removed ? tr("%1 was removed by another program.").arg(name)
                                     : tr("%1 was changed by another program.").arg(name));
    // A file that is gone has nothing to reload.
    FileChangedBar->findChild<QPushButton*>(QStringLiteral("FileChangedReload"))->setVisible(!removed);
    FileChangedBar->show();
}

void TMainForm::ReloadChangedFile() {
    const QString fileName = FDocument->fileName();
    if (Editor->isModified() && !Editor->IsEmpty()) {
        MessageRequest question{
            AppCaption,
            tr("Reload %1 as it is now on disk? Your changes to it are lost.").arg(QFileInfo(fileName).fileName()),
            MessageIcon::Warning, MessageButtons::YesNo};
        question.noIsDefault = true;
        if (FUserInterface.ShowMessage(this, question) != Answer::Yes)
            return;
    }
    // Read again as it was read: in the encoding the user named for it.
    std::optional<SourceEncoding> encoding;
    if (!FDocument->isConverted() && FDocument->sourceFormat().encoding == TextEncoding::Named)
        encoding = SourceEncoding::Named(FDocument->sourceFormat().encodingName);
    // Asked above: the reset asks nothing more.
    Editor->setModified(false);
    if (!ResetDocument())
        return;
    LoadFile(fileName, encoding);
}

void TMainForm::KeepMine() {
    // The file as it is now is known: Save writes over it without asking,
    // and the text shown is unsaved against it.
    WatchDocumentFile(FileWatch::StampOf(FWatch->path()));
    Editor->setModified(true);
}

bool TMainForm::MayWriteOver(const QString& path) {
    if (FWatch->path().isEmpty() || !FWatch->changedOnDisk() ||
        QFileInfo(path).absoluteFilePath() != QFileInfo(FWatch->path()).absoluteFilePath())
        return true;
    const MessageRequest question{
        AppCaption,
        tr("%1 was changed by another program since it was opened. Overwrite it?").arg(QFileInfo(path).fileName()),
        MessageIcon::Warning, MessageButtons::YesNo};
    return FUserInterface.ShowMessage(this, question) == Answer::Yes;
}

}  // namespace veltrano
