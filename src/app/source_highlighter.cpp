// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/source_highlighter.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string_view>

#include "app/source_editor.h"
#include "convert/markers.h"

namespace veltrano {
namespace {

const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);
// The Pascal rules' directives, strings and numbers, as the modern page shows them.
const QColor kDirective(0x7a, 0x3e, 0x9d);
const QColor kString(0x1a, 0x7f, 0x37);
const QColor kNumber(0xb3, 0x59, 0x00);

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

// colour as it is on a light base (the page's colours on white); on a dark
// base lightened until it reads at the guidelines' 4.5:1.
QColor Readable(const QColor& colour, const QColor& base) {
    const double wanted = 4.5;
    if (Luminance(base) > 0.5 || Contrast(colour, base) >= wanted)
        return colour;
    QColor best = colour;
    for (double lightness = colour.lightnessF(); lightness <= 1.0; lightness += 0.01) {
        const QColor lighter = QColor::fromHslF(colour.hslHueF(), colour.hslSaturationF(), float(lightness));
        if (Contrast(lighter, base) > Contrast(best, base))
            best = lighter;
        if (Contrast(lighter, base) >= wanted)
            return lighter;
    }
    return best;
}

bool IsBreak(char c) { return c == '\r' || c == '\n'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Some characters take a twin style that looks the same as the text's. The
// editor measures text a run of one style at a time, and remembers only
// short runs, the last thousand or so: a line of one colour would otherwise
// be measured anew, in runs of a hundred characters, at every layout. Where
// a line's words (between blanks) are few, the blanks are twins and the words
// are remembered. Where they are many (a long line of real code has tens of
// thousands), every other character is a twin instead: each is measured once
// for all, as there are not so many characters; that takes twice as long as
// remembered words, and a thousandth of the time of words measured anew.
// (Above the looks and the editor's own styles, 32 to 39.)
constexpr char kTwin = 64;
// From this length on, a line's words are counted: a shorter one's are few.
constexpr std::size_t kLongLine = 1000;

// Whether text has few enough different words for the editor to remember
// them all, whatever their styles; a word too long to be remembered counts
// each time.
bool FewWords(std::string_view text) {
    constexpr std::size_t kMost = 256, kRemembered = 30;
    std::array<std::size_t, 1024> seen{};  // hashes of the words, 0 where none
    std::size_t words = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at;
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        if (end > at) {
            const std::string_view word = text.substr(at, end - at);
            const std::size_t hash = std::hash<std::string_view>{}(word) | 1;
            std::size_t slot = hash % seen.size();
            while (seen[slot] != 0 && seen[slot] != hash)
                slot = (slot + 1) % seen.size();
            if ((seen[slot] == 0 || word.size() >= kRemembered) && ++words > kMost)
                return false;
            seen[slot] = hash;
        }
        at = end + 1;
    }
    return true;
}

void MarkTwins(std::string_view text, char* styles) {
    if (text.size() <= kLongLine || FewWords(text)) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (IsBlank(text[i]))
                styles[i] = char(styles[i] | kTwin);
        }
        return;
    }
    bool twin = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuation(text[i]))
            twin = !twin;
        if (twin)
            styles[i] = char(styles[i] | kTwin);
    }
}

std::size_t Count(std::string_view text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

std::size_t OwnMarkers(std::string_view text) { return Count(text, MarkOpen) + Count(text, MarkClose); }

// A marker to put into a line: where, and whether it opens.
struct Marker {
    std::size_t offset;
    bool opens;
};

}  // namespace

SourceHighlighter::SourceHighlighter(SourceEditor* editor) : QObject(editor), editor_(editor) {
    stateId(StyleState{});  // index 0: where the first line starts
    connect(editor, &QsciScintillaBase::SCN_STYLENEEDED, this, &SourceHighlighter::styleNeeded);
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length) { textModified(position, type, length); });
    connect(editor, &SourceEditor::inserted, this, &SourceHighlighter::textInserted);
    connect(editor, &SourceEditor::marksChanged, this, [this](std::size_t start) { restyleFrom(start); });
    editor->installEventFilter(this);
    ownMarkers_ = OwnMarkers(editor->TextView());
    defineStyles();
    restyleFrom(0);
}

QColor SourceHighlighter::CommentColour(const QColor& base) { return Readable(kNavy, base); }

QColor SourceHighlighter::MarkColour(const QColor& base) { return Readable(kRed, base); }

int SourceHighlighter::StyleOf(const CharStyle& style) {
    return (style.bold ? 1 : 0) | (style.italic ? 2 : 0) | (int(style.colour) << 2);
}

CharStyle SourceHighlighter::LookOf(int styleNumber) {
    styleNumber &= kTwin - 1;
    return {(styleNumber & 1) != 0, (styleNumber & 2) != 0, StyleColour((styleNumber >> 2) & 7)};
}

