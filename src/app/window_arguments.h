// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window program's command line, read as Qt programs read theirs: --help
// (-h, -?, and --help-all taken as --help) and --version (-v) print and end the program; otherwise the first
// argument, whatever it says, names the file to open.
#include <QString>
#include <QStringList>

namespace veltrano {

struct WindowArguments {
    enum class Request { Window, Help, Version };
    Request request = Request::Window;
    // Request::Window: the file to open, empty for none. Otherwise the text
    // to print.
    QString text;
};

// arguments as QCoreApplication::arguments() gives them, the program first.
WindowArguments ReadWindowArguments(const QStringList& arguments);

}  // namespace veltrano
