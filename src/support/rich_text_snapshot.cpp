#include "support/rich_text_snapshot.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/document_text.h"
#include "support/editor_paragraphs.h"
#include "support/whole_file.h"

namespace veltrano {
namespace {

constexpr char16_t kLineSeparator = 0x2028;  // a line break inside a paragraph

// Colour-table entries of the document's colours in order of first use;
// entry 0 stays the "auto" colour of text that has none of its own.
class ColourTable {
public:
    int indexOf(const QTextCharFormat& format) {
        if (format.foreground().style() == Qt::NoBrush)
            return 0;
        const QRgb rgb = format.foreground().color().rgb();
        auto found = FIndexes.constFind(rgb);
        if (found != FIndexes.constEnd())
            return *found;
        FColours.append(rgb);
        return *FIndexes.insert(rgb, int(FColours.size()));
    }

    QByteArray toRtf() const {
        QByteArray table = "{\\colortbl;";
        for (QRgb rgb : FColours)
            table += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" +
                     QByteArray::number(qGreen(rgb)) + "\\blue" +
                     QByteArray::number(qBlue(rgb)) + ';';
        return table + "}";
    }

private:
    QList<QRgb> FColours;
    QHash<QRgb, int> FIndexes;
};

void AppendEscaped(QByteArray& out, const QString& text) {
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == kLineSeparator) {
            out += "\\line ";
        } else if (c >= 0x20 && c < 0x80) {
            out += char(c);
        } else {
            // \u takes a signed 16-bit number; '?' is what readers without
            // Unicode show instead.
            out += "\\u" + QByteArray::number(qint16(c)) + '?';
        }
    }
}

// Reads the RTF this file writes, and tolerates the usual extras of other
// writers: font tables, style sheets, pictures, ignorable destinations.
class RtfReader {
public:
    explicit RtfReader(QByteArrayView rtf) : FIn(rtf) {}

    void read() {
        while (FPos < FIn.size()) {
            const char c = FIn[FPos++];
            if (c == '{') {
                FStack.push_back(FState);
                FSkipCount = 0;
            } else if (c == '}') {
                if (FStack.empty())
                    return;
                closeGroup();
            } else if (c == '\\') {
                readControl();
            } else if (c != '\r' && c != '\n') {
                text(decodeByte(c));
            }
        }
    }

