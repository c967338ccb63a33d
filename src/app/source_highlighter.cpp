#include "app/source_highlighter.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace veltrano {
namespace {

using namespace std::chrono_literals;

// An edit's own run, and each slice after it: far below what a user feels as
// a stall, and time for thousands of lines.
constexpr auto kEditBudget = 10ms;
constexpr auto kSliceBudget = 20ms;
// A block's user state while it waits to be coloured (the state blocks are
// made with); otherwise it is the index of the state at the block's end.
constexpr int kWaiting = -1;

const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);

// Relative luminance and contrast ratio as the accessibility guidelines
// define them.
double Luminance(const QColor& colour) {
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n' || c == QChar::LineSeparator; }

}  // namespace

SourceHighlighter::SourceHighlighter(QPlainTextEdit* editor)
    : QObject(editor), editor_(editor), document_(editor->document()) {
    stateId(StyleState{}); // index 0: where the first line starts
    sliceTimer_.setSingleShot(true);
    sliceTimer_.setInterval(0);
    connect(&sliceTimer_, &QTimer::timeout, this, [this] { work(Clock::now() + kSliceBudget); });
    connect(document_, &QTextDocument::contentsChange, this, &SourceHighlighter::contentsChanged);
    connect(document_, &QObject::destroyed, this, [this] {
        sliceTimer_.stop();
        waitingFrom_ = -1;
        document_ = nullptr;
    });
    editor->installEventFilter(this);
    rebuildFormats();
    markAllWaiting();
}

QColor SourceHighlighter::CommentColour(const QColor& base) {
    const double wanted = std::min(Contrast(kNavy, Qt::white), 4.5);
    if (Contrast(kNavy, base) >= wanted)
        return kNavy;
    QColor best = kNavy;
    for (double lightness = kNavy.lightnessF(); lightness <= 1.0; lightness += 0.01) {
        const QColor lighter = QColor::fromHslF(kNavy.hslHueF(), kNavy.hslSaturationF(), float(lightness));
        if (Contrast(lighter, base) > Contrast(best, base))
            best = lighter;
        if (Contrast(lighter, base) >= wanted)
            return lighter;
    }
    return best;
}

void SourceHighlighter::setEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (!document_)
        return;
    if (enabled) {
        markAllWaiting();
    } else {
        sliceTimer_.stop();
        waitingFrom_ = -1;
        clearAll();
    }
}

void SourceHighlighter::setPaused(bool paused) {
    paused_ = paused;
    if (paused)
        sliceTimer_.stop();
    else if (isBusy())
        scheduleSlice();
}

void SourceHighlighter::scheduleSlice() {
    if (!paused_)
        sliceTimer_.start();
}

void SourceHighlighter::finish() {
    if (!isBusy())
        return;
    sliceTimer_.stop();
    work(Clock::time_point::max());
}

bool SourceHighlighter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::PaletteChange) {
        const QColor before = commentColour_;
        rebuildFormats();
        if (commentColour_ != before && enabled_ && document_)
            markAllWaiting();
    }
    return QObject::eventFilter(watched, event);
}

void SourceHighlighter::contentsChanged(int position, int charsRemoved, int charsAdded) {
    Q_UNUSED(charsRemoved);
    if (!enabled_ || !document_)
        return;
    const QTextBlock first = document_->findBlock(position);
    if (!first.isValid())
        return;
    QTextBlock last = document_->findBlock(position + charsAdded);
    if (!last.isValid())
        last = document_->lastBlock();
    // Every changed block waits; its end state before the change no longer
    // says anything about the blocks after it.
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        block.setUserState(kWaiting);
        if (block == last)
            break;
    }
    const int firstNumber = first.blockNumber();
    if (isBusy())
        waitingFrom_ = std::min(waitingFrom_, firstNumber);
    if (colour(first, last.blockNumber(), true, Clock::now() + kEditBudget))
        scheduleSlice();
}

void SourceHighlighter::work(Clock::time_point deadline) {
    if (!enabled_ || !document_)
        return;
    QTextBlock from = document_->findBlockByNumber(std::max(0, waitingFrom_));
    if (!from.isValid())
        from = document_->begin();
    if (colour(from, -1, false, deadline)) {
        scheduleSlice();
        return;
    }
    waitingFrom_ = -1;
    emit idle();
}

void SourceHighlighter::markAllWaiting() {
    if (!document_)
        return;
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next())
        block.setUserState(kWaiting);
    waitingFrom_ = 0;
    scheduleSlice();
}

