// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/progress_form.h"

#include "convert/version.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace veltrano {
namespace {

const char* const kMainIcon = ":/icons/mainicon.svg";
const char* const kBonusIcon = ":/icons/bonusicon.svg";

}  // namespace

TProgressForm::TProgressForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName("ProgressForm");
    // Closing it hides it; it never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(335, 127);
    createControls();
    SetNormalLook();
    if (const QScreen* desktop = QGuiApplication::primaryScreen())
        move(desktop->availableGeometry().center() - rect().center());
}

void TProgressForm::createControls() {
    Label1 = new QLabel("Label1", this);
    // The text names the document's file: shown as written, whatever it holds.
    Label1->setTextFormat(Qt::PlainText);
    Label1->move(64, 26);
    Label1->adjustSize();

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(16, 16, 35, 35);

    Image1 = new QLabel(this);
    Image1->setGeometry(17, 17, 33, 33);
    Image1->setAlignment(Qt::AlignCenter);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(16, 68, 304, 14);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);

    ButtonAbort = new QPushButton(tr("&Abort"), this);
    ButtonAbort->setGeometry(245, 93, 75, 25);
    connect(ButtonAbort, &QPushButton::clicked, this, &TProgressForm::ButtonAbortClick);
}

void TProgressForm::setHiddenArmedQuery(std::function<bool()> isHiddenArmed) {
    FIsHiddenArmed = std::move(isHiddenArmed);
}

void TProgressForm::setProgress(int position, const QString& text) {
    if (text != FProgressText) {
        FProgressText = text;
        QString shown = text;
        shown.replace("\r\n", "\n");
        Label1->setText(shown);
        Label1->adjustSize();
        Label1->repaint();
    }
    // The bar repaints itself at once, and only when the drawn bar changes.
    ProgressBar1->setValue(position);
}

void TProgressForm::SetNormalLook() {
    setLook(QString::fromLatin1(kProgramNameAndVersion.data(), qsizetype(kProgramNameAndVersion.size())), kMainIcon);
}

void TProgressForm::setLook(const QString& caption, const QString& iconPath) {
    setWindowTitle(caption);
    const int size = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
    Image1->setPixmap(QIcon(iconPath).pixmap(size, size));
}

// A range of 0 to 0 would show Qt's busy animation; the bar is to be empty.
void TProgressForm::emptyBar() {
    ProgressBar1->setValue(0);
    ProgressBar1->setRange(0, 1);
}

void TProgressForm::ButtonAbortClick() {
    FAbortRequested = true;
    emptyBar();
    QCoreApplication::processEvents();
}

// Only the program's own show and hide count: a window manager hiding the
// window (another desktop, say) must not abort the run.
void TProgressForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (FIsHiddenArmed && FIsHiddenArmed())
        setLook(tr("Tamsworth found!"), kBonusIcon);
    FAbortRequested = false;
}

void TProgressForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    FAbortRequested = true;
    emptyBar();
    SetNormalLook();
    QCoreApplication::processEvents();
}

void TProgressForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        ButtonAbortClick();
    else
        QWidget::keyPressEvent(event);
}

}  // namespace veltrano
