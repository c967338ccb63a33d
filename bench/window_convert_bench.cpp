// Speed of a conversion in the real window (offscreen): a 100,000-line
// document from the command to "Done.", then the editor's move to the end of
// the page. Prints the times and whether each target is met; the exit status
// is 1 when one is missed.
#include <QApplication>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QTextCursor>
#include <cstdio>

#include "../tests/support/settings_sandbox.h"
#include "app/source_editor.h"
#include "app/mainform.h"
#include "app/qt_user_interface.h"
#include "corpus.h"

namespace {

constexpr std::size_t kLines = 100000;
constexpr double kConvertTarget = 3.0; // seconds
// A move the user notices as a stall.
constexpr double kScrollTarget = 0.1; // seconds

double Seconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e9; }

bool Verdict(bool met, const char* what, double seconds, double target) {
    std::printf("%-7s %s: %.3f s (under %.1f s)\n", met ? "MET" : "MISSED", what, seconds, target);
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window reads the settings at start-up; they are not the user's.
    SettingsSandbox settings;
    veltrano::QtUserInterface userInterface;
    veltrano::TMainForm form(userInterface, QString());
    form.show();

    using namespace veltrano::bench;
    const std::string source = LinesFile(RealLines(ReadExamples(VELTRANO_EXAMPLES)), kLines, false);
    form.Editor->setPlainText(QString::fromStdString(source));
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    form.ActionEditConvertToHtml->trigger();
    const double convert = Seconds(timer);
    if (!form.documentState().FConverted || form.StatusBar1->currentMessage() != QLatin1String("Done.")) {
        std::printf("the conversion did not finish\n");
        return 1;
    }

    timer.restart();
    form.Editor->moveCursor(QTextCursor::End);
    form.Editor->ensureCursorVisible();
    form.Editor->viewport()->repaint();
    QApplication::processEvents();
    const double scroll = Seconds(timer);

    std::printf("%zu lines, %zu bytes of source\n", kLines, source.size());
    bool met = Verdict(convert < kConvertTarget, "Convert to HTML, command to \"Done.\"", convert, kConvertTarget);
    met = Verdict(scroll < kScrollTarget, "the editor moved to the end of the page", scroll, kScrollTarget) && met;
    return met ? 0 : 1;
}