    void loadInto(QTextDocument& document) const {
        // One edit block, so that an editor lays the text out once, knowing
        // the lines of every paragraph.
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        document.setPlainText(FText);
        for (std::size_t i = 0; i < FRuns.size(); ++i) {
            const std::optional<QRgb> colour = colourAt(FRuns[i].colourIndex);
            if (!colour)
                continue;
            const qsizetype end = i + 1 < FRuns.size() ? FRuns[i + 1].start : FText.size();
            cursor.setPosition(int(FRuns[i].start));
            cursor.setPosition(int(end), QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setForeground(QColor(*colour));
            cursor.mergeCharFormat(format);
        }
        CountParagraphLines(document);
        cursor.endEditBlock();
    }

private:
    enum class Destination { Text, ColourTable, Skipped };

    struct GroupState {
        Destination destination = Destination::Text;
        int colourIndex = 0;
        int unicodeSkip = 1;  // \ucN: characters that stand in for each \uN
    };

    struct Run {
        qsizetype start;
        int colourIndex;
    };

    void closeGroup() {
        FState = FStack.back();
        FStack.pop_back();
        FSkipCount = 0;
    }

    void readControl() {
        if (FPos >= FIn.size())
            return;
        const char c = FIn[FPos];
        if (!IsLetter(c)) {
            ++FPos;
            readSymbol(c);
            return;
        }
        const qsizetype wordStart = FPos;
        while (FPos < FIn.size() && IsLetter(FIn[FPos]))
            ++FPos;
        const QByteArrayView word = FIn.sliced(wordStart, FPos - wordStart);
        std::optional<int> parameter;
        const qsizetype numberStart = FPos;
        if (FPos < FIn.size() && FIn[FPos] == '-')
            ++FPos;
        while (FPos < FIn.size() && FIn[FPos] >= '0' && FIn[FPos] <= '9')
            ++FPos;
        if (FPos > numberStart)
            parameter = FIn.sliced(numberStart, FPos - numberStart).toInt();
        if (FPos < FIn.size() && FIn[FPos] == ' ')
            ++FPos;
        controlWord(word, parameter);
    }

    void readSymbol(char c) {
        if (c == '\\' || c == '{' || c == '}') {
            text(QChar(c));
        } else if (c == '\'') {
            const QByteArrayView hex = FIn.sliced(FPos, qMin<qsizetype>(2, FIn.size() - FPos));
            FPos += hex.size();
            bool ok = false;
            const int byte = hex.toInt(&ok, 16);
            if (ok)
                text(decodeByte(char(byte)));
        } else if (c == '*') {
            FState.destination = Destination::Skipped;
        }
    }

    void controlWord(QByteArrayView word, std::optional<int> parameter) {
        if (word == "u" && parameter) {
            FSkipCount = 0;
            text(QChar(char16_t(*parameter)));
            FSkipCount = FState.unicodeSkip;
            return;
        }
        FSkipCount = 0;
        if (word == "uc" && parameter) {
            FState.unicodeSkip = *parameter;
        } else if (FState.destination == Destination::ColourTable) {
            colourComponent(word, parameter.value_or(0));
        } else if (word == "par") {
            text(QChar('\n'));
        } else if (word == "line") {
            text(QChar(kLineSeparator));
        } else if (word == "tab") {
            text(QChar('\t'));
        } else if (word == "cf") {
            FState.colourIndex = parameter.value_or(0);
        } else if (word == "colortbl") {
            FState.destination = Destination::ColourTable;
            FColours.clear();
            FEntry = {};
        } else if (word == "fonttbl" || word == "stylesheet" || word == "info" ||
                   word == "pict") {
            FState.destination = Destination::Skipped;
        }
    }

    void colourComponent(QByteArrayView word, int value) {
        if (word == "red")
            FEntry.red = value;
        else if (word == "green")
            FEntry.green = value;
        else if (word == "blue")
            FEntry.blue = value;
        else
            return;
        FEntry.given = true;
    }

    // A character of the current destination.
    void text(QChar ch) {
        if (FSkipCount > 0) {
            --FSkipCount;
            return;
        }
        switch (FState.destination) {
        case Destination::Skipped:
            return;
        case Destination::ColourTable:
            if (ch == ';') {
                FColours.push_back(FEntry.given ? std::optional(qRgb(FEntry.red, FEntry.green, FEntry.blue))
                                                : std::nullopt);
                FEntry = {};
            }
            return;
        case Destination::Text:
            if (FRuns.empty() || FRuns.back().colourIndex != FState.colourIndex)
                FRuns.push_back({FText.size(), FState.colourIndex});
            FText += ch;
        }
    }

    std::optional<QRgb> colourAt(int index) const {
        if (index <= 0 || index >= int(FColours.size()))
            return std::nullopt;
        return FColours[std::size_t(index)];
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // Bytes outside ASCII are Windows-1252, the code page \ansi stands for.
    static QChar decodeByte(char byte) {
        if (static_cast<unsigned char>(byte) < 0x80)
            return QChar(byte);
        return QString::fromStdString(DecodeText(std::string(1, byte))).at(0);
    }

    struct ColourEntry {
        int red = 0, green = 0, blue = 0;
        bool given = false;
    };

    QByteArrayView FIn;
    qsizetype FPos = 0;
    GroupState FState;
    std::vector<GroupState> FStack;
    int FSkipCount = 0;
    std::vector<std::optional<QRgb>> FColours;
    ColourEntry FEntry;
    QString FText;
    std::vector<Run> FRuns;
};

void LoadPlainText(QTextDocument& document, QByteArrayView bytes) {
    QString text = QString::fromStdString(DecodeText(std::string_view(bytes.data(), bytes.size())));
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    document.setPlainText(text);
}

}  // namespace

QByteArray DocumentToRichText(const QTextDocument& document) {
    ColourTable colours;
    QByteArray body;
    // With room for the head, which is short but for a colour table of
    // many colours, and the end.
    body.reserve(document.characterCount() + document.blockCount() * 6 + 4096);
    int colour = 0;
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!first)
            body += "\\par\r\n";
        first = false;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int index = colours.indexOf(fragment.charFormat());
            if (index != colour) {
                body += "\\cf" + QByteArray::number(index) + ' ';
                colour = index;
            }
            AppendEscaped(body, fragment.text());
        }
    }
    // The colour table is known only now and goes before the body, which
    // moves up in the room left for it: no copy of a document's size.
    body.prepend("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n" +
                 colours.toRtf() + "\r\n");
    body += "}\r\n";
    return body;
}

void LoadRichText(QTextDocument& document, QByteArrayView bytes) {
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    if (bytes.startsWith("{\\rtf")) {
        RtfReader reader(bytes);
        reader.read();
        reader.loadInto(document);
    } else {
        LoadPlainText(document, bytes);
    }
    document.setUndoRedoEnabled(undo);
}

bool SaveRichTextFile(const QTextDocument& document, const QString& path, FileError* error) {
    return WriteWholeFile(path, DocumentToRichText(document), error);
}

bool LoadRichTextFile(QTextDocument& document, const QString& path) {
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return false;
    LoadRichText(document, *bytes);
    return true;
}

}  // namespace veltrano
