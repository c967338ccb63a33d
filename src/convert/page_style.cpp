// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/page_style.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/html_document.h"
#include "convert/line_styles.h"
#include "convert/page_builder.h"

namespace veltrano {
namespace {

// PageStyleNamed walks these pairs in this order. An exact name returns at once, and a prefix is
// accepted only when it matches one name here.
constexpr std::array<std::pair<std::string_view, PageStyle>, 3> kStyleNames = {{
    {"classic", PageStyle::Classic},
    {"modern", PageStyle::Modern},
    {"inline", PageStyle::Inline},
}};

// ColorSchemeNamed matches these names only exactly, with no prefixes.
constexpr std::array<std::pair<std::string_view, ColorScheme>, 3> kSchemeNames = {{
    {"auto", ColorScheme::Auto},
    {"light", ColorScheme::Light},
    {"dark", ColorScheme::Dark},
}};

// The colours go in SchemeColours' field order: text, background, number, target, comment, mark,
// directive, string, numeral. So a light page's comments are navy and its marks red, as on the
// classic page.
constexpr SchemeColours kLight = {"black", "white", "gray", "#ffff99", "navy", "red", "#7a3e9d", "#1a7f37", "#b35900"};
constexpr SchemeColours kDark = {"#d4d4d4", "#1e1e1e", "#858585", "#4b4b18", "#8fb0ff",
                                 "#ff7070", "#c8a2e8", "#8fd19e", "#e8a867"};

// The classes of the modern page. A character's look is one of few
// combinations: a reserved word is bold (k), a comment navy italic (c), a
// marked passage red (m), a mark in a comment red italic (c m). Where the
// classic page's tags nest badly, a comment's italics or its colour can go
// on alone (i, n), and the page shows that too. The Pascal rules add a
// directive (d), a string (s) and a number (num), each in a quiet colour.
// $names stand for a scheme's colours.
constexpr std::string_view kClassRules =
    "pre.veltrano { color: $text; background: $background; font-family: \"Courier New\", Courier, monospace; }\n"
    "pre.veltrano.numbered { padding-left: 7ch; }\n"
    "pre.veltrano [data-n]::before { content: attr(data-n); display: inline-block; min-width: 6ch;"
    " margin: 0 1ch 0 -7ch; color: $number; }\n"
    "pre.veltrano :target { background: $target; }\n"
    ".veltrano .k { font-weight: bold; }\n"
    ".veltrano .c { color: $comment; font-style: italic; }\n"
    ".veltrano .i { font-style: italic; }\n"
    ".veltrano .n { color: $comment; }\n"
    ".veltrano .d { color: $directive; }\n"
    ".veltrano .s { color: $string; }\n"
    ".veltrano .num { color: $numeral; }\n"
    ".veltrano .m { color: $mark; }\n";
// Under auto, the dark colours where the reader's system prefers dark.
constexpr std::string_view kDarkClassRules =
    "@media (prefers-color-scheme: dark) {\n"
    "  pre.veltrano { color: $text; background: $background; }\n"
    "  pre.veltrano [data-n]::before { color: $number; }\n"
    "  pre.veltrano :target { background: $target; }\n"
    "  .veltrano .c, .veltrano .n { color: $comment; }\n"
    "  .veltrano .d { color: $directive; }\n"
    "  .veltrano .s { color: $string; }\n"
    "  .veltrano .num { color: $numeral; }\n"
    "  .veltrano .m { color: $mark; }\n"
    "}\n";
// Has no trailing line break; ModernStyleSheet appends one after substituting.
constexpr std::string_view kBodyRule = "body { color: $text; background: $background; }";

// Copies rules, replacing each $name with that field of colours; a '$' followed by no known name
// is copied as it stands. With kLight, "color: $comment;" becomes "color: navy;". No name here is
// a prefix of another, so find_if cannot pick the wrong one.
std::string WithColours(std::string_view rules, const SchemeColours& colours) {
    const std::pair<std::string_view, std::string_view> names[] = {
        {"$text", colours.text},           {"$background", colours.background}, {"$number", colours.number},
        {"$target", colours.target},       {"$comment", colours.comment},       {"$mark", colours.mark},
        {"$directive", colours.directive}, {"$string", colours.string},         {"$numeral", colours.numeral},
    };
    std::string out;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        // The end pointer stands for "no name here", which every byte other than '$' gets.
        const auto* name = std::end(names);
        if (rules[i] == '$')
            name = std::find_if(std::begin(names), std::end(names),
                                [&](const auto& n) { return rules.substr(i).starts_with(n.first); });
        if (name == std::end(names)) {
            out += rules[i];
            continue;
        }
        out += name->second;
        // Skips the rest of the name, since the loop's ++i supplies the last step. For "$text" (5
        // bytes), i advances by 4.
        i += name->first.size() - 1;
    }
    return out;
}

// An attribute's value: its quotes and markup characters as references.
std::string AttributeText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '"')
            out += "&quot;";
        else if (c == '\'')
            out += "&#39;";
        else
            out += EscapeTitle(std::string_view(&c, 1));
    }
    return out;
}

