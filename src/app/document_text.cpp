// SPDX-License-Identifier: GPL-3.0-or-later
// The document's text: between the editor, the files it is read from and
// the files its lines are written to.
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/document.h"
#include "app/named_encodings.h"
#include "app/source_editor.h"
#include "convert/document_text.h"
#include "app/wait_cursor.h"
#include "files/file_error.h"
#include "support/whole_file.h"

namespace veltrano {
namespace {

// How many bytes of a file's start tell whether it is UTF-16 without a
// byte-order mark: its first lines.
constexpr qsizetype kUtf16Survey = 512;

// The byte order of text whose first lines hold a NUL in every other byte
// (ASCII written as UTF-16 without a byte-order mark): "UTF-16LE" when the
// NULs are the second bytes of their pairs, "UTF-16BE" when they are the
// first; none for any other text.
const char* Utf16WithoutMark(QByteArrayView start) {
    const qsizetype pairs = std::min(start.size(), kUtf16Survey) / 2;
    if (pairs < 2)
        return nullptr;
    qsizetype firstZero = 0, secondZero = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        firstZero += start[2 * i] == 0 ? 1 : 0;
        secondZero += start[2 * i + 1] == 0 ? 1 : 0;
    }
    // Most pairs ASCII, and no pair NUL in its other byte (a zero code unit
    // ends the text; a few non-ASCII characters may come early).
    if (firstZero == 0 && secondZero * 4 >= pairs * 3)
        return "UTF-16LE";
    if (secondZero == 0 && firstZero * 4 >= pairs * 3)
        return "UTF-16BE";
    return nullptr;
}

// The bytes of a file; with toTextEnd, up to where its text ends, that end
// kept: its first NUL, or in a file that is UTF-16 (its byte-order mark, or
// found as Utf16WithoutMark finds it, told in utf16Found) its first zero code
// unit. What follows is never shown, so it is not read: a large file that
// holds a NUL early costs no more than its text.
std::optional<QByteArray> ReadText(QFile& file, bool toTextEnd, const char** utf16Found) {
    constexpr qsizetype kBlock = 1 << 20;
    QByteArray bytes;
    bool utf16 = false;
    qsizetype firstUnit = 2;
    for (;;) {
        const qsizetype before = bytes.size();
        if (bytes.capacity() < before + kBlock)
            bytes.reserve(std::max(before + kBlock, 2 * bytes.capacity()));
        bytes.resize(before + kBlock);
        const qint64 got = file.read(bytes.data() + before, kBlock);
        if (got < 0)
            return std::nullopt;
        bytes.resize(before + qsizetype(got));
        if (before == 0) {
            utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
            if (!utf16 && toTextEnd && (*utf16Found = Utf16WithoutMark(bytes)) != nullptr) {
                utf16 = true;
                firstUnit = 0;
            }
        }
        qsizetype end = -1;
        if (toTextEnd && !utf16) {
            end = bytes.indexOf('\0', before);
        } else if (toTextEnd) {
            for (qsizetype i = std::max<qsizetype>(firstUnit, before & ~qsizetype(1)); end < 0 && i + 1 < bytes.size();
                 i += 2) {
                if (bytes[i] == 0 && bytes[i + 1] == 0)
                    end = i + 1;
            }
        }
        if (end >= 0) {
            bytes.truncate(end + 1);
            return bytes;
        }
        if (got == 0)
            return bytes;
    }
}

// The text bytes of a regular file, or all of them (a text in an encoding
// the user names may hold NUL bytes before the character that ends it).
// Anything else is refused at once: a FIFO would keep the window waiting for
// a writer, a device like /dev/zero would never end. The file is opened
// without waiting, and its type checked before anything is read.
std::optional<QByteArray> ReadRegularFile(const QString& path, bool toTextEnd, const char** utf16Found) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    QFile file;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return ReadText(file, toTextEnd, utf16Found);
#else
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ReadText(file, toTextEnd, utf16Found);
#endif
}

}  // namespace

QByteArray Document::editorText() const {
    const std::string_view text = FEditor.TextView();
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::vector<std::string> Document::editorLines() const { return SplitLines(FEditor.TextView()); }

void Document::setEditorText(std::string_view utf8, const std::function<void()>& emptied) {
    // A large text takes a while: a page after a conversion, too.
    const WaitCursor busy(IsLargeText(utf8.size()));
    FEditor.SetUtf8Text(utf8, emptied);
}

void Document::writeLines(const QString& path) const {
    const std::string text = LineList(FEditor.TextView()).TextWithCrLf();
    FileError error;
    if (!WriteWholeFile(path, QByteArray::fromRawData(text.data(), qsizetype(text.size())), &error))
        throw std::runtime_error(MessageBoxText(error));
}

Document::ReadFile Document::readLinesFrom(const QString& path, const std::optional<SourceEncoding>& encoding) {
    try {
        const char* utf16Found = nullptr;
        const std::optional<QByteArray> bytes = ReadRegularFile(path, !encoding, &utf16Found);
        if (!bytes)
            throw std::runtime_error(tr("Cannot open file %1")
                                         .arg(QString::fromStdString(EscapedForMessage(path.toStdString())))
                                         .toStdString());
        const std::string_view read(bytes->constData(), std::size_t(bytes->size()));
        NamedText decoded;
        if (encoding) {
            decoded = DecodeNamed(read, *encoding);
        } else if (utf16Found) {
            // As Reopen with Encoding reads it when the user names it.
            decoded = DecodeNamed(read, SourceEncoding::Named(utf16Found).value());
        } else {
            DecodedText detected = DecodeTextAndFormat(read);
            decoded.text = std::move(detected.text);
            decoded.format = detected.format;
        }
        ReadFile file{LineList(decoded.text), LineOfFirstNul(decoded.text), std::move(decoded.invalidLines)};
        // Nothing of the document changes before the whole text is read.
        setSourceFormat(decoded.format);
        return file;
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(tr("Not enough memory to open %1")
                                     .arg(QString::fromStdString(EscapedForMessage(path.toStdString())))
                                     .toStdString());
    }
}

}  // namespace veltrano
