// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM, SIGHUP, SIGINT and the other signals that end a program from
// outside (SIGQUIT, SIGUSR1, SIGALRM...) as a Qt signal on the event loop. The handler
// only writes the signal's number into a socket pair; a notifier reads it on
// the event loop, where the work is done (Qt's pattern for Unix signals).
// While nothing is connected, a signal ends the program as it would have
// without a handler.
#include <QObject>

class QSocketNotifier;

namespace veltrano {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // The program's one object, made and its handlers installed on first
    // use; it lives as long as the application object.
    static TerminationSignals* instance();

signals:
    void received(int signalNumber);

private:
    explicit TerminationSignals(QObject* parent);
    void readSignal();

    QSocketNotifier* FNotifier = nullptr;
};

// Ends the process as the signal would have without a handler.
[[noreturn]] void EndBySignal(int signalNumber);

}  // namespace veltrano
