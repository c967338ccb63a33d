#pragma once
// Marked passages become « » markers around the first occurrence of each
// marked text; the highlighter turns the markers into red font tags.
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

inline constexpr std::string_view MarkOpen = "\xC2\xAB";  // «
inline constexpr std::string_view MarkClose = "\xC2\xBB"; // »

// Puts « and » around the first occurrence of every entry of marks, in list
// order (earlier markers are part of the text searched). A text that already
// holds « or » is returned unchanged: its own markers count instead.
std::string InsertMarkers(std::string text, const std::vector<std::string>& marks);

}  // namespace veltrano
