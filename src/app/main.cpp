// SPDX-License-Identifier: GPL-3.0-or-later
// The window program: --help and --version print and end; otherwise argument
// 1, when not empty, names a file to open.
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QLocale>
#include <cstdio>

#include "app/mainform.h"
#include "app/qt_user_interface.h"
#include "app/translations.h"
#include "app/window_arguments.h"
#include "files/standard_descriptors.h"

int main(int argc, char* argv[]) {
    veltrano::OpenClosedStandardDescriptors();
    veltrano::WindowArguments arguments;
    {
        // Read before the window's application exists: help and the version
        // need no display.
        const QCoreApplication reader(argc, argv);
        arguments = veltrano::ReadWindowArguments(QCoreApplication::arguments());
    }
    if (arguments.request != veltrano::WindowArguments::Request::Window) {
        std::fputs(arguments.text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    // The window speaks the user's language when it has it, else English.
    const veltrano::Translations translations(QLocale().uiLanguages());
    // The desktop entry's name: the desktop matches the window to its entry
    // (icon, startup notification) by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("invalid.tamsworth.veltrano"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/mainicon.svg")));
    veltrano::QtUserInterface userInterface;
    veltrano::TMainForm MainForm(userInterface, arguments.text);
    MainForm.show();
    return app.exec();
}
