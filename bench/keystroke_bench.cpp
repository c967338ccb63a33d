// SPDX-License-Identifier: GPL-3.0-or-later
// Keystrokes in the coloured editor (offscreen), filled as the window fills
// it: how long the event loop is held from the key press until the editor
// has painted, for keys in the middle of 100,000 lines and for a "{" typed at
// the top of 1,000,000 lines, which opens a comment over all of them. Also
// the red runs read for a conversion and Copy as HTML. Prints the figures and
// whether each target is met; the exit status is 1 when one is missed.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

#include "app/html_clipboard.h"
#include "app/red_runs.h"
#include "app/source_editor.h"
#include "app/source_highlighter.h"
#include "convert/document_text.h"
#include "corpus.h"

namespace {

constexpr std::size_t kLines = 100000;
constexpr std::size_t kMillion = 1000000;
constexpr double kMedianTarget = 3;    // ms, a key at 100,000 lines
constexpr double kSlowestTarget = 16;  // ms, the slowest of them
constexpr double kBraceTarget = 50;    // ms, a "{" at the top of a million lines

double Ms(qint64 nanoseconds) { return static_cast<double>(nanoseconds) / 1e6; }

// The event loop's hold for action: the action and the events it leaves,
// the editor's painting of what changed among them, which colours the lines
// it shows.
double Hold(const std::function<void()>& action) {
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    action();
    QApplication::processEvents();
    return Ms(clock.nsecsElapsed());
}

void Key(veltrano::SourceEditor& editor, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &release);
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

    // Code without brace and paren-star comments, so that a comment opened
    // near the top runs to the end and every line after it changes.
    using namespace veltrano::bench;
    std::vector<std::string> lines;
    for (const std::string& line : RealLines(ReadExamples(VELTRANO_EXAMPLES)))
        if (line.find_first_of("{}") == std::string::npos && line.find("(*") == std::string::npos &&
            line.find("*)") == std::string::npos)
            lines.push_back(line);

    bool met = true;
    {
        veltrano::SourceEditor editor;
        editor.resize(900, 700);
        editor.show();
        auto* highlighter = new veltrano::SourceHighlighter(&editor);
        const std::string source = LinesFile(lines, kLines, false);
        const double load = Hold([&] { editor.SetUtf8Text(source); });
        std::printf("%zu lines, %zu bytes of source: in the editor and painted in %.1f ms\n", kLines, source.size(),
                    load);

        // Keys typed in the middle of a line in the middle of the document.
        const std::size_t middle = editor.LineStart(kLines / 2) + 2;
        editor.SelectBytes(middle, middle);
        std::vector<double> holds;
        for (int i = 0; i < 41; ++i)
            holds.push_back(Hold([&] { Key(editor, Qt::Key_X, QStringLiteral("x")); }));
        std::sort(holds.begin(), holds.end());
        std::printf("        a key at %zu lines: median %.2f ms, slowest %.2f ms\n", kLines, holds[holds.size() / 2],
                    holds.back());
        met = Verdict(holds[holds.size() / 2] < kMedianTarget, "a key at 100,000 lines (median)",
                      holds[holds.size() / 2], kMedianTarget) &&
              met;
        met =
            Verdict(holds.back() < kSlowestTarget, "a key at 100,000 lines (slowest)", holds.back(), kSlowestTarget) &&
            met;

        // The marks a conversion reads: a marked passage every hundred lines.
        for (std::size_t line = 0; line < kLines; line += 100)
            editor.SetMarked(editor.LineStart(line), editor.LineStart(line + 2), true);
        QElapsedTimer timer;
        timer.start();
        const auto runs = veltrano::RedRuns(editor.TextView(), editor.Marks());
        std::printf("        red runs of %zu marked passages: %.1f ms\n", runs.size(), Ms(timer.nsecsElapsed()));

        veltrano::HtmlCopySource copy;
        copy.lines = veltrano::SplitLines(editor.TextView());
        copy.marks = runs;
        copy.title = "bench.pas";
        copy.numbering = true;
        timer.restart();
        const std::size_t wholeSize = veltrano::CopiedPage(copy, std::nullopt).size();
        const double whole = Ms(timer.nsecsElapsed());
        timer.restart();
        const std::size_t partSize = veltrano::CopiedPage(copy, veltrano::LineSpan{kLines - 100, kLines - 1}).size();
        std::printf(
            "        Copy as HTML: the whole document %.0f ms (%zu bytes), its last 100 lines %.0f ms (%zu "
            "bytes)\n",
            whole, wholeSize, Ms(timer.nsecsElapsed()), partSize);
        highlighter->setEnabled(true);
    }
    {
        veltrano::SourceEditor editor;
        editor.resize(900, 700);
        editor.show();
        auto* highlighter = new veltrano::SourceHighlighter(&editor);
        const std::string source = LinesFile(lines, kMillion, false);
        const double load = Hold([&] { editor.SetUtf8Text(source); });
        std::printf("%zu lines, %zu bytes of source: in the editor and painted in %.1f ms\n", kMillion, source.size(),
                    load);
        editor.SelectBytes(editor.LineStart(10), editor.LineStart(10));
        const double brace = Hold([&] { Key(editor, Qt::Key_BraceLeft, QStringLiteral("{")); });
        // The text at the end shows as a comment once it is shown: its last
        // character that is not white space (a line break has no look).
        const double toEnd = Hold([&] { editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND); });
        std::size_t last = editor.TextLength();
        while (last > 0 && std::isspace(static_cast<unsigned char>(editor.CharAt(last - 1))))
            --last;
        const bool comment =
            last > 0 &&
            veltrano::SourceHighlighter::LookOf(
                int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(last - 1))))
                .italic;
        std::printf("        the editor shows the comment at the end %.0f ms later%s\n", toEnd,
                    comment ? "" : " -- NOT as a comment");
        met = Verdict(brace < kBraceTarget && comment, "a \"{\" at the top of 1,000,000 lines, the longest hold", brace,
                      kBraceTarget) &&
              met;
        highlighter->setEnabled(true);
    }
    return met ? 0 : 1;
}
