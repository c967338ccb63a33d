// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key presses delivered the way the application delivers them: to the widget,
// then up to its parents while none accepts them.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

inline void PressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

inline void TypeText(QWidget* widget, const QString& text) {
    for (QChar ch : text)
        PressKey(widget, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
}
