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

#ifdef Q_OS_WIN
const QLatin1String kUninstaller("unins000.exe");
#else
const QLatin1String kUninstaller("unins000");
#endif

}  // namespace

// The help page is bundled with the program and put beside the preview page,
// so the help shown always belongs to the program that shows it.
void TMainForm::ActionHelpShowTopicsExecute() {
    RequireWorkingFolder();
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
        QStringLiteral("A simple program to convert Pascal code into HTML, formatted in a"),
        QStringLiteral("way that resembles the way the Delphi\u00AE Editor formats its code."),
        QString(),
        QStringLiteral("Copyright \u00A9 2026 Tamsworth"),
        QStringLiteral("E-mail: veltrano@tamsworth.invalid"),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
    };
    MessageRequest about;
    about.caption = AppCaption;
    about.text = lines.join(u'\n');
    about.icon = MessageIcon::Information;
    about.buttons = MessageButtons::Ok;
    about.topmost = true;
    FUserInterface.ShowMessage(this, about);
}

// No question and none of the closing steps: the uninstaller is to find the
// program gone, whatever it held.
void TMainForm::MenuUninstallClick() {
    FUserInterface.StartDetached(QDir::toNativeSeparators(QDir(GetProgramDir()).filePath(kUninstaller)));
    FUserInterface.EndProgram();
}

}  // namespace veltrano
