// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A user interface for tests: records everything the window asks and answers
// from queues that the test fills beforehand. A question with no answer queued
// fails the test and answers Cancel, so nothing ever blocks.
#include <QColor>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

#include "app/source_highlighter.h"
#include "app/user_interface.h"
#include "editor_fixture.h"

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
        QString pdfPath;
        QString text;
        std::vector<std::string> looks;  // as Looks() tells them
        QColor background;               // the text's, as printed
        QColor textColour;               // of plain text, as printed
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
    bool HasPrinter() override { return hasPrinter; }
    void Print(QsciScintilla& editor, const QString& jobTitle, const QString& pdfPath) override {
        auto& source = static_cast<SourceEditor&>(editor);
        const std::string_view text = source.TextView();
        // Scintilla keeps colours as 0xBBGGRR.
        const auto colour = [&](unsigned int message) {
            const auto bgr = QRgb(editor.SendScintilla(message, 0UL));
            return QColor(qBlue(bgr), qGreen(bgr), qRed(bgr));
        };
        printouts.push_back({jobTitle, pdfPath, QString::fromUtf8(text.data(), qsizetype(text.size())),
                             Looks(source, *source.findChild<SourceHighlighter*>()),
                             colour(QsciScintillaBase::SCI_STYLEGETBACK), colour(QsciScintillaBase::SCI_STYLEGETFORE)});
    }
    bool StartDetached(const QString& program, const QStringList& arguments) override {
        startedPrograms.push_back(QStringList{program} + arguments);
        return true;
    }
    void EndProgram() override { ++programEnds; }
    void EndOnSignal(int signalNumber) override { signalEnds.push_back(signalNumber); }

    // Whether a browser can be started.
    bool browserStarts = true;
    bool hasPrinter = true;
    // Answers to give, in order.
    std::deque<Answer> answers;
    std::deque<std::optional<FileChoice>> fileChoices;

    // What was asked.
    std::vector<ErrorBox> errors;
    std::vector<MessageRequest> messages;
    std::vector<FileDialog> fileDialogs;
    std::vector<QUrl> openedUrls;
    std::vector<Printout> printouts;
    std::vector<QStringList> startedPrograms;  // each the program and its arguments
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
