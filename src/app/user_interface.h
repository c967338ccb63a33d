// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the main window asks of the user or hands to the desktop:
// message boxes, file dialogs, the browser, the printer and other programs.
// The program uses the Qt implementation; tests use a scripted one, so they
// drive the real window without anything blocking.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QsciScintilla;
class QWidget;

namespace veltrano {

// The button a message box was answered with. The values are the desktop's
// classic dialog results, which the save question's answer codes are.
enum class Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

enum class MessageIcon { Information, Warning, Question, Error };
enum class MessageButtons { Ok, YesNo, YesNoCancel, YesCancel };

struct MessageRequest {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::Information;
    // The first button is the default one; Escape and the close box answer
    // Cancel, or No when there is no Cancel.
    MessageButtons buttons = MessageButtons::Ok;
    bool topmost = false;
    // Captions in place of the standard ones of Yes, No and Cancel, where
    // the answers are actions ("Recover", "Discard"); empty: the standard.
    QString yesText = {};
    QString noText = {};
    QString cancelText = {};
    // No is the default button: for a question whose Yes cannot be undone.
    bool noIsDefault = false;
};

struct FileDialogRequest {
    // Pairs of description and patterns, all separated by "|":
    // "Text file (*.txt)|*.txt|Any file (*.*)|*.*"; patterns within a pair
    // are separated by ";".
    QString filter;
    int filterIndex = 1;       // 1-based, as the pairs stand in filter
    QString defaultExtension;  // without the dot; added to a name typed without one
    QString initialDir;
    QString proposedName;
};

struct FileChoice {
    QString path;
    int filterIndex = 1;  // the pair the user had chosen, 1-based
};

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // The standard error box: the message, the error icon and OK.
    virtual void ShowError(QWidget* owner, const QString& caption, const QString& message) = 0;
    // A modal message box; answers the button pressed.
    virtual Answer ShowMessage(QWidget* owner, const MessageRequest& request) = 0;
    // The Open dialog; it does not insist that the file exists. Empty when cancelled.
    virtual std::optional<FileChoice> ChooseOpenFile(QWidget* owner, const FileDialogRequest& request) = 0;
    // The Save dialog; it asks before overwriting a file. Empty when cancelled.
    virtual std::optional<FileChoice> ChooseSaveFile(QWidget* owner, const FileDialogRequest& request) = 0;
    // Opens a page or file with the user's default program for it; false
    // when no program could be started.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // Whether a default printer is set up.
    virtual bool HasPrinter() = 0;
    // Prints the editor's text as it shows it, without a dialog: on the
    // default printer, or into the PDF file pdfPath when that is not empty.
    virtual void Print(QsciScintilla& editor, const QString& jobTitle, const QString& pdfPath) = 0;
    // Starts program with arguments on its own; false when it could not be
    // started.
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
    // Ends the program at once: no window closes, nothing is stored, no
    // working file is removed.
    virtual void EndProgram() = 0;
    // Ends the program at once as the termination signal would have ended it
    // without a handler of the program's own.
    virtual void EndOnSignal(int signalNumber) = 0;
};

}  // namespace veltrano
