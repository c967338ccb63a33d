// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands' pictures: the desktop theme's icon where the theme has one,
// else the picture bundled with the program.
#include <QIcon>

namespace veltrano {

// The pictures by their index in the window's image list.
enum class Glyph {
    Cut = 0,
    Copy = 1,
    Paste = 2,
    Undo = 3,
    Delete = 4,
    New = 5,
    Open = 6,
    Save = 7,
    Print = 8,
    // 9 is used by no command.
    Mark = 10,
    ConvertToHtml = 11,
    Uninstall = 12,
    LineNumbering = 13,
    ViewAsWebPage = 14,
    Find = 15,
    Unmark = 16,
    HelpContents = 17,
    // Beyond the designed list.
    CopyAsHtml = 18,
};

QIcon GlyphIcon(Glyph glyph);

}  // namespace veltrano
