// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/get_dirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "qt_print.h"

namespace veltrano {
namespace {

TEST(GetDirsTest, FoldersComeInThePlatformsOwnForm) {
    // Both folders are compared with Qt's own answer turned to native separators, so on Windows
    // they hold backslashes and elsewhere the forward slashes stay.
    EXPECT_EQ(GetProgramDir(), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    EXPECT_EQ(GetDesktopDir(),
              QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
}

}  // namespace
}  // namespace veltrano
