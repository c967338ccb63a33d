#include "app/red_runs.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <optional>
#include <vector>

namespace veltrano {
namespace {

struct Place {
    std::size_t line = 0;
    std::size_t column = 0;
};

// Which of the document's formats are the mark's red, by format index: a
// document has a handful of formats and many fragments.
std::vector<bool> MarkFormats(const QTextDocument& document) {
    const QList<QTextFormat> formats = document.allFormats();
    std::vector<bool> marks(std::size_t(formats.size()), false);
    for (qsizetype i = 0; i < formats.size(); ++i) {
        const QTextFormat& format = formats[i];
        marks[std::size_t(i)] = format.hasProperty(QTextFormat::ForegroundBrush) &&
                                format.foreground().color().rgb() == qRgb(255, 0, 0);
    }
    return marks;
}

bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n' || c == QChar::LineSeparator; }

// Needs a table: a character that is not one UTF-16 unit of one line's text.
bool IsSpecial(QChar c) { return c == u'\0' || IsLineBreak(c) || c.isSurrogate(); }

// The places of one block's characters in the converted lines. Nearly every
// block is one line of one-unit characters, where an offset is its column;
// the others get a table of places.
class BlockPlaces {
public:
    BlockPlaces(QStringView text, std::size_t firstLine) : firstLine_(firstLine) {
        length_ = int(text.size());
        end_ = length_;
        nextLine_ = firstLine + 1;
        if (std::none_of(text.cbegin(), text.cend(), IsSpecial))
            return;
        places_.resize(std::size_t(length_) + 1);
        breaks_.assign(std::size_t(length_) + 1, false);
        std::size_t line = firstLine;
        std::size_t column = 0;
        bool breakJoinsSeparator = false;
        for (int i = 0; i < length_; ++i) {
            const QChar c = text[i];
            places_[std::size_t(i)] = {line, column};
            if (c == u'\0') {
                end_ = i;
                endsText_ = true;
                return;
            }
            if (IsLineBreak(c)) {
                breaks_[std::size_t(i)] = true;
                // CR before another break is one break with it, as the lines
                // are split; the block's own separator is such a break too.
                if (c == u'\r' && i + 1 < length_ && (text[i + 1] == u'\n' || text[i + 1] == QChar::LineSeparator)) {
                    ++i;
                    places_[std::size_t(i)] = {line, column};
                    breaks_[std::size_t(i)] = true;
                } else if (c == u'\r' && i + 1 == length_) {
                    breakJoinsSeparator = true;
                }
                ++line;
                column = 0;
                continue;
            }
            if (c.isHighSurrogate() && i + 1 < length_ && text[i + 1].isLowSurrogate()) {
                ++i;
                places_[std::size_t(i)] = {line, column};
            }
            ++column;
        }
        if (breakJoinsSeparator) {
            places_[std::size_t(length_)] = places_[std::size_t(length_) - 1];
            nextLine_ = line;
        } else {
            places_[std::size_t(length_)] = {line, column};
            nextLine_ = line + 1;
        }
        breaks_[std::size_t(length_)] = true;
    }

    // The place of the character at offset; the block's separator stands at
    // offset length().
    Place At(int offset) const {
        return places_.empty() ? Place{firstLine_, std::size_t(offset)} : places_[std::size_t(offset)];
    }
    // Where a run whose last character stands just before offset ends: a run
    // ending on a line break ends at the break, on the line before it.
    Place EndBehind(int offset) const {
        const bool afterBreak = offset > 0 && (places_.empty() ? offset > length_ : breaks_[std::size_t(offset) - 1]);
        return At(afterBreak ? offset - 1 : offset);
    }
    // Whether [from, to) holds a character that is not a line break.
    bool HoldsText(int from, int to) const {
        if (places_.empty())
            return from < to && from < length_;
        for (int i = from; i < to; ++i)
            if (!breaks_[std::size_t(i)])
                return true;
        return false;
    }
    int length() const { return length_; }
    // Where the document's text ends in this block: at a NUL, or at the separator.
    int end() const { return end_; }
    bool endsText() const { return endsText_; }
    std::size_t nextLine() const { return nextLine_; }

private:
    std::size_t firstLine_;
    std::size_t nextLine_;
    int length_ = 0;
    int end_ = 0;
    bool endsText_ = false;
    std::vector<Place> places_; // per offset, the separator's included; empty for a simple block
    std::vector<bool> breaks_;
};

// Gathers red pieces, in document order, into ranges.
class RunCollector {
public:
    void Red(const BlockPlaces& places, int from, int to) {
        if (!start_)
            start_ = places.At(from);
        holdsText_ = holdsText_ || places.HoldsText(from, to);
        end_ = places.EndBehind(to);
    }
    void NotRed() {
        if (start_ && holdsText_)
            ranges_.push_back({start_->line, start_->column, end_.line, end_.column});
        start_.reset();
        holdsText_ = false;
    }
    bool open() const { return start_.has_value(); }
    MarkRanges Take() {
        NotRed();
        return std::move(ranges_);
    }

private:
    MarkRanges ranges_;
    std::optional<Place> start_;
    Place end_;
    bool holdsText_ = false;
};

}  // namespace

MarkRanges RedRuns(const QTextDocument& document) {
    const std::vector<bool> marks = MarkFormats(document);
    if (std::find(marks.begin(), marks.end(), true) == marks.end())
        return {};
    const auto isMark = [&marks](int index) {
        return index >= 0 && std::size_t(index) < marks.size() && marks[std::size_t(index)];
    };
    // One copy of the text instead of one per block; a block's offset in it
    // is the sum of the lengths before it.
    const QString text = document.toRawText();
    RunCollector runs;
    struct Piece {
        int from, to;
        bool red;
    };
    std::vector<Piece> pieces;
    std::optional<BlockPlaces> before; // the block whose separator is still to be read
    std::size_t line = 0;
    qsizetype offset = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1;
        BlockPlaces places(QStringView(text).sliced(offset, std::min<qsizetype>(length, text.size() - offset)), line);
        pieces.clear();
        // A block's fragments follow each other without gaps.
        int from = 0;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd() && from < places.end(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int to = std::min(from + fragment.length(), places.end());
            pieces.push_back({from, to, isMark(fragment.charFormatIndex())});
            from = to;
        }
        // A block's separator carries the format the next block starts with.
        // Reading it costs a search of the document; it only matters inside
        // a run, or when what follows it is red or is a line break again.
        if (before) {
            if ((runs.open() || pieces.empty() || pieces.front().red) && isMark(block.charFormatIndex()))
                runs.Red(*before, before->length(), before->length() + 1);
            else
                runs.NotRed();
        }
        for (const Piece& piece : pieces) {
            if (piece.red)
                runs.Red(places, piece.from, piece.to);
            else
                runs.NotRed();
        }
        if (places.endsText())
            break;
        line = places.nextLine();
        offset += block.length();
        before = std::move(places);
    }
    return runs.Take();
}

}  // namespace veltrano
