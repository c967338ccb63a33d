// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that hand over to something outside the window: Help, About
// and Uninstall.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <stdexcept>

#include "app/mainform.h"
#include "app/user_interface.h"
#include "support/get_dirs.h"
#include "support/whole_file.h"
#include "support/working_folder.h"

namespace veltrano {
namespace {

struct Uninstaller {
    QString program;
    QStringList arguments;
};

// Beside the program on Windows; elsewhere in the installation's
// lib/veltrano, off the command search path, where a name as plain as
// unins000 harms no one. There it is told that the user has answered its
// question already.
Uninstaller TheUninstaller() {
#ifdef Q_OS_WIN
    return {QDir::toNativeSeparators(QDir(GetProgramDir()).filePath(QStringLiteral("unins000.exe"))), {}};
#else
    return {QDir::cleanPath(GetProgramDir() + QStringLiteral("/../lib/veltrano/unins000")), {QStringLiteral("--yes")}};
#endif
}

}  // namespace

// The help page is bundled with the program and put beside the preview page,
// so the help shown always belongs to the program that shows it.
void TMainForm::ActionHelpShowTopicsExecute() {
    FDocument->requireWorkingFolder();
    const QString helpPath = FWorkingFolder->filePath(QStringLiteral("help.html"));
    FileError error;
    if (!WriteWholeFile(helpPath, ReadWholeFile(QStringLiteral(":/help/index.html")).value(), &error))
        throw std::runtime_error(MessageBoxText(error));
    ShowInBrowser(helpPath);
}

void TMainForm::ActionHelpAboutExecute() {
    const QStringList lines = {
        AppCaption,
        QString(),
        tr("A simple program to convert Pascal code into HTML, formatted in a"),
        tr("way that resembles the way the Delphi\u00AE Editor formats its code."),
        QString(),
        QStringLiteral("Copyright \u00A9 2026 Tamsworth"),
        tr("E-mail: veltrano@tamsworth.invalid"),
        QString(),
        tr("Veltrano is free software: you can redistribute it and/or modify it"),
        tr("under the terms of the GNU General Public License as published by the"),
        tr("Free Software Foundation, either version 3 of the License, or (at your"),
        tr("option) any later version. It comes with ABSOLUTELY NO WARRANTY; see the"),
        tr("GNU General Public License (https://www.gnu.org/licenses/) for details."),
    };
    MessageRequest about;
    about.caption = AppCaption;
    about.text = lines.join(u'\n');
    about.icon = MessageIcon::Information;
    about.buttons = MessageButtons::Ok;
    about.topmost = true;
    FUserInterface.ShowMessage(this, about);
}

// One question, which says what goes and what stays; on Yes unsaved text is
// offered for saving, as at closing, and then none of the closing steps: the
// uninstaller is to find the program gone. It asks only for the
// administrator's password, when it needs one.
void TMainForm::MenuUninstallClick() {
    MessageRequest question{tr("Uninstall Veltrano"),
                            tr("Remove Veltrano from this computer?\n"
                               "\n"
                               "The window closes at once (unsaved changes are offered for saving first), "
                               "and the uninstaller removes "
                               "Veltrano: the window, the command-line converter veltrano-convert, "
                               "their help, manual pages and menu entry. When it needs the "
                               "administrator's rights, the system asks for the password first.\n"
                               "\n"
                               "Your Pascal files, your pages and your settings stay."),
                            MessageIcon::Question, MessageButtons::YesNo, true};
    // Enter pressed by habit must not remove the program.
    question.noIsDefault = true;
    if (FUserInterface.ShowMessage(this, question) != Answer::Yes)
        return;
    if (QuerySaveChanges() == Answer::Cancel)
        return;
    const Uninstaller uninstaller = TheUninstaller();
    FUserInterface.StartDetached(uninstaller.program, uninstaller.arguments);
    FUserInterface.EndProgram();
}

}  // namespace veltrano
