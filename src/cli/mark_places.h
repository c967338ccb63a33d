#pragma once
// Marked passages placed in a whole text at once.
#include <string>
#include <vector>

namespace veltrano::cli {

// Gives what InsertMarkers (convert/markers.h) gives: « and » around the
// first occurrence of every mark, in list order, each mark searched in the
// text as the earlier marks left it; a text that holds « or » itself is
// returned unchanged. Unlike one search per mark through a growing text, the
// first occurrences of all marks are found in one pass over the text and the
// markers go in at the end, so a thousand marks on megabytes of text take one
// pass, not a thousand.
std::string PlaceMarks(std::string text, const std::vector<std::string>& marks);

}  // namespace veltrano::cli
