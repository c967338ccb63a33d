// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/glyphs.h"

#include <array>

namespace veltrano {
namespace {

// One entry of the image list: the theme icon name to ask for first, and the bundled picture to
// fall back on.
struct Picture {
    const char* themeName;  // empty: no theme has a fitting icon
    const char* bundled;    // file under :/glyphs/, without ".svg"
};

// By the image list index.
constexpr std::array<Picture, 19> kPictures = {{
    {"edit-cut", "cut"},
    {"edit-copy", "copy"},
    {"edit-paste", "paste"},
    {"edit-undo", "undo"},
    {"edit-delete", "delete"},
    {"document-new", "new"},
    {"document-open", "open"},
    {"document-save", "save"},
    {"document-print", "print"},
    {"", ""},
    {"", "mark"},
    {"text-html", "convert"},
    {"user-trash", "uninstall"},
    {"format-list-ordered", "line-numbering"},
    {"internet-web-browser", "web-page"},
    {"edit-find", "find"},
    {"", "unmark"},
    {"help-contents", "help"},
    {"", "copy-html"},
}};

}  // namespace

QIcon GlyphIcon(Glyph which) {
    // The enum's value is the index; at() throws std::out_of_range for any value past the table's
    // 19 entries, such as 19.
    const Picture& glyph = kPictures.at(std::size_t(which));
    const QIcon bundled(QStringLiteral(":/glyphs/%1.svg").arg(QLatin1String(glyph.bundled)));
    // With an empty theme name, the bundled picture is used without asking the theme at all.
    if (*glyph.themeName == '\0')
        return bundled;
    // QIcon::fromTheme returns the bundled picture when the current theme has no icon of that
    // name.
    return QIcon::fromTheme(QLatin1String(glyph.themeName), bundled);
}

}  // namespace veltrano
