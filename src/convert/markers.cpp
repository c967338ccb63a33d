#include "convert/markers.h"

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

}  // namespace veltrano
