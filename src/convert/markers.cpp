#include "convert/markers.h"

#include <algorithm>

namespace veltrano {

std::string InsertMarkers(std::string text, const std::vector<std::string>& marks) {
    if (text.find(MarkOpen) != std::string::npos || text.find(MarkClose) != std::string::npos)
        return text;
    for (const auto& mark : marks) {
        if (mark.empty()) continue;
        const std::size_t p = text.find(mark);
        if (p == std::string::npos) continue;
        text.insert(p + mark.size(), MarkClose);
        text.insert(p, MarkOpen);
    }
    return text;
}

std::vector<MarkerRun> CollectMarkerRuns(std::vector<MarkerRun> markers) {
    std::sort(markers.begin(), markers.end(), [](const MarkerRun& a, const MarkerRun& b) {
        return a.line != b.line ? a.line < b.line : a.offset < b.offset;
    });
    std::vector<MarkerRun> runs;
    for (const MarkerRun& marker : markers) {
        if (!runs.empty() && runs.back().line == marker.line && runs.back().offset == marker.offset) {
            runs.back().closes += marker.closes;
            runs.back().opens += marker.opens;
        } else {
            runs.push_back(marker);
        }
    }
    return runs;
}

}  // namespace veltrano
