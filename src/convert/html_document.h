// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The HTML 3.2 page around the converted lines.
#include <string>
#include <string_view>

#include "convert/version.h"

namespace veltrano {

inline constexpr std::string_view kGenerator = kProgramNameAndVersion;

// The file name of a path: the part after its last separator.
std::string ExtractFileName(std::string_view path);

// A title as page text: <, > and & as character references.
std::string EscapeTitle(std::string_view title);

// Everything before the first line's markup, titled with fileName.
std::string DocumentHead(std::string_view fileName);
// Everything after the last line's markup (no final line break).
std::string_view DocumentFoot();

}  // namespace veltrano
