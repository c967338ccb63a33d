// Keystrokes in a coloured 100,000-line source (offscreen), filled as the
// window fills its editor: the longest time the event loop is held, from the
// key press to the last slice of re-colouring, for a key that leaves its
// line's comment state as it was and for one that opens a comment before all
// the lines after it. Also the
// colouring of the whole document after loading it, and the red runs read for
// a conversion. Prints the figures and whether each target is met; the exit
// status is 1 when one is missed.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "app/html_clipboard.h"
#include "app/red_runs.h"
#include "convert/document_text.h"
#include "app/source_highlighter.h"
#include "corpus.h"
#include "support/editor_paragraphs.h"

namespace {

constexpr std::size_t kLines = 100000;
constexpr double kKeystrokeTarget = 20;  // ms, a key that keeps its line's comment state
constexpr double kFreezeTarget = 100;    // ms, the longest hold of the window otherwise

double Ms(qint64 nanoseconds) { return static_cast<double>(nanoseconds) / 1e6; }

struct Hold {
    double longest = 0; // ms the event loop was held at a time, at most
    double total = 0;   // ms until every line was coloured and painted
};

// Runs action from the event loop and goes on until the colouring is done and
// the editor painted; a zero timer that notes each turn of the loop measures
// how long the loop was held at a time.
Hold Measure(veltrano::SourceHighlighter& highlighter, const std::function<void()>& action) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0, done = -1;
    QTimer heartbeat;
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (done < 0 && !highlighter.isBusy())
            done = now;
    });
    QTimer::singleShot(0, [&] {
        last = clock.nsecsElapsed();
        action();
        heartbeat.start();
    });
    // Quiet for a while after the last slice: painting is over too.
    QEventLoop loop;
    QTimer quiet;
    quiet.setInterval(20);
    QObject::connect(&quiet, &QTimer::timeout, [&] {
        if (done >= 0 && clock.nsecsElapsed() - done > 200'000'000)
            loop.quit();
    });
    quiet.start();
    loop.exec();
    return {Ms(longest), Ms(done)};
}

void Key(QPlainTextEdit& editor, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &release);
}

// Fills the editor as the window fills it: paragraphs of many lines.
void Fill(QPlainTextEdit& editor, const std::string& text) {
    QTextCursor cursor(editor.document());
    cursor.beginEditBlock();
    cursor.insertText(veltrano::EditorParagraphs().take(text));
    veltrano::CountParagraphLines(*editor.document());
    cursor.endEditBlock();
}

// A cursor at the start of a line of the document.
QTextCursor LineStart(const QTextDocument& document, int line) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const int lines = 1 + int(text.count(QChar::LineSeparator));
        if (line >= lines) {
            line -= lines;
            continue;
        }
        qsizetype at = 0;
        for (; line > 0; --line)
            at = text.indexOf(QChar::LineSeparator, at) + 1;
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + int(at));
        return cursor;
    }
    return QTextCursor(document.lastBlock());
}

void PutCaret(QPlainTextEdit& editor, int line, int column) {
    QTextCursor cursor = LineStart(*editor.document(), line);
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    editor.setTextCursor(cursor);
    editor.centerCursor();
    QApplication::processEvents();
}

