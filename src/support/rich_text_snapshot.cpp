// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/rich_text_snapshot.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/document_text.h"
#include "support/whole_file.h"

namespace veltrano {
namespace {

// Only runs in exactly this colour come back as marks; it is the colour TextToRichText writes as
// table entry 1.
const QRgb kMarkRed = qRgb(255, 0, 0);

void AppendEscaped(QByteArray& out, QStringView text) {
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\tab ";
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

    // A '{' saves the group's state and a '}' restores it; a '}' with nothing saved, after the
    // outermost group, ends the reading. Bare CR and LF in the RTF are layout only and are
    // dropped.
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

    // Joins the runs into UTF-8 and turns red runs into byte ranges of it; two red runs in a row,
    // under different colour indexes, become one mark.
    MarkedText take() const {
        MarkedText result;
        result.text.reserve(std::size_t(FText.size()));
        for (std::size_t i = 0; i < FRuns.size(); ++i) {
            const qsizetype end = i + 1 < FRuns.size() ? FRuns[i + 1].start : FText.size();
            const std::size_t start = result.text.size();
            result.text += QStringView(FText).sliced(FRuns[i].start, end - FRuns[i].start).toUtf8().toStdString();
            if (colourAt(FRuns[i].colourIndex) != kMarkRed)
                continue;
            if (!result.marks.empty() && result.marks.back().end == start)
                result.marks.back().end = result.text.size();
            else
                result.marks.push_back({start, result.text.size()});
        }
        return result;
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

    // Reads a symbol, or a control word of letters with an optional signed decimal parameter, and
    // eats one space that delimits it: "\cf1 x" gives word cf, parameter 1, and leaves x as text.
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
            // \'hh takes up to two hex digits; digits that do not parse yield no character.
            const QByteArrayView hex = FIn.sliced(FPos, qMin<qsizetype>(2, FIn.size() - FPos));
            FPos += hex.size();
            bool ok = false;
            const int byte = hex.toInt(&ok, 16);
            if (ok)
                text(decodeByte(char(byte)));
        } else if (c == '*') {
            // \* makes the group ignorable: all of it up to its closing brace is dropped.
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
        // Any other control word ends a pending fallback skip.
        FSkipCount = 0;
        if (word == "uc" && parameter) {
            FState.unicodeSkip = *parameter;
        } else if (FState.destination == Destination::ColourTable) {
            colourComponent(word, parameter.value_or(0));
        } else if (word == "par") {
            text(QChar('\n'));
        } else if (word == "line") {
            text(QChar('\n'));
        } else if (word == "tab") {
            text(QChar('\t'));
        } else if (word == "cf") {
            FState.colourIndex = parameter.value_or(0);
        } else if (word == "colortbl") {
            // A new table replaces any earlier one.
            FState.destination = Destination::ColourTable;
            FColours.clear();
            FEntry = {};
        } else if (word == "fonttbl" || word == "stylesheet" || word == "info" || word == "pict") {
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
        // A \'hh, an escaped symbol or a plain byte each use up one skipped character.
        if (FSkipCount > 0) {
            --FSkipCount;
            return;
        }
        switch (FState.destination) {
            case Destination::Skipped:
                return;
            case Destination::ColourTable:
                // Each ';' closes an entry; an entry with no component, such as the leading one
                // before the first ';', stays nullopt, the default colour.
                if (ch == ';') {
                    FColours.push_back(FEntry.given ? std::optional(qRgb(FEntry.red, FEntry.green, FEntry.blue))
                                                    : std::nullopt);
                    FEntry = {};
                }
                return;
            case Destination::Text:
                // A new run starts whenever the colour index differs from the last run's.
                if (FRuns.empty() || FRuns.back().colourIndex != FState.colourIndex)
                    FRuns.push_back({FText.size(), FState.colourIndex});
                FText += ch;
        }
    }

    std::optional<QRgb> colourAt(int index) const {
        // Index 0 names the default colour, and an index past the table has none; neither can
        // match red.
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

// Text that is not RTF is decoded, with CR LF and lone CR both turned into LF, and carries no
// marks; e.g. "a\r\nb\rc" gives "a\nb\nc".
MarkedText PlainText(QByteArrayView bytes) {
    QString text = QString::fromStdString(DecodeText(std::string_view(bytes.data(), bytes.size())));
    // CR LF goes first, or its CR would become a second LF.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return {text.toStdString(), {}};
}

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// text is UTF-8, and marks are byte ranges of it in order. E.g. "ab\ncd" with mark [1,4) gives the
// body a\cf1 b\par, then c\cf0 d: the colour is written only where it changes, and each line break
// becomes \par.
QByteArray TextToRichText(std::string_view text, const TextRuns& marks) {
    QByteArray body;
    // With room for the head and the end, and for the line breaks' \par.
    body.reserve(qsizetype(text.size() + text.size() / 8 + 4096));
    bool red = false;      // the colour written last
    bool usedRed = false;  // the colour table holds red
    std::size_t nextMark = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsBreak(text[at])) {
            // CR LF is one break; a lone CR or LF is another.
            at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
            body += "\\par\r\n";
            continue;
        }
        // A piece of one line in one colour; the colour changes only in
        // front of text.
        while (nextMark < marks.size() && marks[nextMark].end <= at)
            ++nextMark;
        const bool marked = nextMark < marks.size() && marks[nextMark].start <= at;
        std::size_t end = at;
        // The piece stops where the colour next changes: at the mark's end inside a mark, else at
        // its start, or at the text's end after the last mark.
        const std::size_t colourEnd = nextMark == marks.size() ? text.size()
                                      : marked                 ? marks[nextMark].end
                                                               : marks[nextMark].start;
        while (end < colourEnd && end < text.size() && !IsBreak(text[end]))
            ++end;
        if (marked != red) {
            body += marked ? "\\cf1 " : "\\cf0 ";
            red = marked;
            usedRed = usedRed || marked;
        }
        AppendEscaped(body, QString::fromUtf8(text.data() + at, qsizetype(end - at)));
        at = end;
    }
    // The colour table is known only now and goes before the body, which
    // moves up in the room left for it: no copy of a document's size.
    body.prepend(QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n") +
                 (usedRed ? "{\\colortbl;\\red255\\green0\\blue0;}" : "{\\colortbl;}") + "\r\n");
    body += "}\r\n";
    return body;
}

MarkedText RichTextToText(QByteArrayView bytes) {
    // Anything not starting with the RTF header is read as plain text.
    if (!bytes.startsWith("{\\rtf"))
        return PlainText(bytes);
    RtfReader reader(bytes);
    reader.read();
    return reader.take();
}

bool SaveRichTextFile(std::string_view text, const TextRuns& marks, const QString& path, FileError* error) {
    return WriteWholeFile(path, TextToRichText(text, marks), error);
}

std::optional<MarkedText> LoadRichTextFile(const QString& path) {
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    // nullopt comes only when the file cannot be read; bytes that are not RTF come back as plain
    // text without marks.
    if (!bytes)
        return std::nullopt;
    return RichTextToText(*bytes);
}

}  // namespace veltrano
