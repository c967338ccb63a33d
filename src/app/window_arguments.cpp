// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_arguments.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include "convert/version.h"

namespace veltrano {

WindowArguments ReadWindowArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows Pascal source as an HTML page, coloured as a Pascal editor colours it."));
    // Qt's own help option also offers --help-all, for Qt's options, which
    // this parser does not print: --help-all is taken as --help and not offered.
    const QCommandLineOption help({QStringLiteral("?"), QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    QCommandLineOption helpAll(QStringLiteral("help-all"));
    helpAll.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(help);
    parser.addOption(helpAll);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The file to open."), QStringLiteral("[file]"));
    // Anything it does not know (a file named like an option, say) is a file
    // name, as it always was.
    parser.parse(arguments);
    if (parser.isSet(help) || parser.isSet(helpAll))
        return {WindowArguments::Request::Help, parser.helpText()};
    if (parser.isSet(version)) {
        const QString program = QFileInfo(arguments.value(0, QStringLiteral("veltrano"))).fileName();
        return {WindowArguments::Request::Version,
                QStringLiteral("%1 %2\n"
                               "Copyright (C) 2026 Tamsworth\n"
                               "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                               "This is free software: you are free to change and redistribute it.\n"
                               "There is NO WARRANTY, to the extent permitted by law.\n")
                    .arg(program, QLatin1String(kVersion.data(), qsizetype(kVersion.size())))};
    }
    return {WindowArguments::Request::Window, arguments.value(1)};
}

}  // namespace veltrano
