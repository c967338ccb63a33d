// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Documents on disk for the window's tests, and windows brought into a state
// the way a user brings them there: a file loaded, a conversion run.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/source_editor.h"
#include "convert/document_text.h"
#include "editor_fixture.h"
#include "main_form_fixture.h"

namespace veltrano {

class DocumentsTest : public MainFormTest {
protected:
    // The path of name in the test's own folder.
    QString PathOf(const QString& name) const { return QDir::toNativeSeparators(folder.filePath(name)); }

    // Creates name in the test's folder with bytes; answers its path.
    QString WriteFile(const QString& name, const QByteArray& bytes) const {
        const QString path = PathOf(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return path;
    }

    // count lines "  WriteLn(i);", each ended by CR LF.
    static QByteArray WriteLnLines(int count) {
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes += "  WriteLn(" + QByteArray::number(i) + ");\r\n";
        return bytes;
    }

    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
    }

    // A window holding text as if typed in: not converted, its commands enabled.
    std::unique_ptr<TMainForm> StartWith(const QString& text) {
        auto form = Start();
        SetEditorText(*form, text);
        return form;
    }

    static void Convert(TMainForm& form) { Action(form, "ActionEditConvertToHtml")->trigger(); }

    // A window that has loaded name, written with source, and converted it:
    // the editor holds the page, modified, as a finished conversion leaves it.
    std::unique_ptr<TMainForm> StartConverted(const QString& name = QStringLiteral("main.pas"),
                                              const QByteArray& source = "unit Main;\r\nend.\r\n") {
        auto form = Start();
        Open(*form, WriteFile(name, source));
        Convert(*form);
        EXPECT_TRUE(ShowsPage(*form));
        return form;
    }

    // Selects from anchor to position as the user does: a click at anchor,
    // then a drag to position.
    static void Select(TMainForm& form, int anchor, int position) {
        SelectRange(form, std::size_t(anchor), std::size_t(position));
    }

    // Selects the first occurrence of text in the editor, as a user drags over it.
    static void SelectText(TMainForm& form, const QString& text) {
        const qsizetype start = EditorText(form).toUtf8().indexOf(text.toUtf8());
        ASSERT_GE(start, 0) << text.toStdString();
        SelectRange(form, std::size_t(start), std::size_t(start + text.toUtf8().size()));
    }

    // Marks the first occurrence of text with the Mark command.
    static void MarkText(TMainForm& form, const QString& text) {
        SelectText(form, text);
        Action(form, "ActionEditMark")->trigger();
    }

    // The editor's text, and the user's typing: the one place these tests
    // reach into the editor for them.
    static bool IsModified(const TMainForm& form) { return EditorOf(form)->isModified(); }
    // Types text at the end of the editor's text, as the user does.
    static void TypeAtEnd(TMainForm& form, const QString& text) {
        MoveCaretToEnd(form);
        TypeText(form, text);
    }

    // What Save writes of the editor's text: every line followed by CR LF.
    static QByteArray EditorFileText(const TMainForm& form) {
        return QByteArray::fromStdString(JoinLines(SplitLines(EditorText(form).toStdString())));
    }

    QTemporaryDir folder;
};

// A file dialog's answer: the file chosen under the filter at filterIndex.
inline std::optional<FileChoice> Chosen(const QString& path, int filterIndex = 1) {
    return FileChoice{path, filterIndex};
}

}  // namespace veltrano
