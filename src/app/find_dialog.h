// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A modeless find dialog like the desktop's classic one: the text to find, the
// options Match case and Match whole word only, the direction, and the buttons
// Find Next and Cancel. It only collects what to find; the search itself is
// the main window's.
#include <QDialog>
#include <QFlags>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace veltrano {

class TFindDialog : public QDialog {
    Q_OBJECT

public:
    enum TFindOption {
        frDown = 0x1,
        frWholeWord = 0x2,
        frMatchCase = 0x4,
    };
    Q_DECLARE_FLAGS(TFindOptions, TFindOption)
    Q_FLAG(TFindOptions)

    Q_PROPERTY(QPoint position READ position WRITE setPosition)
    Q_PROPERTY(TFindOptions options READ options WRITE setOptions)
    Q_PROPERTY(QString findText READ findText WRITE setFindText)

    explicit TFindDialog(QWidget* parent = nullptr);

    // Top-left corner of the dialog's frame, in screen coordinates.
    QPoint position() const;
    void setPosition(QPoint topLeft);

    TFindOptions options() const;
    void setOptions(TFindOptions options);

    QString findText() const;
    void setFindText(const QString& text);

    // Shows the dialog without blocking, or brings it to the front.
    void execute();
    // Asks the dialog to close; it closes, and OnClose follows, once the
    // event loop gets to the request.
    void closeDialog();

signals:
    // Find Next was pressed (Enter too, it being the default button).
    void OnFind(const QString& text, TFindOptions options);
    // The dialog went away: Cancel, Escape, its close box or closeDialog().
    void OnClose();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void createControls();

    QLineEdit* FindEdit;
    QCheckBox* WholeWordCheck;
    QCheckBox* MatchCaseCheck;
    QRadioButton* UpRadio;
    QRadioButton* DownRadio;
    QPushButton* FindNextButton;
    QPushButton* CancelButton;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TFindDialog::TFindOptions)

}  // namespace veltrano