bool Verdict(bool met, const char* what, double ms, double target) {
    std::printf("%-7s %s: %.1f ms (under %.0f ms)\n", met ? "MET" : "MISSED", what, ms, target);
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QPlainTextEdit editor;
    editor.resize(900, 700);
    editor.show();

    // Code without brace and paren-star comments, so that a comment opened
    // near the top runs to the end and every line after it changes.
    using namespace veltrano::bench;
    std::vector<std::string> lines;
    for (const std::string& line : RealLines(ReadExamples(VELTRANO_EXAMPLES)))
        if (line.find_first_of("{}") == std::string::npos && line.find("(*") == std::string::npos &&
            line.find("*)") == std::string::npos)
            lines.push_back(line);
    const std::string source = LinesFile(lines, kLines, false);
    Fill(editor, source);
    QApplication::processEvents();
    std::printf("%zu lines, %zu bytes of source\n", kLines, source.size());

    auto* highlighter = new veltrano::SourceHighlighter(&editor);
    const Hold load = Measure(*highlighter, [] {});
    std::printf("        colouring the whole document: %.0f ms in all, the window held %.1f ms at most\n",
                load.total, load.longest);

    // Keys typed in the middle of a line in the middle of the document, with
    // the colouring and, for comparison, without.
    const auto typeKeys = [&] {
        PutCaret(editor, int(kLines / 2), 2);
        std::vector<double> holds;
        for (int i = 0; i < 20; ++i)
            holds.push_back(Measure(*highlighter, [&] { Key(editor, Qt::Key_X, "x"); }).longest);
        std::sort(holds.begin(), holds.end());
        return holds;
    };
    const std::vector<double> holds = typeKeys();
    highlighter->setEnabled(false);
    const std::vector<double> plainHolds = typeKeys();
    PutCaret(editor, 10, 0);
    const Hold plainOpen = Measure(*highlighter, [&] { Key(editor, Qt::Key_BraceLeft, "{"); });
    Measure(*highlighter, [&] { Key(editor, Qt::Key_Backspace, QString()); });
    highlighter->setEnabled(true);
    highlighter->finish();
    std::printf("        a key that keeps its line's state: median %.1f ms, slowest %.1f ms "
                "(uncoloured: %.1f ms, %.1f ms)\n",
                holds[holds.size() / 2], holds.back(), plainHolds[plainHolds.size() / 2], plainHolds.back());
    // The median: a busy machine now and then holds any key, coloured or not.
    const double typical = holds[holds.size() / 2];
    bool met = Verdict(typical < kKeystrokeTarget, "a key that keeps its line's state (median)", typical,
                       kKeystrokeTarget);

    // A brace that opens a comment over the rest of the document, then its
    // removal.
    PutCaret(editor, 10, 0);
    // Whether the last line of text shows as a comment, to see that all of
    // them changed.
    const auto lastInComment = [&] {
        QTextBlock block = editor.document()->lastBlock();
        while (block.text().trimmed().isEmpty())
            block = block.previous();
        const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
        return !formats.isEmpty() && formats.front().format.fontItalic();
    };
    const Hold open = Measure(*highlighter, [&] { Key(editor, Qt::Key_BraceLeft, "{"); });
    const bool openedToTheEnd = lastInComment();
    const Hold close = Measure(*highlighter, [&] { Key(editor, Qt::Key_Backspace, QString()); });
    if (!openedToTheEnd || lastInComment()) {
        std::printf("the comment did not reach the last line, or stayed there\n");
        return 1;
    }
    std::printf("        opening a comment over %zu lines: coloured in %.0f ms; closing it: %.0f ms; "
                "the same key uncoloured holds %.1f ms\n",
                kLines - 10, open.total, close.total, plainOpen.longest);
    met = Verdict(open.longest < kFreezeTarget, "opening a comment, the longest hold", open.longest,
                  kFreezeTarget) && met;
    met = Verdict(close.longest < kFreezeTarget, "closing it, the longest hold", close.longest, kFreezeTarget) &&
          met;
    met = Verdict(load.longest < kFreezeTarget, "colouring after loading, the longest hold", load.longest,
                  kFreezeTarget) && met;

    // The marks a conversion reads: a red passage every hundred lines.
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    for (int line = 0; line < int(kLines); line += 100) {
        QTextCursor cursor = LineStart(*editor.document(), line);
        cursor.setPosition(LineStart(*editor.document(), line + 2).position(), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(red);
    }
    highlighter->finish();
    QElapsedTimer timer;
    timer.start();
    const auto runs = veltrano::RedRuns(*editor.document());
    std::printf("        red runs of %zu marked passages: %.1f ms\n", runs.size(), Ms(timer.nsecsElapsed()));

    // Copy as HTML of the whole document and of its last hundred lines.
    veltrano::HtmlCopySource copy;
    copy.lines = veltrano::SplitLines(editor.document()->toPlainText().toStdString());
    copy.marks = runs;
    copy.title = "bench.pas";
    copy.numbering = true;
    timer.restart();
    const std::size_t wholeSize = veltrano::CopiedPage(copy, std::nullopt).size();
    const double whole = Ms(timer.nsecsElapsed());
    timer.restart();
    const std::size_t partSize = veltrano::CopiedPage(copy, veltrano::LineSpan{kLines - 100, kLines - 1}).size();
    std::printf("        Copy as HTML: the whole document %.0f ms (%zu bytes), its last 100 lines %.0f ms (%zu bytes)\n",
                whole, wholeSize, Ms(timer.nsecsElapsed()), partSize);
    return met ? 0 : 1;
}
