// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/page_style.h"

#include <array>
#include <utility>
#include <vector>

#include "convert/html_document.h"
#include "convert/line_styles.h"
#include "convert/page_builder.h"

namespace veltrano {
namespace {

constexpr std::array<std::pair<std::string_view, PageStyle>, 3> kStyleNames = {{
    {"classic", PageStyle::Classic},
    {"modern", PageStyle::Modern},
    {"inline", PageStyle::Inline},
}};

// The classes of the modern page. A character's look is one of few
// combinations: a reserved word is bold (k), a comment navy italic (c), a
// marked passage red (m), a mark in a comment red italic (c m). Where the
// classic page's tags nest badly, a comment's italics or its colour can go
// on alone (i, n), and the page shows that too. The Pascal rules add a
// directive (d), a string (s) and a number (num), each in a quiet colour.
constexpr std::string_view kStyleSheet =
    "<style>\r\n"
    "pre.veltrano { color: black; background: white; font-family: \"Courier New\", Courier, monospace; }\r\n"
    "pre.veltrano.numbered { padding-left: 7ch; }\r\n"
    "pre.veltrano [data-n]::before { content: attr(data-n); display: inline-block; min-width: 6ch;"
    " margin: 0 1ch 0 -7ch; color: gray; }\r\n"
    "pre.veltrano :target { background: #ffff99; }\r\n"
    ".veltrano .k { font-weight: bold; }\r\n"
    ".veltrano .c { color: navy; font-style: italic; }\r\n"
    ".veltrano .i { font-style: italic; }\r\n"
    ".veltrano .n { color: navy; }\r\n"
    ".veltrano .d { color: #7a3e9d; }\r\n"
    ".veltrano .s { color: #1a7f37; }\r\n"
    ".veltrano .num { color: #b35900; }\r\n"
    ".veltrano .m { color: red; }\r\n"
    "@media (prefers-color-scheme: dark) {\r\n"
    "  pre.veltrano { color: #d4d4d4; background: #1e1e1e; }\r\n"
    "  pre.veltrano [data-n]::before { color: #858585; }\r\n"
    "  pre.veltrano :target { background: #4b4b18; }\r\n"
    "  .veltrano .c, .veltrano .n { color: #8fb0ff; }\r\n"
    "  .veltrano .d { color: #c8a2e8; }\r\n"
    "  .veltrano .s { color: #8fd19e; }\r\n"
    "  .veltrano .num { color: #e8a867; }\r\n"
    "  .veltrano .m { color: #ff7070; }\r\n"
    "}\r\n";
constexpr std::string_view kPageStyleSheet =
    "body { color: black; background: white; }\r\n"
    "@media (prefers-color-scheme: dark) { body { color: #d4d4d4; background: #1e1e1e; } }\r\n"
    "</style>\r\n";

constexpr std::string_view kInlinePre =
    "color: black; background: white; font-family: 'Courier New', Courier, monospace;";
constexpr std::string_view kInlineNumber =
    "display: inline-block; min-width: 6ch; margin: 0 1ch 0 -7ch; color: gray;"
    " user-select: none; -webkit-user-select: none;";

void AppendClasses(const CharStyle& style, std::string& page) {
    std::size_t before = page.size();
    auto add = [&](std::string_view name) {
        if (page.size() > before)
            page += ' ';
        page += name;
    };
    if (style.bold)
        add("k");
    if (style.italic)
        add(style.colour == StyleColour::Plain ? "i" : "c");
    if (style.colour == StyleColour::Red)
        add("m");
    if (style.colour == StyleColour::Navy && !style.italic)
        add("n");
}

void AppendDeclarations(const CharStyle& style, std::string& page) {
    if (style.bold)
        page += "font-weight: bold; ";
    if (style.italic)
        page += "font-style: italic; ";
    if (style.colour == StyleColour::Navy)
        page += "color: navy; ";
    if (style.colour == StyleColour::Red)
        page += "color: red; ";
    page.pop_back();
}

void AppendPreTag(const PageOptions& options, std::string& page) {
    if (options.style == PageStyle::Inline) {
        page += "<pre style=\"";
        page += kInlinePre;
        if (options.numbering)
            page += " padding-left: 7ch;";
    } else {
        page += options.numbering ? "<pre class=\"veltrano numbered" : "<pre class=\"veltrano";
    }
    if (options.tabWidth > 0) {
        const std::string width = std::to_string(options.tabWidth);
        page += options.style == PageStyle::Inline ? " " : "\" style=\"";
        page += "tab-size: " + width + "; -moz-tab-size: " + width + ";";
    }
    page += "\">\r\n";
}

}  // namespace

void AppendStyledHead(std::string_view title, const PageOptions& options, std::string& page) {
    if (!options.fragment) {
        page += "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>";
        page += EscapeTitle(title);
        page += "</title>\r\n<meta name=\"generator\" content=\"";
        page += kGenerator;
        page += "\">\r\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n";
        if (options.style == PageStyle::Modern) {
            page += kStyleSheet;
            page += kPageStyleSheet;
        }
        page += "</head>\r\n";
        page +=
            options.style == PageStyle::Inline ? "<body style=\"color: black; background: white;\">\r\n" : "<body>\r\n";
    } else if (options.style == PageStyle::Modern) {
        page += kStyleSheet;
        page += "</style>\r\n";
    }
    AppendPreTag(options, page);
}

void AppendStyledFoot(const PageOptions& options, std::string& page) {
    page += options.fragment ? "</pre>" : "</pre>\r\n</body>\r\n</html>";
}

void AppendStyledLines(std::string_view markup, const PageOptions& options, std::int64_t firstNumber, StyleState& look,
                       std::string& page) {
    std::vector<ShownRun> runs;
    std::int64_t number = firstNumber;
    for (std::size_t start = 0; start < markup.size(); ++number) {
        std::size_t end = markup.find("\r\n", start);
        if (end == std::string_view::npos)
            end = markup.size();
        ReadPageLine(markup.substr(start, end - start), look, runs);
        start = end + 2;

        AppendStyledLineStart(options, number, page);
        // Runs split by the classic page's tags are one span when their looks are equal.
        for (std::size_t i = 0; i < runs.size();) {
            const CharStyle& style = runs[i].style;
            const bool plain = style == CharStyle{};
            if (!plain) {
                page += options.style == PageStyle::Modern ? "<span class=\"" : "<span style=\"";
                if (options.style == PageStyle::Modern)
                    AppendClasses(style, page);
                else
                    AppendDeclarations(style, page);
                page += "\">";
            }
            for (; i < runs.size() && runs[i].style == style; ++i)
                page += runs[i].text;
            if (!plain)
                page += "</span>";
        }
        AppendStyledLineEnd(page);
    }
}

void AppendStyledLineStart(const PageOptions& options, std::int64_t number, std::string& page) {
    const std::string shown = std::to_string(number);
    page += "<span id=\"L" + shown + "\"";
    if (options.numbering && options.style == PageStyle::Modern)
        page += " data-n=\"" + shown + "\"";
    page += '>';
    if (options.numbering && options.style == PageStyle::Inline) {
        page += "<span style=\"";
        page += kInlineNumber;
        page += "\">" + shown + "</span>";
    }
}

void AppendStyledLineEnd(std::string& page) { page += "</span>\r\n"; }

void ExpandTabs(std::string& markup, std::size_t from, int width) {
    std::string expanded;
    std::size_t column = 0;
    for (std::size_t i = from; i < markup.size(); ++i) {
        const char c = markup[i];
        if (c == '<') {
            const std::size_t close = markup.find('>', i);
            const std::size_t end = close == std::string::npos ? markup.size() : close + 1;
            expanded.append(markup, i, end - i);
            i = end - 1;
            continue;
        }
        if (c == '\t') {
            const std::size_t blanks = std::size_t(width) - column % std::size_t(width);
            expanded.append(blanks, ' ');
            column += blanks;
            continue;
        }
        expanded += c;
        if (c == '&') {
            const std::size_t semicolon = markup.find(';', i);
            const std::size_t end = semicolon == std::string::npos ? markup.size() : semicolon + 1;
            expanded.append(markup, i + 1, end - i - 1);
            i = end - 1;
        }
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++column;
    }
    markup.replace(from, markup.size() - from, expanded);
}

std::optional<ColouringRules> ColouringRulesNamed(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, ColouringRules>, 2> kRuleNames = {{
        {"classic", ColouringRules::Classic},
        {"pascal", ColouringRules::Pascal},
    }};
    for (const auto& [rulesName, rules] : kRuleNames)
        if (!name.empty() && rulesName.starts_with(name))
            return rules;
    return std::nullopt;
}

ColouringRules DefaultRules(PageStyle style) {
    return style == PageStyle::Classic ? ColouringRules::Classic : ColouringRules::Pascal;
}

std::optional<PageStyle> PageStyleNamed(std::string_view name) {
    std::optional<PageStyle> found;
    for (const auto& [styleName, style] : kStyleNames) {
        if (styleName == name)
            return style;
        if (!name.empty() && styleName.starts_with(name)) {
            if (found)
                return std::nullopt;
            found = style;
        }
    }
    return found;
}

}  // namespace veltrano