bool SourceHighlighter::colour(QTextBlock block, int last, bool stopAtRest, Clock::time_point deadline) {
    int changedFrom = -1, changedTo = -1; // the document positions re-formatted
    const auto markChanged = [&] {
        if (changedFrom >= 0)
            document_->markContentsDirty(changedFrom, changedTo - changedFrom);
    };
    bool carry = false;     // the block before ended in another state than it did
    bool haveState = false; // state holds the state the block starts in
    StyleState state;
    int number = block.blockNumber();
    const bool wasBusy = isBusy();
    for (int scanned = 0; block.isValid(); block = block.next(), ++number) {
        const int stored = block.userState();
        if (!carry && stored != kWaiting) {
            if (stopAtRest && number > last)
                break;
            haveState = false;
            if ((++scanned & 1023) != 0 || Clock::now() < deadline)
                continue;
        } else if (Clock::now() < deadline) {
            if (!haveState) {
                const QTextBlock previous = block.previous();
                const int before = previous.isValid() ? previous.userState() : 0;
                state = states_[std::size_t(before == kWaiting ? 0 : before)];
                haveState = true;
            }
            const QList<QTextLayout::FormatRange> ranges = formats(block, state);
            QTextLayout* layout = block.layout();
            if (layout->formats() != ranges) {
                layout->setFormats(ranges);
                const int start = block.position();
                changedFrom = changedFrom < 0 ? start : std::min(changedFrom, start);
                changedTo = std::max(changedTo, start + block.length());
            }
            const int id = stateId(state);
            carry = id != stored;
            block.setUserState(id);
            continue;
        } else {
            // The block before changed: this one waits for the next slice.
            block.setUserState(kWaiting);
        }
        waitingFrom_ = wasBusy ? std::min(waitingFrom_, number) : number;
        markChanged();
        return true;
    }
    markChanged();
    return false;
}

QList<QTextLayout::FormatRange> SourceHighlighter::formats(const QTextBlock& block, StyleState& state) {
    const QString text = block.text();
    // The characters with a colour of their own in the document keep it.
    std::vector<std::pair<int, int>> ownColour;
    int offset = 0;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().hasProperty(QTextFormat::ForegroundBrush))
            ownColour.emplace_back(offset, offset + fragment.length());
        offset += fragment.length();
    }

    QList<QTextLayout::FormatRange> ranges;
    const auto add = [&](int from, int to, const CharStyle& style) {
        // Split at the characters that keep their own colour.
        for (const auto& [ownFrom, ownTo] : ownColour) {
            if (ownTo <= from || ownFrom >= to)
                continue;
            if (ownFrom > from)
                ranges.append({from, ownFrom - from, format(style, false)});
            const int end = std::min(to, ownTo);
            if (style.bold || style.italic)
                ranges.append({std::max(from, ownFrom), end - std::max(from, ownFrom), format(style, true)});
            from = end;
        }
        if (from < to)
            ranges.append({from, to - from, format(style, false)});
    };

    // The page's lines: a block holds more than one where it holds a line
    // break of its own.
    std::vector<int> units; // per code point of a line, its UTF-16 offset
    for (int start = 0; start <= text.size();) {
        int end = start;
        while (end < text.size() && !IsLineBreak(text[end]))
            ++end;
        const QStringView line = QStringView(text).sliced(start, end - start);
        const QByteArray utf8 = line.toUtf8();
        const LineStyles styles = styler_.Styles(std::string_view(utf8.constData(), std::size_t(utf8.size())), state);
        const bool oneUnitEach = std::none_of(line.begin(), line.end(), [](QChar c) { return c.isSurrogate(); });
        if (!oneUnitEach && !styles.empty()) {
            units.clear();
            for (int i = 0; i < line.size(); ++i) {
                units.push_back(start + i);
                if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate())
                    ++i;
            }
            units.push_back(end);
        }
        for (const StyleSpan& span : styles) {
            if (oneUnitEach)
                add(start + int(span.begin), start + int(span.end), span.style);
            else
                add(units[span.begin], units[span.end], span.style);
        }
        if (end == text.size())
            break;
        // CR before another break is one break with it, as the page's lines
        // are split; at the block's end, with the block's own separator.
        int next = end + 1;
        if (text[end] == u'\r' && next == text.size())
            break;
        if (text[end] == u'\r' && (text[next] == u'\n' || text[next] == QChar::LineSeparator))
            ++next;
        start = next;
    }
    return ranges;
}

const QTextCharFormat& SourceHighlighter::format(const CharStyle& style, bool ownColour) {
    const int key = (style.bold ? 1 : 0) | (style.italic ? 2 : 0) | (int(style.colour) << 2) | (ownColour ? 16 : 0);
    auto [it, made] = formatCache_.try_emplace(key);
    if (made) {
        QTextCharFormat& format = it->second;
        if (style.bold)
            format.setFontWeight(QFont::Bold);
        if (style.italic)
            format.setFontItalic(true);
        if (!ownColour && style.colour == StyleColour::Navy)
            format.setForeground(commentColour_);
        if (!ownColour && style.colour == StyleColour::Red)
            format.setForeground(kRed);
    }
    return it->second;
}

int SourceHighlighter::stateId(const StyleState& state) {
    auto [it, made] = stateIds_.try_emplace(state.Key(), int(states_.size()));
    if (made)
        states_.push_back(state);
    return it->second;
}

void SourceHighlighter::rebuildFormats() {
    commentColour_ = CommentColour(editor_->palette().color(QPalette::Base));
    formatCache_.clear();
}

void SourceHighlighter::clearAll() {
    int changedFrom = -1, changedTo = -1;
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        block.setUserState(kWaiting);
        QTextLayout* layout = block.layout();
        if (layout->formats().isEmpty())
            continue;
        layout->clearFormats();
        if (changedFrom < 0)
            changedFrom = block.position();
        changedTo = block.position() + block.length();
    }
    if (changedFrom >= 0)
        document_->markContentsDirty(changedFrom, changedTo - changedFrom);
}

}  // namespace veltrano
