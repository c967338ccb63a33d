// SPDX-License-Identifier: GPL-3.0-or-later
// The window's whole-file writer on a real folder: the system's reason on
// failure, and a replaced file that keeps its mode and hard links.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/whole_file.h"

namespace veltrano {
namespace {

// The file gets mode 0600 and a second hard link before it is rewritten. Both names must then read
// the new contents, and the mode must stay the same.
TEST(WholeFile, ReplacesKeepingModeAndLinksOrGivesTheReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("page.htm"));
    const QString other = dir.filePath(QStringLiteral("link.htm"));
    ASSERT_TRUE(WriteWholeFile(page, "old"));
    ASSERT_EQ(chmod(QFile::encodeName(page).constData(), 0600), 0);
    ASSERT_EQ(link(QFile::encodeName(page).constData(), QFile::encodeName(other).constData()), 0);

    // Filled in by a failing write with the path and the system's reason.
    FileError error;
    EXPECT_TRUE(WriteWholeFile(page, "new", &error));
    EXPECT_EQ(ReadWholeFile(page).value_or(""), "new");
    EXPECT_EQ(ReadWholeFile(other).value_or(""), "new");
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(page).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    const QString missing = dir.filePath(QStringLiteral("missing/page.htm"));
    EXPECT_FALSE(WriteWholeFile(missing, "x", &error));
    // The message box puts the reason on its own line after a full stop, while the one-line form
    // joins them with a colon.
    EXPECT_EQ(MessageBoxText(error), "Cannot create file " + missing.toStdString() + ".\nNo such file or directory");
    EXPECT_EQ(MessageLine(error), "Cannot create file " + missing.toStdString() + ": No such file or directory");
    // A directory as the target fails with the system's reason for it.
    EXPECT_FALSE(WriteWholeFile(dir.path(), "x", &error));
    EXPECT_EQ(error.reason, "Is a directory");
    // Hidden files are counted too, so a leftover dot-named temporary file would make three.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
}

}  // namespace
}  // namespace veltrano
