// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt_user_interface.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <Qsci/qsciprinter.h>
#include <cstdlib>
#include <stdexcept>

#include "support/termination_signals.h"

namespace veltrano {
namespace {

// Maps each MessageIcon to Qt's icon; a value outside the enum falls through the switch and shows
// no icon.
QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Error:
            return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Runs a modal open or save dialog; filter indices go in and come out 1-based, as in the request.
std::optional<FileChoice> RunFileDialog(QWidget* owner, const FileDialogRequest& request,
                                        QFileDialog::AcceptMode mode) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = NameFiltersOf(request.filter);
    dialog.setNameFilters(filters);
    // QStringList::value returns an empty string for an index of 0 or past the end, so no filter
    // is selected then and Qt keeps its first one.
    dialog.selectNameFilter(filters.value(request.filterIndex - 1));
    dialog.setDefaultSuffix(request.defaultExtension);
    dialog.setDirectory(request.initialDir);
    dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // A selected filter not found in the list gives indexOf -1, which is reported as 0.
    return FileChoice{dialog.selectedFiles().first(), int(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

}  // namespace

// Example: "Pascal (*.pas)|*.pas;*.pp|All (*.*)|*.*" gives "Pascal (*.pas *.pp)" and "All (*)".
// Parts are taken in pairs, so a last description with no patterns after it is dropped.
QStringList NameFiltersOf(const QString& filter) {
    static const QRegularExpression trailingList(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(trailingList);
        // Empty entries, as in "*.pas;;*.pp", are skipped, so no empty pattern reaches the list.
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        }
        filters << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

void QtUserInterface::ShowError(QWidget* owner, const QString& caption, const QString& message) {
    ShowMessage(owner, {caption, message, MessageIcon::Error, MessageButtons::Ok});
}

Answer QtUserInterface::ShowMessage(QWidget* owner, const MessageRequest& request) {
    // The box starts with no buttons; the switch below adds them according to request.buttons.
    QMessageBox box(IconOf(request.icon), request.caption, request.text, QMessageBox::NoButton, owner);
    // Texts hold file names and the user's own words: markup in them is shown
    // as written, never obeyed.
    box.setTextFormat(Qt::PlainText);
    if (request.topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (request.buttons) {
        case MessageButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case MessageButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
            break;
        case MessageButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MessageButtons::YesCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
    }
    // Renames only a button the chosen set holds; an empty text keeps Qt's standard label.
    const auto caption = [&box](QMessageBox::StandardButton button, const QString& text) {
        if (!text.isEmpty() && box.button(button))
            box.button(button)->setText(text);
    };
    caption(QMessageBox::Yes, request.yesText);
    caption(QMessageBox::No, request.noText);
    caption(QMessageBox::Cancel, request.cancelText);
    // Applied after the switch so it overrides the Yes default; with Ok or YesCancel there is no
    // No button and the default stays.
    if (request.noIsDefault && box.button(QMessageBox::No))
        box.setDefaultButton(QMessageBox::No);
    box.exec();
    // Closing the box without a click gives a null clickedButton, whose standardButton is
    // NoButton, so it lands in default and reads as Cancel, as does the Cancel button itself.
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Ok:
            return Answer::Ok;
        default:
            return Answer::Cancel;
    }
}

std::optional<FileChoice> QtUserInterface::ChooseOpenFile(QWidget* owner, const FileDialogRequest& request) {
    return RunFileDialog(owner, request, QFileDialog::AcceptOpen);
}

std::optional<FileChoice> QtUserInterface::ChooseSaveFile(QWidget* owner, const FileDialogRequest& request) {
    return RunFileDialog(owner, request, QFileDialog::AcceptSave);
}

bool QtUserInterface::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool QtUserInterface::HasPrinter() { return !QPrinterInfo::defaultPrinter().isNull(); }

// An empty pdfPath prints to the default printer, else a PDF is written to pdfPath; each failure
// throws std::runtime_error with a translated message.
void QtUserInterface::Print(QsciScintilla& editor, const QString& jobTitle, const QString& pdfPath) {
    QsciPrinter printer(QPrinter::HighResolution);
    if (pdfPath.isEmpty()) {
        if (!HasPrinter())
            throw std::runtime_error(
                QCoreApplication::translate("QtUserInterface", "There is no default printer currently selected")
                    .toStdString());
        // The printer is named explicitly, so no print dialog is shown.
        printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
    }
    printer.setDocName(jobTitle);
    // Long lines go on in the next line rather than off the paper.
    printer.setWrapMode(QsciScintilla::WrapWord);
    // QsciPrinter::printRange returns a negative value when it cannot print; the whole document is
    // printed, as no range is given.
    if (printer.printRange(&editor) < 0)
        throw std::runtime_error(
            QCoreApplication::translate("QtUserInterface", "Cannot print %1").arg(jobTitle).toStdString());
}

// The process is started detached, so it goes on running after this program ends; the result tells
// only whether it started.
bool QtUserInterface::StartDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

// std::_Exit ends the process at once with success: no atexit handlers, static destructors or
// stdio flushing run, so anything that must reach disk has to be written before this call.
void QtUserInterface::EndProgram() { std::_Exit(EXIT_SUCCESS); }

void QtUserInterface::EndOnSignal(int signalNumber) { EndBySignal(signalNumber); }

}  // namespace veltrano
