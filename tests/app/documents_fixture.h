#pragma once
// Documents on disk for the window's tests, and the state a finished
// conversion leaves the window in.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/source_editor.h"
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

    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
    }

    QTemporaryDir folder;
};

// The window as a finished conversion leaves it: converted before the page
// arrives in the editor, Mark and Convert disabled, the text modified.
inline void MakeConverted(TMainForm& form, const QString& page = QStringLiteral("<HTML>\n<PRE>x</PRE>\n</HTML>")) {
    form.FConverted = true;
    form.ActionEditMark->setEnabled(false);
    form.ActionEditConvertToHtml->setEnabled(false);
    form.Editor->setPlainText(page);
    form.Editor->document()->setModified(true);
}

// A file dialog's answer: the file chosen under the filter at filterIndex.
inline std::optional<FileChoice> Chosen(const QString& path, int filterIndex = 1) {
    return FileChoice{path, filterIndex};
}

}  // namespace veltrano
