#include "convert/page_style.h"

#include <array>
#include <utility>

namespace veltrano {
namespace {

constexpr std::array<std::pair<std::string_view, PageStyle>, 3> kStyleNames = {{
    {"classic", PageStyle::Classic},
    {"modern", PageStyle::Modern},
    {"inline", PageStyle::Inline},
}};

}  // namespace

std::optional<PageStyle> PageStyleNamed(std::string_view name) {
    std::optional<PageStyle> found;
    for (const auto& [styleName, style] : kStyleNames) {
        if (styleName == name) return style;
        if (!name.empty() && styleName.starts_with(name)) {
            if (found) return std::nullopt;
            found = style;
        }
    }
    return found;
}

}  // namespace veltrano