void SourceHighlighter::setEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    editor_->ShowMarksRed(!enabled);
    restyleFrom(0);
}

void SourceHighlighter::setRules(ColouringRules rules) {
    if (rules == styler_.Rules())
        return;
    styler_.SetRules(rules);
    restyleFrom(0);
}

void SourceHighlighter::setPaperColours(bool paper) {
    paper_ = paper;
    defineStyles();
}

void SourceHighlighter::finish() {
    const std::size_t lines = editor_->LineCount();
    const auto endStyled = std::size_t(editor_->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED));
    styleLines(editor_->LineOf(endStyled), lines - 1);
}

bool SourceHighlighter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::PaletteChange)
        defineStyles();
    return QObject::eventFilter(watched, event);
}

void SourceHighlighter::defineStyles() {
    using Sci = QsciScintillaBase;
    const QPalette& palette = editor_->palette();
    const QColor base = paper_ ? QColor(Qt::white) : palette.color(QPalette::Base);
    // A text colour the program gave the editor (the converted page's blue)
    // goes on paper too; the desktop's own is the printer's black there.
    QColor text = palette.color(QPalette::Text);
    if (paper_ && text == QApplication::palette(editor_).color(QPalette::Text))
        text = Qt::black;
    text = Readable(text, base);
    editor_->SendScintilla(Sci::SCI_STYLESETBACK, Sci::STYLE_DEFAULT, base);
    editor_->SendScintilla(Sci::SCI_STYLESETFORE, Sci::STYLE_DEFAULT, text);
    editor_->SendScintilla(Sci::SCI_STYLECLEARALL);
    for (int number = 1; number < 2 * kTwin; ++number) {
        if ((number & (kTwin - 1)) > StyleOf({true, true, StyleColour::Number}))
            continue;  // no look
        const CharStyle look = LookOf(number);
        QColor colour = text;
        switch (look.colour) {
            case StyleColour::Plain:
                break;
            case StyleColour::Navy:
                colour = CommentColour(base);
                break;
            case StyleColour::Red:
                colour = MarkColour(base);
                break;
            case StyleColour::Directive:
                colour = Readable(kDirective, base);
                break;
            case StyleColour::String:
                colour = Readable(kString, base);
                break;
            case StyleColour::Number:
                colour = Readable(kNumber, base);
                break;
        }
        editor_->SendScintilla(Sci::SCI_STYLESETFORE, number, colour);
        editor_->SendScintilla(Sci::SCI_STYLESETBOLD, number, long(look.bold));
        editor_->SendScintilla(Sci::SCI_STYLESETITALIC, number, long(look.italic));
    }
    editor_->SendScintilla(Sci::SCI_STYLESETBACK, Sci::STYLE_LINENUMBER, palette.color(QPalette::Window));
    editor_->SendScintilla(Sci::SCI_STYLESETFORE, Sci::STYLE_LINENUMBER, palette.color(QPalette::WindowText));
    editor_->SendScintilla(Sci::SCI_INDICSETFORE, Sci::INDIC_CONTAINER, MarkColour(base));
}

void SourceHighlighter::styleNeeded(int position) {
    const auto endStyled = std::size_t(editor_->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED));
    styleLines(editor_->LineOf(endStyled), editor_->LineOf(std::size_t(position)));
}

void SourceHighlighter::restyleFrom(std::size_t position) {
    const std::size_t line = editor_->LineOf(position);
    const std::size_t start = editor_->LineStart(line);
    const auto endStyled = std::size_t(editor_->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED));
    if (start < endStyled)
        editor_->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, static_cast<unsigned long>(start), 0L);
    // The lines from there down are painted, and so coloured, again.
    const long top = editor_->LineTop(line);
    const QRect shown = editor_->viewport()->rect();
    if (top < shown.bottom())
        editor_->viewport()->update(shown.adjusted(0, int(std::max(0L, top)), 0, 0));
}

void SourceHighlighter::styleLines(std::size_t first, std::size_t last) {
    using Sci = QsciScintillaBase;
    const std::size_t start = editor_->LineStart(first);
    const std::size_t end = last + 1 < editor_->LineCount() ? editor_->LineStart(last + 1) : editor_->TextLength();
    editor_->SendScintilla(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(start), 0L);
    if (!enabled_) {
        styleUncoloured(editor_->RangeView(start, end - start));
        return;
    }
    StyleState state = first == 0 ? StyleState{}
                                  : states_[std::size_t(editor_->SendScintilla(Sci::SCI_GETLINESTATE,
                                                                               static_cast<unsigned long>(first - 1)))];
    for (std::size_t line = first; line <= last; ++line) {
        styleLine(line, state);
        editor_->SendScintilla(Sci::SCI_SETLINESTATE, static_cast<unsigned long>(line), long(stateId(state)));
    }
}

