// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small stay-on-top window a long conversion shows while it works through
// the document: a two-line progress text, a bar, an icon and an Abort button.
// It holds AbortRequested, the flag through which the user stops the run.
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace veltrano {

class TProgressForm : public QWidget {
    Q_OBJECT

public:
    explicit TProgressForm(QWidget* parent = nullptr);

    // Asked at every show: when it answers true the window shows the hidden
    // message (its caption and the second icon) instead of the normal look.
    void setHiddenArmedQuery(std::function<bool()> isHiddenArmed);

    // Puts one step of a run on show: the label's text ("\r\n" breaks its
    // lines) and the bar's position, of a bar as long as the run's lines. Only what changes is repainted, at once,
    // so a run can call this for every line.
    void setProgress(int position, const QString& text);

    // True when the window was hidden or its Abort pressed since it was last
    // shown; the conversion run polls it while the window is visible.
    bool AbortRequested() const { return FAbortRequested; }

    QProgressBar* ProgressBar1;
    QLabel* Label1;
    QFrame* Bevel1;
    QLabel* Image1;
    QPushButton* ButtonAbort;

public slots:
    void ButtonAbortClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void SetNormalLook();
    void setLook(const QString& caption, const QString& iconPath);
    void emptyBar();

    std::function<bool()> FIsHiddenArmed;
    QString FProgressText;
    bool FAbortRequested = false;
};

}  // namespace veltrano
