// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's parts as its tests reach them: by the object names the window
// gives them, as Qt's own tests find widgets. A part that is not there ends
// the test with its name.
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStringList>
#include <QToolBar>
#include <QUrl>
#include <stdexcept>

#include "app/document.h"
#include "app/find_dialog.h"
#include "app/source_editor.h"
#include "app/source_highlighter.h"
#include "support/progress_form.h"

namespace veltrano {

template <typename T>
T* Part(const QObject& window, const char* name) {
    T* part = window.findChild<T*>(QLatin1String(name));
    if (!part)
        throw std::runtime_error(std::string("the window has no ") + name);
    return part;
}

inline QAction* Action(const QObject& window, const char* name) { return Part<QAction>(window, name); }
inline QMenu* Menu(const QObject& window, const char* name) { return Part<QMenu>(window, name); }
inline SourceEditor* EditorOf(const QObject& window) { return Part<SourceEditor>(window, "Editor"); }
inline SourceHighlighter* HighlighterOf(const QObject& window) {
    return EditorOf(window)->findChild<SourceHighlighter*>();
}
inline QToolBar* ToolBarOf(const QObject& window) { return Part<QToolBar>(window, "ToolBar1"); }
inline QStatusBar* StatusBarOf(const QObject& window) { return Part<QStatusBar>(window, "StatusBar1"); }
inline TProgressForm* ProgressFormOf(const QObject& window) { return Part<TProgressForm>(window, "ProgressForm"); }
// Made the first time Find shows it: null before.
inline TFindDialog* FindDialogOf(const QObject& window) {
    return window.findChild<TFindDialog*>(QStringLiteral("FindDialog"));
}
// The document the window shows.
inline Document& DocumentOf(const QObject& window) { return *Part<Document>(window, "Document"); }

// The recent files the File menu lists, the newest first, each as its item's
// status text names it.
inline QStringList RecentFilesListed(const QObject& window) {
    static const QRegularExpression numbered(QStringLiteral("^&\\d "));
    QStringList files;
    for (const QAction* item : Menu(window, "MenuFile")->actions()) {
        if (numbered.match(item->text()).hasMatch())
            files << item->statusTip();
    }
    return files;
}

// The editor shows a page a conversion made: in the page's one colour, with
// Convert to HTML and Mark off.
inline bool ShowsPage(const QObject& window) {
    const SourceEditor* editor = EditorOf(window);
    return editor->palette().color(QPalette::Text) == QColor(0, 0, 0xD7) &&
           !Action(window, "ActionEditConvertToHtml")->isEnabled() && !Action(window, "ActionEditMark")->isEnabled();
}

// Whether the progress window shows its hidden look the next time it comes
// up: the chord has armed it.
inline bool HiddenLookArmed(const QObject& window) {
    TProgressForm* progress = ProgressFormOf(window);
    const bool wasVisible = progress->isVisible();
    progress->show();
    const bool armed = progress->windowTitle() == QStringLiteral("Tamsworth found!");
    if (!wasVisible)
        progress->hide();
    return armed;
}

// Whether the window takes a file dragged onto it; it refuses one while a
// conversion runs.
inline bool TakesDroppedFile(QWidget& window, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    return enter.isAccepted();
}

// The window's client area: what lies below the menu bar.
inline QSize ClientSizeOf(const QMainWindow& window) {
    const QMenuBar* bar = window.menuBar();
    return {window.width(), window.height() - (bar->isNativeMenuBar() ? 0 : bar->heightForWidth(window.width()))};
}

// Where the find dialog comes up when Find shows it.
inline QPoint FindDialogPlace(QObject& window) {
    Action(window, "ActionFind")->trigger();
    return FindDialogOf(window)->position();
}

// Drops the file at path on the window, as from a file manager; the window
// opens it once the drag is over.
inline void DropFile(QWidget& window, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
}

}  // namespace veltrano
