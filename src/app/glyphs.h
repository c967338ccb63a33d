#pragma once
// The commands' pictures, by their index in the window's image list (0 to 17;
// index 9 is used by no command and has none): the desktop theme's icon where
// the theme has one, else the picture bundled with the program.
#include <QIcon>

namespace veltrano {

QIcon GlyphIcon(int index);

}  // namespace veltrano
