#include "app/glyphs.h"

#include <array>

namespace veltrano {
namespace {

struct Glyph {
    const char* themeName; // empty: no theme has a fitting icon
    const char* bundled;   // file under :/glyphs/, without ".svg"
};

constexpr std::array<Glyph, 18> kGlyphs = {{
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
}};

}  // namespace

QIcon GlyphIcon(int index) {
    const Glyph& glyph = kGlyphs.at(std::size_t(index));
    const QIcon bundled(QStringLiteral(":/glyphs/%1.svg").arg(QLatin1String(glyph.bundled)));
    if (*glyph.themeName == '\0')
        return bundled;
    return QIcon::fromTheme(QLatin1String(glyph.themeName), bundled);
}

}  // namespace veltrano
