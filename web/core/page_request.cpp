// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_request.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "convert/page_style.h"

namespace veltrano {
namespace {

// Only the exact texts "0" and "1" are taken; any other value, such as "true", an empty value or
// one ending in a carriage return, makes the line unknown and leaves out as it was.
bool ParseSwitch(std::string_view value, bool& out) {
    if (value != "0" && value != "1")
        return false;
    out = value == "1";
    return true;
}

// The whole value must be digits that from_chars reads to its end and that fall in [low, high],
// both ends included, so "12x", "+3" and an empty value are all refused.
template <class Number>
bool ParseNumber(std::string_view value, Number low, Number high, Number& out) {
    Number number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || number < low || number > high)
        return false;
    out = number;
    return true;
}

// Only a style name that PageStyleNamed knows changes out.
bool ParseStyle(std::string_view value, PageStyle& out) {
    const auto style = PageStyleNamed(value);
    if (style)
        out = *style;
    return style.has_value();
}

}  // namespace

// Lines are read in order and a later line with the same name overrides an earlier one; on the
// first wrong line it returns at once, so request may already hold the lines before it.
bool ParsePageRequest(std::string_view text, PageRequest& request, std::string& error) {
    std::optional<ColouringRules> rules;  // none: the style's, as in the converter
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line with no line feed is still read, and then the loop ends.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty())
            continue;
        const std::size_t equals = line.find('=');
        const std::string_view name = line.substr(0, equals);
        // The value is everything after the first '=', so "title=a=b" gives the title "a=b".
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
        bool known = equals != std::string_view::npos;
        if (!known) {
        } else if (name == "numbering") {
            known = ParseSwitch(value, request.options.numbering);
        } else if (name == "fragment") {
            known = ParseSwitch(value, request.options.fragment);
        } else if (name == "title") {
            // Any value is a title, even an empty one.
            request.title = value;
        } else if (name == "style") {
            known = ParseStyle(value, request.options.style);
        } else if (name == "rules") {
            rules = ColouringRulesNamed(value);
            known = rules.has_value();
        } else if (name == "first-number") {
            known = ParseNumber(value, std::int32_t{0}, kMaxFirstNumber, request.options.firstNumber);
        } else if (name == "tab-width") {
            known = ParseNumber(value, 1, kMaxTabWidth, request.options.tabWidth);
        } else {
            known = false;
        }
        if (!known) {
            error = "unknown option: " + std::string(line);
            return false;
        }
    }
    // Rules are settled only after every line is read, so an absent "rules" takes the default of
    // whichever style was given, wherever its line stood.
    request.options.rules = rules.value_or(DefaultRules(request.options.style));
    return true;
}

}  // namespace veltrano
