// Web view, help, about, uninstall and the window zoom events.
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
#include "support/progress_form.h"
#include "support/whole_file.h"
#include "support/win_zoom.h"

namespace veltrano {
namespace {

#ifdef Q_OS_WIN
const QLatin1String kUninstaller("unins000.exe");
#else
const QLatin1String kUninstaller("unins000");
#endif

QUrl LocalFileUrl(const QString& path) {
    return QUrl::fromLocalFile(QDir::fromNativeSeparators(path));
}

}  // namespace

void TMainForm::ActionViewAsWebPageExecute() {
    // The window repaints before anything comes up in front of it.
    QCoreApplication::processEvents();
    if (FConverted) {
        FUserInterface.OpenUrl(LocalFileUrl(FCodeHtmPath));
        return;
    }
    MessageRequest question;
    question.caption = QStringLiteral("Viewing as webpage not possible");
    question.text = QStringLiteral("The text has not been converted to HTML.\n"
                                   "Do you want to convert the text right now?");
    question.icon = MessageIcon::Information;
    question.buttons = MessageButtons::YesNo;
    question.topmost = true;
    if (FUserInterface.ShowMessage(this, question) != AnswerYes)
        return;
    // As if the user chose both commands: a disabled one does nothing. After
    // an aborted conversion the second one asks again.
    if (ActionEditConvertToHtml->isEnabled())
        ActionEditConvertToHtmlExecute();
    if (ActionViewAsWebPage->isEnabled())
        ActionViewAsWebPageExecute();
}

// The help page is bundled with the program and put beside the preview page,
// so the help shown always belongs to the program that shows it.
void TMainForm::ActionHelpShowTopicsExecute() {
    const QString helpPath = QFileInfo(FCodeHtmPath).dir().filePath(QStringLiteral("help.html"));
    if (!WriteWholeFile(helpPath, ReadWholeFile(QStringLiteral(":/help/index.html")).value()))
        throw std::runtime_error("Cannot create file " + QDir::toNativeSeparators(helpPath).toStdString());
    FUserInterface.OpenUrl(LocalFileUrl(helpPath));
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
    FUserInterface.StartDetached(AppendBackslash(GetProgramDir()) + kUninstaller);
    FUserInterface.EndProgram();
}

void TMainForm::CreateWinZoom() {
    try {
        auto* WinZoom1 = new TWinZoom(this);
        connect(WinZoom1, &TWinZoom::OnMinimize, this, &TMainForm::WinZoom1Minimize);
        connect(WinZoom1, &TWinZoom::OnRestoreUp, this, &TMainForm::WinZoom1RestoreUp);
    } catch (const WinZoomDuplicateError& error) {
        FUserInterface.ShowError(nullptr, QStringLiteral("Error"), QString::fromStdString(error.what()));
    }
}

void TMainForm::WinZoom1Minimize() {
    ProgressForm->hide();
}

// A run too short to have shown the progress window shows it now all the same.
void TMainForm::WinZoom1RestoreUp() {
    if (FConverting)
        ProgressForm->show();
}

}  // namespace veltrano
