#include "support/rich_text_snapshot.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QPlainTextDocumentLayout>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "qt_print.h"

namespace {

const QColor kRed(0xFF, 0, 0);
const QColor kWindowText(0x10, 0x20, 0x30);

// The document as runs of equal colour, "text|colour" with "-" for text
// without a colour of its own, one string per paragraph.
QStringList ColouredRuns(const QTextDocument& document) {
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString runs;
        QString last;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString colour = format.foreground().style() == Qt::NoBrush
                                       ? "-"
                                       : format.foreground().color().name();
            if (colour != last && !runs.isEmpty())
                runs += "|" + last + "][";
            runs += it.fragment().text();
            last = colour;
        }
        paragraphs << (runs.isEmpty() ? QString() : "[" + runs + "|" + last + "]");
    }
    return paragraphs;
}

// Colours the characters from start to end as marking and unmarking do.
void Colour(QTextDocument& document, int start, int end, const QColor& colour) {
    QTextCursor cursor(&document);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(colour);
    cursor.mergeCharFormat(format);
}

QTextDocument* EditorDocument(QObject* parent) {
    auto* document = new QTextDocument(parent);
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    return document;
}

void ExpectSameAfterRoundTrip(const QTextDocument& original) {
    QTextDocument copy;
    copy.setPlainText("old content that must go");
    veltrano::LoadRichText(copy, veltrano::DocumentToRichText(original));
    EXPECT_EQ(copy.toRawText(), original.toRawText());
    EXPECT_EQ(ColouredRuns(copy), ColouredRuns(original));
}

TEST(RichTextSnapshot, TextAndColoursComeBack) {
    const QString texts[] = {
        "",
        "x",
        "unit Unit1;\n\ninterface\n",
        "braces {like} this and back\\slashes\\ and \\par that is no command",
        "accents: é ü ß « marked » ® € 漢字 and \U0001F600 outside the BMP",
        "tab\there, a soft\u2028break, a no-break\u00A0space",
        "  leading blanks\n\ttab first\n   ",
        "controls \x01\x1F kept",
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QObject owner;
        QTextDocument* document = EditorDocument(&owner);
        document->setPlainText(text);
        ExpectSameAfterRoundTrip(*document);
        if (text.size() > 4) {
            Colour(*document, 1, 3, kRed);
            Colour(*document, int(text.size()) - 2, int(text.size()), kWindowText);
            ExpectSameAfterRoundTrip(*document);
        }
    }
}

TEST(RichTextSnapshot, MarkedPassagesAcrossLinesStayRed) {
    QTextDocument document;
    document.setPlainText("begin\n  Writeln('Hi');\nend.");
    Colour(document, 2, 15, kRed);          // from "gin" into the second line
    Colour(document, 15, 17, kWindowText);  // an unmarked piece right after
    Colour(document, 23, 26, kRed);         // "end"
    ExpectSameAfterRoundTrip(document);

    QTextDocument copy;
    veltrano::LoadRichText(copy, veltrano::DocumentToRichText(document));
    EXPECT_EQ(ColouredRuns(copy),
              QStringList({"[be|-][gin|#ff0000]", "[  Writeln|#ff0000][(\'|#102030][Hi\');|-]",
                           "[end|#ff0000][.|-]"}));
}

TEST(RichTextSnapshot, WritesPlainRtf) {
    QTextDocument document;
    document.setPlainText("a{b}\\c é\nline two");
    Colour(document, 0, 1, kRed);
    const QByteArray rtf = veltrano::DocumentToRichText(document);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(rtf.contains("{\\colortbl;\\red255\\green0\\blue0;}"));
    EXPECT_TRUE(rtf.contains("\\cf1 a\\cf0 \\{b\\}\\\\c \\u233?\\par\r\nline two}"));
    for (char byte : rtf)
        EXPECT_LT(static_cast<unsigned char>(byte), 0x80);
}

