// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the page of a Pascal file with random marks, as the window's
// Convert makes it from the editor's marks, and, beside it, how the window's
// editor shows each character: one letter per shown character, one line per
// source line.
//   editor_styles_page SOURCE PAGE STYLES SEED
// Letters as line_styles_page writes them: '.' plain, 'b' bold, 'x' italic,
// 'X' bold italic, and for navy and red the same four as 'n' 'N' 'c' 'C' and
// 'r' 'R' 'i' 'I'.
#include <QApplication>
#include <QRandomGenerator>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/red_runs.h"
#include "app/source_editor.h"
#include "app/source_highlighter.h"
#include "convert/document_text.h"
#include "convert/page_builder.h"

namespace {

char Letter(const veltrano::CharStyle& style) {
    static const char* const kLetters[] = {".bxX", "nNcC", "rRiI"};
    return kLetters[int(style.colour)][(style.bold ? 1 : 0) + (style.italic ? 2 : 0)];
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text =
        veltrano::DecodeText(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});

    veltrano::SourceEditor editor;
    auto* highlighter = new veltrano::SourceHighlighter(&editor);
    editor.SetUtf8Text(text);
    // Random marks at character boundaries, some over line breaks.
    QRandomGenerator random(quint32(std::stoul(argv[4])));
    std::vector<std::size_t> cuts;
    for (int i = 0; i < 60 && !text.empty(); ++i) {
        std::size_t at = std::size_t(random.bounded(int(text.size())));
        while (at < text.size() && IsContinuation(text[at]))
            ++at;
        cuts.push_back(at);
    }
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t i = 0; i + 1 < cuts.size(); i += 2)
        editor.SetMarked(cuts[i], cuts[i + 1], true);

    const std::vector<std::string> lines = veltrano::SplitLines(text);
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    veltrano::CommentState comment;
    std::string page;
    veltrano::BuildPage(views, "styles.pas", {}, veltrano::RedRuns(editor.TextView(), editor.Marks()), comment, page);
    std::ofstream(argv[2], std::ios::binary) << page;

    highlighter->finish();
    std::ofstream styles(argv[3], std::ios::binary);
    const std::string_view shown = editor.TextView();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\n') {
            styles << '\n';
            continue;
        }
        if (IsContinuation(shown[i]))
            continue;
        styles << Letter(veltrano::SourceHighlighter::LookOf(
            int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(i)))));
    }
    return styles.flush() ? 0 : 1;
}
