// The window program: argument 1, when not empty, names a file to open.
#include <QApplication>
#include <QIcon>

#include "app/mainform.h"
#include "app/qt_user_interface.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/mainicon.svg")));
    veltrano::QtUserInterface userInterface;
    veltrano::TMainForm MainForm(userInterface, QApplication::arguments().value(1));
    MainForm.show();
    return app.exec();
}
