// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_request.h"

namespace veltrano {
namespace {

bool ParseSwitch(std::string_view value, bool& out) {
    if (value != "0" && value != "1")
        return false;
    out = value == "1";
    return true;
}

}  // namespace

bool ParsePageRequest(std::string_view text, PageRequest& request, std::string& error) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty())
            continue;
        const std::size_t equals = line.find('=');
        const std::string_view name = line.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
        bool known = equals != std::string_view::npos;
        if (!known) {
        } else if (name == "numbering") {
            known = ParseSwitch(value, request.options.numbering);
        } else if (name == "fragment") {
            known = ParseSwitch(value, request.options.fragment);
        } else if (name == "title") {
            request.title = value;
        } else {
            known = false;
        }
        if (!known) {
            error = "unknown option: " + std::string(line);
            return false;
        }
    }
    return true;
}

}  // namespace veltrano