void SourceHighlighter::styleUncoloured(std::string_view text) {
    using Sci = QsciScintillaBase;
    // Only long lines take twin styles: the rest is styled at once, and a
    // page of a million lines is styled in an instant.
    std::size_t plain = 0;  // where the text not yet styled starts
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t lineEnd = std::min(text.find('\n', at), text.size());
        if (lineEnd - at > kLongLine) {
            editor_->SendScintilla(Sci::SCI_SETSTYLING, static_cast<unsigned long>(at - plain), 0L);
            styles_.assign(lineEnd - at, 0);
            MarkTwins(text.substr(at, lineEnd - at), styles_.data());
            editor_->SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles_.size()), styles_.data());
            plain = lineEnd;
        }
        at = lineEnd + 1;
    }
    editor_->SendScintilla(Sci::SCI_SETSTYLING, static_cast<unsigned long>(text.size() - plain), 0L);
}

void SourceHighlighter::styleLine(std::size_t line, StyleState& state) {
    using Sci = QsciScintillaBase;
    const std::size_t lineStart = editor_->LineStart(line);
    const auto lineEnd =
        std::size_t(editor_->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
    const std::size_t next = line + 1 < editor_->LineCount() ? editor_->LineStart(line + 1) : editor_->TextLength();
    const std::string_view content = editor_->RangeView(lineStart, lineEnd - lineStart);

    // The markers the page puts into this line: a mark's « where it starts,
    // its » behind its last character that is not a line break; none when
    // the text holds markers of its own.
    std::vector<Marker> markers;
    if (ownMarkers_ == 0) {
        const auto inLine = [&](std::size_t p) { return p >= lineStart && (p <= lineEnd || p < next); };
        for (const TextRun& run : editor_->MarksAround(lineStart, next)) {
            std::size_t last = run.end;
            while (last > run.start && IsBreak(editor_->CharAt(last - 1)))
                --last;
            if (last == run.start)
                continue;  // line breaks only
            if (inLine(run.start))
                markers.push_back({std::min(run.start, lineEnd) - lineStart, true});
            if (inLine(last))
                markers.push_back({std::min(last, lineEnd) - lineStart, false});
        }
        // At one place the closing markers go first, as the page has them.
        std::stable_sort(markers.begin(), markers.end(), [](const Marker& a, const Marker& b) {
            return a.offset != b.offset ? a.offset < b.offset : (!a.opens && b.opens);
        });
    }

    line_.clear();
    map_.clear();
    std::size_t nextMarker = 0;
    const auto putMarkers = [&](std::size_t offset) {
        for (; nextMarker < markers.size() && markers[nextMarker].offset == offset; ++nextMarker) {
            line_ += markers[nextMarker].opens ? MarkOpen : MarkClose;
            map_.push_back(offset);
        }
    };
    for (std::size_t offset = 0; offset < content.size(); ++offset) {
        putMarkers(offset);
        if (!IsContinuation(content[offset]))
            map_.push_back(offset);
        line_ += content[offset];
    }
    putMarkers(content.size());
    map_.push_back(content.size());

    styles_.assign(next - lineStart, 0);
    for (const StyleSpan& span : styler_.Styles(line_, state)) {
        const char number = char(StyleOf(span.style));
        std::fill(styles_.begin() + std::ptrdiff_t(map_[span.begin]), styles_.begin() + std::ptrdiff_t(map_[span.end]),
                  number);
    }
    MarkTwins(content, styles_.data());
    editor_->SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles_.size()), styles_.data());
}

void SourceHighlighter::textModified(int position, int type, int length) {
    if (type & QsciScintillaBase::SC_MOD_BEFOREDELETE)
        countOwnMarkers(-std::ptrdiff_t(OwnMarkers(editor_->RangeView(std::size_t(position), std::size_t(length)))));
}

void SourceHighlighter::textInserted(std::size_t position, std::size_t length) {
    countOwnMarkers(std::ptrdiff_t(OwnMarkers(editor_->RangeView(position, length))));
}

void SourceHighlighter::countOwnMarkers(std::ptrdiff_t change) {
    const std::size_t before = ownMarkers_;
    ownMarkers_ = std::size_t(std::max<std::ptrdiff_t>(0, std::ptrdiff_t(ownMarkers_) + change));
    // The marks count or do not count everywhere.
    if ((before == 0) != (ownMarkers_ == 0))
        restyleFrom(0);
}

int SourceHighlighter::stateId(const StyleState& state) {
    auto [it, made] = stateIds_.try_emplace(state.Key(), int(states_.size()));
    if (made)
        states_.push_back(state);
    return it->second;
}

}  // namespace veltrano