// The inline page's looks, in its scheme's colours (auto: the light ones,
// as a style attribute cannot follow the reader's system).
std::string InlinePre(const SchemeColours& colours) {
    // Ends in ';' with no blank, so AppendPreTag can append " padding-left: 7ch;" directly.
    return "color: " + std::string(colours.text) + "; background: " + std::string(colours.background) +
           "; font-family: 'Courier New', Courier, monospace;";
}
// Mirrors kClassRules' [data-n]::before rule. The -7ch margin pulls the number into the pre's 7ch
// left padding, 6ch wide plus 1ch gap. user-select: none keeps numbers out of copied text.
std::string InlineNumber(const SchemeColours& colours) {
    return "display: inline-block; min-width: 6ch; margin: 0 1ch 0 -7ch; color: " + std::string(colours.number) +
           "; text-decoration: none; user-select: none; -webkit-user-select: none;";
}

// Blanks go only between names, judged by whether anything was added since before. A marked
// comment (italic, red) gives "c m"; .m comes after .c in kClassRules, so the mark's colour wins.
// Navy without italics gives "n", and plain italics give "i".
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

// Each declaration ends in "; ", and pop_back drops the last blank, so the attribute ends in ';'.
// It is called only for styles unequal to the plain one.
void AppendDeclarations(const CharStyle& style, const SchemeColours& colours, std::string& page) {
    if (style.bold)
        page += "font-weight: bold; ";
    if (style.italic)
        page += "font-style: italic; ";
    if (style.colour == StyleColour::Navy)
        page += "color: " + std::string(colours.comment) + "; ";
    if (style.colour == StyleColour::Red)
        page += "color: " + std::string(colours.mark) + "; ";
    page.pop_back();
}

// For inline pages, tab-size joins the one style attribute after a blank. Other pages close the
// class value and open a style attribute. A modern page with tab width 4 gets <pre
// class="veltrano" style="tab-size: 4; -moz-tab-size: 4;">.
void AppendPreTag(const PageOptions& options, std::string& page) {
    if (options.style == PageStyle::Inline) {
        page += "<pre style=\"";
        page += InlinePre(ColoursOf(options.colorScheme));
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
    page += "\">\n";
}

// Where the modern page's looks come from: its <style> block, or the style
// sheet it links.
void AppendStyleSheet(const PageOptions& options, std::string& page) {
    if (options.styleSheetLink.empty())
        page += "<style>\n" + ModernStyleSheet(options) + "</style>\n";
    else if (!options.fragment)
        page += "<link rel=\"stylesheet\" href=\"" + AttributeText(options.styleSheetLink) + "\">\n";
}

// A line's number, a link to the line.
void AppendNumber(const PageOptions& options, const std::string& anchor, const std::string& shown, std::string& page) {
    // Modern numbers are empty links whose data-n text is shown by the ::before rule. Inline pages
    // cannot use generated content, so the number is the link's text with InlineNumber's looks.
    if (options.style == PageStyle::Modern) {
        page += "<a href=\"#" + anchor + "\" data-n=\"" + shown + "\"></a>";
    } else {
        page += "<a href=\"#" + anchor + "\" style=\"";
        page += InlineNumber(ColoursOf(options.colorScheme));
        page += "\">" + shown + "</a>";
    }
}

}  // namespace

// Auto and Light both give kLight; auto's dark colours come only through ModernStyleSheet's media
// rules.
const SchemeColours& ColoursOf(ColorScheme scheme) { return scheme == ColorScheme::Dark ? kDark : kLight; }

// Under auto, the dark rules follow the light ones, so they override them when the media query
// holds. The body rules are left out of a fragment, which does not own the page's body.
std::string ModernStyleSheet(const PageOptions& options) {
    const SchemeColours& colours = ColoursOf(options.colorScheme);
    std::string sheet = WithColours(kClassRules, colours);
    if (options.colorScheme == ColorScheme::Auto)
        sheet += WithColours(kDarkClassRules, kDark);
    if (!options.fragment) {
        sheet += WithColours(kBodyRule, colours) + "\n";
        if (options.colorScheme == ColorScheme::Auto)
            sheet += "@media (prefers-color-scheme: dark) { " + WithColours(kBodyRule, kDark) + " }\n";
    }
    return sheet;
}

void AppendStyledHead(std::string_view title, const PageOptions& options, std::string& page) {
    if (!options.fragment) {
        page += "<!DOCTYPE html>\n<html lang=\"" + AttributeText(options.language) +
                "\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
        page += EscapeTitle(title);
        page += "</title>\n<meta name=\"generator\" content=\"";
        page += kGenerator;
        page += "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
        // Only the modern page needs a sheet; the inline page carries its colours on body and each
        // element.
        if (options.style == PageStyle::Modern)
            AppendStyleSheet(options, page);
        page += "</head>\n";
        if (options.style == PageStyle::Inline) {
            const SchemeColours& colours = ColoursOf(options.colorScheme);
            page += "<body style=\"color: " + std::string(colours.text) +
                    "; background: " + std::string(colours.background) + ";\">\n";
        } else {
            page += "<body>\n";
        }
    } else if (options.style == PageStyle::Modern) {
        AppendStyleSheet(options, page);
    }
    AppendPreTag(options, page);
}

