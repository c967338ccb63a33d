#pragma once
// Colours the source in the editor as the page will show it: reserved words
// bold, comments navy italic, text between « and » red, decided line by line
// by the page's own rules with the state carried from the line before.
//
// The colours are the layout's additional formats, not the document's
// character formats: what Mark and Unmark read and set, what the snapshot
// stores, what Print prints and what the page marks stay as they are. A
// character with a colour of its own in the document (a marked passage)
// keeps it; bold and italic still apply to it.
//
// An edit re-colours its own lines at once and goes on while the state at a
// line's end changes (an opened or closed comment). Past a short time budget
// the rest follows in slices from the event loop, so that no edit, load or
// palette change holds the window for long: lines waiting for their slice
// show their previous colours.
#include <QList>
#include <QObject>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTimer>
#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "convert/line_styles.h"

class QPlainTextEdit;
class QTextBlock;
class QTextDocument;

namespace veltrano {

class SourceHighlighter : public QObject {
    Q_OBJECT
public:
    // Colours the document editor holds now, and follows its edits; owned by
    // editor. Enabled from the start.
    explicit SourceHighlighter(QPlainTextEdit* editor);

    // Disabled, the editor shows no colouring at all. The window disables it
    // while the editor holds a converted page (before putting the page in, so
    // that no time goes to colouring markup) and when Colour Source is off.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Paused, the lines that wait for a slice go on waiting; an edit still
    // colours its own lines at once. A conversion run lets the event loop
    // run, and should not share the processor with colouring the text it is
    // about to replace.
    void setPaused(bool paused);

    // True while lines wait for a slice.
    bool isBusy() const { return waitingFrom_ >= 0; }
    // Colours every waiting line now.
    void finish();

    // The colour comments show in on a base colour: navy, lightened on a dark
    // base until it reads as well as navy does on white.
    static QColor CommentColour(const QColor& base);

signals:
    // Every line is coloured as it now stands.
    void idle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Clock = std::chrono::steady_clock;

    void contentsChanged(int position, int charsRemoved, int charsAdded);
    // One slice: colours waiting blocks until the deadline.
    void work(Clock::time_point deadline);
    void markAllWaiting();
    // Has the next slice run from the event loop, unless paused.
    void scheduleSlice();
    // Colours from block on: the waiting blocks, and those after a block
    // whose end state changed. Stops at the deadline (the block it stops at
    // waits) or, when stopAtRest, at the first block past last that needs
    // nothing. Returns whether it stopped at the deadline.
    bool colour(QTextBlock block, int last, bool stopAtRest, Clock::time_point deadline);
    QList<QTextLayout::FormatRange> formats(const QTextBlock& block, StyleState& state);
    const QTextCharFormat& format(const CharStyle& style, bool ownColour);
    int stateId(const StyleState& state);
    void rebuildFormats();
    void clearAll();

    QPlainTextEdit* editor_;
    QTextDocument* document_;
    bool enabled_ = true;
    bool paused_ = false;
    QTimer sliceTimer_;
    int waitingFrom_ = -1; // no block before this one waits (-1: none waits)
    LineStyler styler_;
    std::vector<StyleState> states_; // a block's user state is its index here
    std::unordered_map<std::string, int> stateIds_;
    QColor commentColour_;
    std::unordered_map<int, QTextCharFormat> formatCache_;
};

}  // namespace veltrano
