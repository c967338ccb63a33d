// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_arguments.h"

#include <gtest/gtest.h>

#include "../support/qt_print.h"

namespace veltrano {
namespace {

using Request = WindowArguments::Request;

TEST(WindowArgumentsTest, HelpAndVersionAsQtProgramsTakeThemAndAnythingElseAsAFile) {
    const struct {
        QStringList arguments;
        Request request;
        QString file;
    } cases[] = {
        {{"veltrano"}, Request::Window, ""},
        {{"veltrano", "docs/x.pas"}, Request::Window, "docs/x.pas"},
        {{"veltrano", "--help"}, Request::Help, ""},
        {{"veltrano", "-h"}, Request::Help, ""},
        {{"veltrano", "--help-all"}, Request::Help, ""},
        {{"veltrano", "x.pas", "--help"}, Request::Help, ""},
        {{"veltrano", "--version"}, Request::Version, ""},
        {{"veltrano", "-v"}, Request::Version, ""},
        // Unknown to the program: a file's name, as ever.
        {{"veltrano", "--x.pas"}, Request::Window, "--x.pas"},
        {{"veltrano", ""}, Request::Window, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const WindowArguments read = ReadWindowArguments(c.arguments);
        EXPECT_EQ(read.request, c.request);
        if (c.request == Request::Window) {
            EXPECT_EQ(read.text, c.file);
        }
    }
    EXPECT_EQ(ReadWindowArguments({"/usr/bin/veltrano", "--version"}).text,
              QStringLiteral("veltrano " VELTRANO_VERSION "\n"
                             "Copyright (C) 2026 Tamsworth\n"
                             "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                             "This is free software: you are free to change and redistribute it.\n"
                             "There is NO WARRANTY, to the extent permitted by law.\n"));
    const QString help = ReadWindowArguments({"veltrano", "--help"}).text;
    EXPECT_TRUE(help.contains(QStringLiteral("--version"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("[file]"))) << help.toStdString();
    // Not offered: it would print nothing more than --help.
    EXPECT_FALSE(help.contains(QStringLiteral("--help-all"))) << help.toStdString();
}

}  // namespace
}  // namespace veltrano
