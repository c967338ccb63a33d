#include "support/get_dirs.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "qt_print.h"

namespace veltrano {
namespace {

// Writes a path with the platform's separator in place of "/".
QString Native(const char* path) {
    return QDir::toNativeSeparators(QString::fromUtf8(path));
}

TEST(GetDirsTest, AppendAndStripTheSeparatorLookOnlyAtTheLastCharacter) {
    EXPECT_EQ(AppendBackslash(Native("/opt/veltrano")), Native("/opt/veltrano/"));
    EXPECT_EQ(AppendBackslash(Native("/opt/veltrano/")), Native("/opt/veltrano/"));
    EXPECT_EQ(AppendBackslash(Native("/")), Native("/"));

    QString twice = Native("/opt//");
    StripBackslash(twice);
    EXPECT_EQ(twice, Native("/opt/"));
    QString none = Native("/opt");
    StripBackslash(none);
    EXPECT_EQ(none, Native("/opt"));
}

TEST(GetDirsTest, ProgramDirIsTheFolderWithoutItsSeparatorButKeepsTheRoot) {
    EXPECT_EQ(ProgramDirOf(Native("/usr/bin/veltrano")), Native("/usr/bin"));
    EXPECT_EQ(AppendBackslash(ProgramDirOf(Native("/veltrano"))) + QStringLiteral("code.htm"),
              Native("/code.htm"));
    EXPECT_EQ(GetProgramDir(), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

TEST(GetDirsTest, FileNameIsWhatFollowsTheLastSeparator) {
    EXPECT_EQ(ExtractFileName(Native("/home/ann/src/main.pas")), QStringLiteral("main.pas"));
    EXPECT_EQ(ExtractFileName(QStringLiteral("main.pas")), QStringLiteral("main.pas"));
    EXPECT_EQ(ExtractFileName(Native("/home/ann/")), QString());
}

}  // namespace
}  // namespace veltrano
