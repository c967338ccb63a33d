#pragma once
// A user interface for tests: records everything the window asks and answers
// from queues that the test fills beforehand. A question with no answer queued
// fails the test and answers Cancel, so nothing ever blocks.
#include <QStringList>
#include <QTextDocument>
#include <QUrl>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

#include "app/user_interface.h"

namespace veltrano {

class ScriptedUserInterface : public UserInterface {
public:
    struct ErrorBox {
        QString caption;
        QString message;
    };
    struct FileDialog {
        bool save;
        FileDialogRequest request;
    };
    struct Printout {
        QString jobTitle;
        QString text;
        QString html; // the text with its formats
    };

    void ShowError(QWidget*, const QString& caption, const QString& message) override {
        errors.push_back({caption, message});
    }
    Answer ShowMessage(QWidget*, const MessageRequest& request) override {
        messages.push_back(request);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
            return Answer::Cancel;
        }
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<FileChoice> ChooseOpenFile(QWidget*, const FileDialogRequest& request) override {
        return ChooseFile(false, request);
    }
    std::optional<FileChoice> ChooseSaveFile(QWidget*, const FileDialogRequest& request) override {
        return ChooseFile(true, request);
    }
    bool OpenUrl(const QUrl& url) override {
        openedUrls.push_back(url);
        return browserStarts;
    }
    void Print(QTextDocument& document, const QString& jobTitle) override {
        printouts.push_back({jobTitle, document.toPlainText(), document.toHtml()});
    }
    bool StartDetached(const QString& program, const QStringList& arguments) override {
        startedPrograms.push_back(QStringList{program} + arguments);
        return true;
    }
    void EndProgram() override { ++programEnds; }
    void EndOnSignal(int signalNumber) override { signalEnds.push_back(signalNumber); }

    // Whether a browser can be started.
    bool browserStarts = true;
    // Answers to give, in order.
    std::deque<Answer> answers;
    std::deque<std::optional<FileChoice>> fileChoices;

    // What was asked.
    std::vector<ErrorBox> errors;
    std::vector<MessageRequest> messages;
    std::vector<FileDialog> fileDialogs;
    std::vector<QUrl> openedUrls;
    std::vector<Printout> printouts;
    std::vector<QStringList> startedPrograms; // each the program and its arguments
    int programEnds = 0;
    std::vector<int> signalEnds;

private:
    std::optional<FileChoice> ChooseFile(bool save, const FileDialogRequest& request) {
        fileDialogs.push_back({save, request});
        if (fileChoices.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return std::nullopt;
        }
        auto choice = fileChoices.front();
        fileChoices.pop_front();
        return choice;
    }
};

}  // namespace veltrano

