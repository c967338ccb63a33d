// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the editor shows: the look of every character, as tests compare it.
#include <string>
#include <string_view>
#include <vector>

#include "app/source_editor.h"
#include "app/source_highlighter.h"

namespace veltrano {

// How the editor shows each line, one letter per character (code point):
// '.' plain, 'b' bold, 'c' comment (navy italic), 'C' bold comment, 'n' navy
// upright, 'r' red, 'R' red bold, 'i' red italic, 'x' italic in no colour.
// Every line is coloured first, as the editor colours lines as they show.
inline std::vector<std::string> Looks(const SourceEditor& editor, SourceHighlighter& highlighter) {
    highlighter.finish();
    const std::string_view text = editor.TextView();
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            lines.emplace_back();
            continue;
        }
        if (c == '\r' || (static_cast<unsigned char>(c) & 0xC0) == 0x80)
            continue;
        const CharStyle look = SourceHighlighter::LookOf(
            int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(i))));
        // With no colouring, marks show red by themselves.
        const bool red = look.colour == StyleColour::Red || (!highlighter.isEnabled() && editor.IsMarked(i));
        char code = look.italic ? 'x' : look.bold ? 'b' : '.';
        if (look.colour == StyleColour::Navy)
            code = look.italic ? (look.bold ? 'C' : 'c') : 'n';
        else if (red)
            code = look.italic ? 'i' : look.bold ? 'R' : 'r';
        lines.back() += code;
    }
    return lines;
}

}  // namespace veltrano
