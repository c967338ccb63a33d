#pragma once
// The looks a page can be written in. The classic page is the HTML 3.2 one
// with <font> and <b>; the modern ones show every character exactly as the
// classic page does, in HTML5 with CSS.
#include <optional>
#include <string_view>

namespace veltrano {

enum class PageStyle {
    Classic, // HTML 3.2: <font>, <b>, <i>
    Modern,  // HTML5, CSS classes in one <style> block, a dark scheme
    Inline,  // HTML5, style= attributes only: for mail and sites that drop style sheets
};

// The style a name stands for: its exact name ("modern") or a prefix of only
// one ("mod"); none for any other.
std::optional<PageStyle> PageStyleNamed(std::string_view name);

}  // namespace veltrano
