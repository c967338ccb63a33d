// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/html_document.h"

namespace veltrano {
namespace {

constexpr std::string_view kFoot = "\r\n</pre>\r\n</font>\r\n</body>\r\n</html>";

}  // namespace

// A file name may hold markup characters on systems that allow them; written
// as entities they cannot change the page.
std::string EscapeTitle(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string ExtractFileName(std::string_view path) {
#ifdef _WIN32
    const std::size_t cut = path.find_last_of("\\/:");
#else
    const std::size_t cut = path.find_last_of('/');
#endif
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string DocumentHead(std::string_view fileName) {
    std::string head;
    head += "<!doctype html public \"-//w3c//dtd html 3.2//en\">\r\n";
    head += "<html>\r\n";
    head += "<head>\r\n";
    // The page is UTF-8. Undeclared, the browser has to guess: a page served
    // by a web server that names no charset is read as Windows-1252 ("é"
    // shows as "Ã©"). Before the title, so that it lies within the first 1024
    // bytes, where browsers look for it, however long the file name.
    head += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n";
    head += "<title>";
    head += EscapeTitle(fileName);
    head += "</title>\r\n";
    head += "<meta name=\"generator\" content=\"";
    head += kGenerator;
    head += "\">\r\n";
    head += "</head>\r\n";
    head += "<body bgcolor=\"white\">\r\n";
    head += "<font size=3pt color=\"black\" face=\"courier new, courier\">\r\n";
    head += "<pre>\r\n";
    return head;
}

std::string_view DocumentFoot() { return kFoot; }

}  // namespace veltrano