TEST(RichTextSnapshot, LoadingClearsTheUndoHistory) {
    QTextDocument document;
    document.setPlainText("before");
    QTextCursor(&document).insertText("typed ");
    ASSERT_TRUE(document.isUndoAvailable());
    QTextDocument source;
    source.setPlainText("snapshot");
    Colour(source, 0, 4, kRed);
    veltrano::LoadRichText(document, veltrano::DocumentToRichText(source));
    EXPECT_FALSE(document.isUndoAvailable());
    EXPECT_TRUE(document.isUndoRedoEnabled());
    EXPECT_EQ(document.toPlainText(), "snapshot");
}

TEST(RichTextSnapshot, OtherWritersRtfIsRead) {
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
        "{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}"
        "{\\*\\generator Some Writer 1.0;}{\\info{\\title skipped}}"
        "\\viewkind4\\uc1\\pard\\f0\\fs20 plain \\cf1 blue\\cf0  caf\\'e9 \\'80 "
        "{\\cf2 red} \\uc2\\u8364\\'80\\'80 euro\\par\r\n"
        "{\\pict\\wmetafile8 0102}after picture\\par\r\n}";
    QTextDocument document;
    veltrano::LoadRichText(document, rtf);
    EXPECT_EQ(document.toPlainText(), "plain blue café € red € euro\nafter picture\n");
    EXPECT_EQ(ColouredRuns(document).first(),
              "[plain |-][blue|#0000ff][ café € |-][red|#ff0000][ € euro|-]");
}

TEST(RichTextSnapshot, TextThatIsNotRtfLoadsAsPlainText) {
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"", ""},
        {"one\r\ntwo\rthree\nfour\r\n", "one\ntwo\nthree\nfour\n"},
        {"caf\xC3\xA9 {\\rtf1 later}", "café {\\rtf1 later}"},
        {"caf\xE9 \x80", "café €"},  // not UTF-8: Windows-1252
    };
    for (const Case& c : cases) {
        QTextDocument document;
        Colour(document, 0, 0, kRed);
        veltrano::LoadRichText(document, c.bytes);
        EXPECT_EQ(document.toPlainText(), c.text);
        for (const QString& runs : ColouredRuns(document))
            EXPECT_TRUE(runs.isEmpty() || runs.endsWith("|-]")) << runs.toStdString();
    }
}

TEST(RichTextSnapshot, FilesRoundTripAndReportFailures) {
    QTemporaryDir folder;
    const QString path = folder.filePath("lines.tmp");
    QTextDocument document;
    document.setPlainText("program P;\nbegin end.");
    Colour(document, 8, 9, kRed);
    ASSERT_TRUE(veltrano::SaveRichTextFile(document, path));
    QTextDocument copy;
    ASSERT_TRUE(veltrano::LoadRichTextFile(copy, path));
    EXPECT_EQ(ColouredRuns(copy), ColouredRuns(document));

    copy.setPlainText("kept");
    EXPECT_FALSE(veltrano::LoadRichTextFile(copy, folder.filePath("missing.tmp")));
    EXPECT_EQ(copy.toPlainText(), "kept");
    EXPECT_FALSE(veltrano::SaveRichTextFile(document, folder.filePath("no/such/folder/lines.tmp")));
}

TEST(RichTextSnapshot, LargeDocumentRoundTrip) {
    QString text;
    for (int i = 0; i < 100000; ++i)
        text += QString("  Line%1 := 'value'; { comment }\n").arg(i);
    QObject owner;
    QTextDocument* document = EditorDocument(&owner);
    document->setPlainText(text);
    for (int line = 0; line < 100000; line += 97) {
        const int start = document->findBlockByNumber(line).position();
        Colour(*document, start + 2, start + 8, kRed);
    }
    QTextDocument* copy = EditorDocument(&owner);
    veltrano::LoadRichText(*copy, veltrano::DocumentToRichText(*document));
    EXPECT_EQ(copy->blockCount(), document->blockCount());
    EXPECT_EQ(copy->toRawText(), document->toRawText());
    EXPECT_EQ(ColouredRuns(*copy), ColouredRuns(*document));
}

}  // namespace
