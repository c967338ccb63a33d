// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/snapshot_marks.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "qt_print.h"

namespace {

// Each mark is written as UTF-8 followed by CR LF, an empty mark included; no marks give empty
// text.
TEST(SnapshotMarks, EachMarkIsALineEndedByCrLf) {
    EXPECT_EQ(veltrano::MarksToText({}), "");
    EXPECT_EQ(veltrano::MarksToText({"Foo", ""}), "Foo\r\n\r\n");
    EXPECT_EQ(veltrano::MarksToText({"Bar", "«é»"}), "Bar\r\n\xC2\xAB\xC3\xA9\xC2\xBB\r\n");
}

// CR LF, a lone CR and a lone LF each end a mark, and a last line without a break still counts. A
// final break adds no empty mark. Bytes that are not UTF-8 are read as Windows-1252.
TEST(SnapshotMarks, ReadingSplitsAtEveryLineBreak) {
    struct Case {
        QByteArray text;
        QStringList marks;
    };
    const Case cases[] = {
        {"", {}},       {"Foo\r\n\r\n", {"Foo", ""}},  {"one\r\ntwo\rthree\nfour", {"one", "two", "three", "four"}},
        {"\r\n", {""}}, {"caf\xC3\xA9\r\n", {"café"}}, {"caf\xE9\r\n", {"café"}},  // not UTF-8: Windows-1252
    };
    for (const Case& c : cases)
        EXPECT_EQ(veltrano::MarksFromText(c.text), c.marks) << c.text.toStdString();
}

// A mark that holds a line break cannot come back whole; it splits into one mark per line.
TEST(SnapshotMarks, MarkSpanningTwoLinesComesBackAsTwo) {
    const QStringList marks = {"Foo", "", "begin\r\n  x", "last"};
    EXPECT_EQ(veltrano::MarksFromText(veltrano::MarksToText(marks)), QStringList({"Foo", "", "begin", "  x", "last"}));
}

// A failed load also empties the list it was given, as the "old" entry shows.
TEST(SnapshotMarks, FilesRoundTripAndReportFailures) {
    QTemporaryDir folder;
    const QString path = folder.filePath("marked.tmp");
    ASSERT_TRUE(veltrano::SaveMarksFile({"Foo", "", "é"}, path));
    QStringList marks = {"old"};
    ASSERT_TRUE(veltrano::LoadMarksFile(marks, path));
    EXPECT_EQ(marks, QStringList({"Foo", "", "é"}));

    EXPECT_FALSE(veltrano::LoadMarksFile(marks, folder.filePath("missing.tmp")));
    EXPECT_TRUE(marks.isEmpty());
    EXPECT_FALSE(veltrano::SaveMarksFile({"x"}, folder.filePath("no/such/folder/marked.tmp")));
}

}  // namespace
