// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's user interface: Qt's message boxes, file dialogs, desktop
// services, printer and processes.
#include <QStringList>

#include "app/user_interface.h"

namespace veltrano {

class QtUserInterface : public UserInterface {
public:
    void ShowError(QWidget* owner, const QString& caption, const QString& message) override;
    Answer ShowMessage(QWidget* owner, const MessageRequest& request) override;
    std::optional<FileChoice> ChooseOpenFile(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<FileChoice> ChooseSaveFile(QWidget* owner, const FileDialogRequest& request) override;
    bool OpenUrl(const QUrl& url) override;
    bool HasPrinter() override;
    void Print(QsciScintilla& editor, const QString& jobTitle, const QString& pdfPath) override;
    bool StartDetached(const QString& program, const QStringList& arguments) override;
    void EndProgram() override;
    void EndOnSignal(int signalNumber) override;
};

// Qt's name filters for a "description|patterns|..." filter: each pair becomes
// "description (pattern pattern ...)", a parenthesised list ending the
// description replaced by the real patterns, and "*.*" becomes "*" so that it
// also matches names without an extension.
QStringList NameFiltersOf(const QString& filter);

}  // namespace veltrano
