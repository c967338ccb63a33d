// SPDX-License-Identifier: GPL-3.0-or-later
// File > Reopen with Encoding: the source's file read again in an encoding
// the user names, for files that are not UTF-8 or Windows-1252; and the
// status bar's field that shows the encoding Save writes.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "app/mainform.h"
#include "app/named_encodings.h"

namespace veltrano {
namespace {

// The lines a notice names; more are counted.
constexpr std::size_t kNamedLines = 5;

QString LinesNamed(const std::vector<std::size_t>& lines) {
    QStringList named;
    for (std::size_t i = 0; i < lines.size() && i < kNamedLines; ++i)
        named << QString::number(lines[i]);
    //: Completed by line numbers; the whole stands for %3 in "...text on %3: they are shown as..."
    const char* const one = QT_TRANSLATE_NOOP("veltrano::TMainForm", "line ");
    //: Completed by line numbers; the whole stands for %3 in "...text on %3: they are shown as..."
    const char* const several = QT_TRANSLATE_NOOP("veltrano::TMainForm", "lines ");
    QString where =
        QCoreApplication::translate("veltrano::TMainForm", lines.size() == 1 ? one : several) + named.join(u", ");
    if (lines.size() > kNamedLines)
        where += QCoreApplication::translate("veltrano::TMainForm", " and %1 more").arg(lines.size() - kNamedLines);
    return where;
}

}  // namespace

void TMainForm::createEncodingMenu() {
    MenuReopenWithEncoding = new QMenu(tr("&Reopen with Encoding"), this);
    MenuReopenWithEncoding->setObjectName(QStringLiteral("MenuReopenWithEncoding"));
    MenuReopenWithEncoding->menuAction()->setStatusTip(tr("Read the file again in the encoding it was written in"));
    for (const EncodingChoice& choice : ReopenEncodings(LocaleEncodingName())) {
        QAction* item = MenuReopenWithEncoding->addAction(choice.label);
        item->setStatusTip(tr("Read the file again as %1 text").arg(choice.label));
        const std::string systemName = choice.systemName;
        connect(item, &QAction::triggered, this,
                [this, systemName] { RunCommand([this, systemName] { ReopenWithEncoding(systemName); }); });
    }
}

void TMainForm::createEncodingStatus() {
    StatusEncoding = new QLabel(StatusBar1);
    StatusEncoding->setObjectName(QStringLiteral("StatusEncoding"));
    StatusEncoding->setToolTip(tr("The encoding the source is saved in"));
    StatusBar1->addPermanentWidget(StatusEncoding);
    ShowDocumentEncoding();
}

void TMainForm::ReopenWithEncoding(const std::string& systemName) {
    const QString fileName = FDocument->fileName();
    // The menu offers only encodings the system knows.
    const SourceEncoding encoding = SourceEncoding::Named(systemName).value();
    if (!ResetDocument())
        return;
    LoadFile(fileName, encoding);
}

void TMainForm::ShowDocumentEncoding() {
    StatusEncoding->setText(FDocument->isConverted() ? QStringLiteral("UTF-8")
                                                     : EncodingLabel(FDocument->sourceFormat()));
}

void TMainForm::ReportInvalidBytes(const QString& fileName, const std::vector<std::size_t>& invalidLines) {
    if (invalidLines.empty())
        return;
    std::vector<std::size_t> numbered;
    for (const std::size_t line : invalidLines)
        numbered.push_back(std::size_t(MarginLine(line)));
    FUserInterface.ShowError(
        this, AppTitle,
        tr("%1 holds bytes that are not %2 text on %3: they are shown as \uFFFD.")
            .arg(QDir::toNativeSeparators(fileName), EncodingLabel(FDocument->sourceFormat()), LinesNamed(numbered)));
}

}  // namespace veltrano