void AppendStyledFoot(const PageOptions& options, std::string& page) {
    // Closes only what AppendStyledHead opened: the pre alone for a fragment.
    page += options.fragment ? "</pre>" : "</pre>\n</body>\n</html>";
}

// Splits markup at CR LF. A last line without CR LF is still written, and start then runs past the
// end, which ends the loop. look goes from line to line, so a comment or mark left open carries
// into the next line's runs. number counts up from firstNumber per line.
void AppendStyledLines(std::string_view markup, const PageOptions& options, std::int64_t firstNumber, StyleState& look,
                       std::string& page) {
    std::vector<ShownRun> runs;
    const SchemeColours& colours = ColoursOf(options.colorScheme);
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
                    AppendDeclarations(style, colours, page);
                page += "\">";
            }
            // Groups runs whose style equals the first's, so one span holds them all.
            for (; i < runs.size() && runs[i].style == style; ++i)
                page += runs[i].text;
            if (!plain)
                page += "</span>";
        }
        AppendStyledLineEnd(page);
    }
}

// The id is the anchor prefix plus the number, and the number link points at that id. For prefix
// "L" and number 12, that is id "L12" with href "#L12".
void AppendStyledLineStart(const PageOptions& options, std::int64_t number, std::string& page) {
    const std::string shown = std::to_string(number);
    const std::string anchor = options.anchorPrefix + shown;
    page += "<span id=\"" + anchor + "\">";
    if (options.numbering)
        AppendNumber(options, anchor, shown, page);
}

void AppendStyledLineEnd(std::string& page) { page += "</span>\n"; }

namespace {

// Walks the markup from from on as ExpandTabs reads it: each tag and each
// character reference whole, a tab with the column it stands at. onText
// takes the bytes between tabs, onTab a tab's blank count.
template <class OnText, class OnTab>
void WalkShown(std::string_view markup, std::size_t from, std::size_t width, OnText&& onText, OnTab&& onTab) {
    // column counts the characters shown since from. Tags count zero, a character reference one,
    // and UTF-8 continuation bytes (10xxxxxx) zero, so a multibyte character counts once. run
    // marks where the current stretch of bytes began.
    std::size_t column = 0, run = from;
    for (std::size_t i = from; i < markup.size(); ++i) {
        const char c = markup[i];
        if (c == '<' || c == '&') {
            // Without a closing '>' or ';', the rest of the markup is taken as the tag or
            // reference.
            const std::size_t close = markup.find(c == '<' ? '>' : ';', i);
            i = (close == std::string_view::npos ? markup.size() : close + 1) - 1;
            column += c == '&';
        } else if (c == '\t') {
            onText(markup.substr(run, i - run));
            // Blanks fill up to the next multiple of width. For width 4 and column 6, that is 2
            // blanks, and the column becomes 8.
            const std::size_t blanks = width - column % width;
            onTab(blanks);
            column += blanks;
            run = i + 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column;
        }
    }
    // Hands over what follows the last tab, even when it is empty.
    onText(markup.substr(run));
}

}  // namespace

// In place: the markup is grown once to its expanded size, its tail moved to
// the end, and written forwards from there; a long line of tabs takes its
// page's memory and no copy of it.
void ExpandTabs(std::string& markup, std::size_t from, int width) {
    // Callers pass a positive width (AppendClassic checks tabWidth > 0), as the modulo in
    // WalkShown needs it.
    const auto w = static_cast<std::size_t>(width);
    std::size_t added = 0;
    WalkShown(
        markup, from, w, [](std::string_view) {}, [&](std::size_t blanks) { added += blanks - 1; });
    // Without tabs after from, added is zero.
    if (added == 0)
        return;
    const std::size_t tail = markup.size() - from;
    markup.reserve(markup.size() + added);
    markup.resize(markup.size() + added);
    char* data = markup.data();
    // memmove is used because the ranges overlap. The text being read now starts added bytes after
    // where the writing starts.
    std::memmove(data + from + added, data + from, tail);
    char* out = data + from;
    // The second walk reads the moved copy, whose columns also start at 0, so each tab gets the
    // same blanks as in the first pass. Output never exceeds input by more than added, so out
    // never passes the bytes still to be read.
    WalkShown(
        std::string_view(data, from + added + tail), from + added, w,
        [&](std::string_view text) {
            std::memmove(out, text.data(), text.size());
            out += text.size();
        },
        [&](std::size_t blanks) {
            std::memset(out, ' ', blanks);
            out += blanks;
        });
}

std::optional<ColorScheme> ColorSchemeNamed(std::string_view name) {
    for (const auto& [schemeName, scheme] : kSchemeNames)
        if (schemeName == name)
            return scheme;
    return std::nullopt;
}

// A nonempty prefix picks the first rules it starts: "p" gives Pascal, "cl" gives Classic. The two
// names differ in their first letter, so no prefix fits both.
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

// "mod" gives Modern, and "" gives none. found holds the first prefix match, and a second one
// makes the name ambiguous.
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
