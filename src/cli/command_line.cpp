// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "cli/option_parser.h"
#include "convert/page_builder.h"
#include "convert/html_document.h"
#include "files/file_error.h"

namespace veltrano::cli {
namespace {

// The ids that kOptions attaches to each option and that TakeOption and TakePageOption switch on.
enum Option {
    kLineNumbers,
    kMark,
    kMarksFile,
    kFragment,
    kDirectory,
    kOutput,
    kTitle,
    kFirstNumber,
    kStyle,
    kRules,
    kTabWidth,
    kEncoding,
    kMarkLines,
    kLineRange,
    kAnchorPrefix,
    kLanguage,
    kColorScheme,
    kStyleSheetLink,
    kPrintStyleSheet,
    kRecursive,
    kSuffix,
    kHelp,
    kVersion,
};

// Each row pairs the letter and long name shown in UsageText with its id. Rows with 0 have no
// short form, so --version has no letter here.
constexpr OptionSpec kOptions[] = {
    {'n', "line-numbers", false, kLineNumbers},
    {'m', "mark", true, kMark},
    {0, "marks-file", true, kMarksFile},
    {0, "fragment", false, kFragment},
    {'d', "directory", true, kDirectory},
    {'o', "output", true, kOutput},
    {'t', "title", true, kTitle},
    {0, "first-number", true, kFirstNumber},
    {'s', "style", true, kStyle},
    {0, "rules", true, kRules},
    {0, "tab-width", true, kTabWidth},
    {'e', "encoding", true, kEncoding},
    {0, "mark-lines", true, kMarkLines},
    {0, "line-range", true, kLineRange},
    {0, "anchor-prefix", true, kAnchorPrefix},
    {0, "lang", true, kLanguage},
    {0, "color-scheme", true, kColorScheme},
    {0, "css", true, kStyleSheetLink},
    {0, "print-css", false, kPrintStyleSheet},
    {'r', "recursive", false, kRecursive},
    {0, "suffix", true, kSuffix},
    {'h', "help", false, kHelp},
    {0, "version", false, kVersion},
};

// Returns an empty string when the value is taken. For a second -o or -d, it keeps the first value
// and returns the error text instead.
std::string SetOnce(std::optional<std::string>& slot, std::string_view name, std::string value) {
    if (slot)
        return "option '" + std::string(name) + "' given more than once";
    slot = std::move(value);
    return {};
}

// A whole decimal number from low to high, or none.
std::optional<std::int64_t> NumberIn(std::string_view text, std::int64_t low, std::int64_t high) {
    std::int64_t number = 0;
    // from_chars takes an optional minus sign and leading zeros, but no plus sign or spaces. So
    // "08" gives 8, while "+5" and " 5" are refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end check refuses trailing text such as "12a". A number beyond std::int64_t sets error.
    // Both bounds are inclusive.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || number < low || number > high)
        return std::nullopt;
    return number;
}

std::string InvalidValue(std::string_view what, std::string_view value, std::string_view name,
                         std::string_view allowed) {
    // Builds, for example, invalid tab width '0' for 'tab-width' (1 to N). The user's value is
    // escaped before it goes into the message.
    return "invalid " + std::string(what) + " '" + EscapedForMessage(value) + "' for '" + std::string(name) + "' (" +
           std::string(allowed) + ")";
}

// Characters that an id, a URL fragment and an attribute take as they are.
bool IsNameText(std::string_view text) {
    // ASCII letters and digits plus - _ . : only. An empty text passes, so an empty
    // --anchor-prefix is accepted.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == ':';
    });
}

// A page's name ends in it: no folder, and something besides the "+".
bool IsSuffix(std::string_view suffix) {
    // Only one leading "+" is dropped. ".html" and "+.htm" pass. "", "+", "a/b", "..", and "+.."
    // are all refused.
    const std::string_view added = suffix.starts_with('+') ? suffix.substr(1) : suffix;
    return !added.empty() && added.find_first_of("/\\") == std::string_view::npos && added != "." && added != "..";
}

// Handles the ids that TakeOption leaves to its default case. Like TakeOption, it returns an empty
// string on success and the error text otherwise. An id listed in neither switch is accepted and
// changes nothing.
std::string TakePageOption(CommandLine& cl, int id, std::string_view name, std::string value) {
    switch (id) {
        case kMarkLines:
            // Repeated --mark-lines options add up, whereas the last --line-range replaces any
            // earlier one.
            if (const auto ranges = ParseLineRanges(value))
                cl.markLines.insert(cl.markLines.end(), ranges->begin(), ranges->end());
            else
                return InvalidValue("line numbers", value, name, "as 3-5,12");
            break;
        case kLineRange:
            if (const auto range = ParseLineRange(value))
                cl.lineRange = range;
            else
                return InvalidValue("line range", value, name, "as 10-20 or 10-");
            break;
        case kAnchorPrefix:
            if (!IsNameText(value))
                return InvalidValue("anchor prefix", value, name, "letters, digits, - _ . :");
            cl.anchorPrefix = std::move(value);
            break;
        case kLanguage:
            // A tag is 1 to 35 characters, made only of letters, digits and "-", because the "_",
            // "." and ":" that IsNameText allows are refused here. So "de-CH" passes and "de_CH"
            // does not. The tag's inner structure is not checked.
            if (value.empty() || value.size() > 35 || !IsNameText(value) || value.find_first_of("_.:") != value.npos)
                return InvalidValue("language", value, name, "a language tag as en or de-CH");
            cl.language = std::move(value);
            break;
        case kColorScheme:
            if (const auto scheme = ColorSchemeNamed(value))
                cl.colorScheme = *scheme;
            else
                return InvalidValue("colour scheme", value, name, "light, dark or auto");
            break;
        case kStyleSheetLink:
            // The URL is not checked here. CheckConsistency refuses it unless the style is modern.
            cl.styleSheetLink = std::move(value);
            break;
        case kSuffix:
            if (!IsSuffix(value))
                return InvalidValue("suffix", value, name, "as .html or +.htm");
            cl.suffix = std::move(value);
            break;
    }
    return {};
}

// Returns an empty string on success, or the error text for the user. Options that take no value
// ignore value.
std::string TakeOption(CommandLine& cl, int id, std::string_view name, std::string value) {
    switch (id) {
        case kLineNumbers:
            cl.numbering = true;
            break;
        case kMark:
            // Texts and files share one list, so marks keep their command-line order across both
            // options.
            cl.marks.push_back({MarkSource::Kind::Text, std::move(value)});
            break;
        case kMarksFile:
            cl.marks.push_back({MarkSource::Kind::File, std::move(value)});
            break;
        case kFragment:
            cl.fragment = true;
            break;
        case kDirectory:
            return SetOnce(cl.outputDir, name, std::move(value));
        case kOutput:
            return SetOnce(cl.outputFile, name, std::move(value));
        case kTitle:
            // For title and encoding, a later value replaces an earlier one, unlike -o and -d.
            cl.title = std::move(value);
            break;
        case kFirstNumber:
            // The comma expression sets both fields together. firstNumberGiven stops
            // ParseCommandLine from replacing an explicit 0 with the style's default of 1.
            if (const auto number = NumberIn(value, 0, kMaxFirstNumber))
                cl.firstNumber = static_cast<std::int32_t>(*number), cl.firstNumberGiven = true;
            else
                return InvalidValue("line number", value, name, "0 to " + std::to_string(kMaxFirstNumber));
            break;
        case kStyle:
            if (const auto style = PageStyleNamed(value))
                cl.style = *style;
            else
                return InvalidValue("style", value, name, "classic, modern or inline");
            break;
        case kRules:
            if (const auto rules = ColouringRulesNamed(value))
                cl.rules = *rules;
            else
                return InvalidValue("rules", value, name, "classic or pascal");
            break;
        case kTabWidth:
            // The lower bound is 1 because 0 is kept to mean tabs left as they are.
            if (const auto width = NumberIn(value, 1, kMaxTabWidth))
                cl.tabWidth = static_cast<int>(*width);
            else
                return InvalidValue("tab width", value, name, "1 to " + std::to_string(kMaxTabWidth));
            break;
        case kEncoding:
            cl.encoding = std::move(value);
            break;
        case kRecursive:
            cl.recursive = true;
            break;
        case kPrintStyleSheet:
            cl.printStyleSheet = true;
            break;
        case kHelp:
            cl.help = true;
            break;
        case kVersion:
            cl.version = true;
            break;
        default:
            return TakePageOption(cl, id, name, std::move(value));
    }
    return {};
}

// Lines that the page has no number for.
std::string CheckLineNumbers(const CommandLine& cl) {
    std::vector<LineNumberRange> ranges = cl.markLines;
    if (cl.lineRange)
        ranges.push_back(*cl.lineRange);
    for (const LineNumberRange& range : ranges)
        if (range.first < cl.firstNumber)
            return "line " + std::to_string(range.first) + " is not on the page: its lines are numbered from " +
                   std::to_string(cl.firstNumber);
    return {};
}

std::string CheckConsistency(const CommandLine& cl) {
    // Help, version and the style sheet print text instead of converting, so the page options are
    // not checked for them.
    if (cl.help || cl.version || cl.printStyleSheet)
        return {};
    if (cl.styleSheetLink && cl.style != PageStyle::Modern)
        return "option '--css' is for the modern style (-s modern)";
    if (cl.outputFile && cl.recursive)
        return "options '-o' and '-r' exclude each other";
    if (cl.outputFile && cl.outputDir)
        return "options '-o' and '-d' exclude each other";
    if (cl.outputFile && cl.inputs.size() != 1)
        return "option '-o' takes a single input file";
    // Counts "-" among mark files and inputs together. So "- --marks-file=-" gives 2 and is
    // refused, as are two "-" inputs.
    const auto marksFromStdin = std::count_if(cl.marks.begin(), cl.marks.end(), [](const MarkSource& mark) {
        return mark.kind == MarkSource::Kind::File && mark.value == kStandardStream;
    });
    if (std::count(cl.inputs.begin(), cl.inputs.end(), kStandardStream) + marksFromStdin > 1)
        return "standard input '-' can be read only once";
    // Checks run in order and the first failure is returned, with the line numbers checked last.
    return CheckLineNumbers(cl);
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args, FileNames filesNamedBy) {
    ParseResult result;
    CommandLine& cl = result.commandLine;
    result.error = ReadOptions(
        args, kOptions,
        [&cl](int id, std::string_view name, std::string value) { return TakeOption(cl, id, name, std::move(value)); },
        [&cl, filesNamedBy](std::string_view operand) {
            // "-" is never passed to filesNamedBy, so it always stays standard input.
            if (filesNamedBy && operand != kStandardStream) {
                for (auto& file : filesNamedBy(std::string(operand)))
                    cl.inputs.push_back(std::move(file));
            } else {
                cl.inputs.emplace_back(operand);
            }
        });
    // On an error, the partly filled CommandLine is returned as is: no default input is added and
    // no further checks run.
    if (!result.error.empty())
        return result;
    // As other highlighters do: no file, a filter from standard input to standard output.
    if (cl.inputs.empty())
        cl.inputs.emplace_back(kStandardStream);
    // This must run before CheckConsistency, because CheckLineNumbers compares against
    // firstNumber. With -s modern and no --first-number, it becomes 1. The classic style keeps 0.
    if (!cl.firstNumberGiven && cl.style != PageStyle::Classic)
        cl.firstNumber = 1;
    result.error = CheckConsistency(cl);
    return result;
}

// Lists the options of kOptions by hand, so an option added there needs its line here as well.
std::string UsageText() {
    return "Usage: veltrano-convert [OPTION]... [FILE]...\n"
           "Turn Pascal source into HTML pages coloured like a Pascal code editor.\n"
           "Each FILE's page is written beside it, its extension replaced by .htm.\n"
           "With no FILE, or when FILE is -, read standard input and write the page\n"
           "to standard output.\n"
           "\n"
           "Mandatory arguments to long options are mandatory for short options too.\n"
           "  -n, --line-numbers     put the line number in front of every line\n"
           "      --first-number=N   number the first line N (default 0 on the classic\n"
           "                         page, 1 on the modern and inline pages)\n"
           "  -m, --mark=TEXT        show the first occurrence of TEXT in red (repeatable)\n"
           "      --marks-file=FILE  read marks from FILE, one per line (-: standard input)\n"
           "      --mark-lines=LINES show lines LINES (as 3-5,12) in red, by the numbers\n"
           "                         the page gives them (repeatable)\n"
           "      --line-range=A-B   convert lines A to B only (A-: to the end), numbered\n"
           "                         as in the whole file\n"
           "  -t, --title=TEXT       the page's title (default: the file's name)\n"
           "  -s, --style=STYLE      classic (HTML 3.2, the default), modern (HTML5 with\n"
           "                         CSS classes) or inline (HTML5 with style attributes)\n"
           "      --rules=RULES      colour by the classic rules (the classic style's\n"
           "                         default) or as Free Pascal reads Pascal: pascal (the\n"
           "                         default of the modern and inline styles)\n"
           "      --tab-width=N      show tabs N columns wide (default: as they are)\n"
           "  -e, --encoding=NAME    read the input in encoding NAME (default: UTF-8 when\n"
           "                         valid, else Windows-1252; UTF-16 by its mark)\n"
           "      --fragment         write only the <pre> block, for pasting into a page\n"
           "\n"
           "Modern and inline pages:\n"
           "      --anchor-prefix=P  name the line anchors P<n> (default L: #L12)\n"
           "      --color-scheme=SCHEME  light, dark, or auto (the default: the reader's)\n"
           "      --lang=TAG         the page's language (default en)\n"
           "      --css=URL          link the style sheet URL instead of the <style>\n"
           "                         block (modern style)\n"
           "      --print-css        print the modern style sheet and exit\n"
           "\n"
           "Files and folders:\n"
           "  -d, --directory=DIR    write the pages into DIR, made when missing\n"
           "  -r, --recursive        convert the Pascal files (*.pas *.pp *.inc *.dpr\n"
           "                         *.lpr) of the folders named and of those in them,\n"
           "                         keeping their tree under DIR\n"
           "      --suffix=SUFFIX    end the pages' names in SUFFIX instead of the\n"
           "                         extension (default .htm); +SUFFIX keeps the\n"
           "                         extension: --suffix=+.htm gives a.pas.htm\n"
           "  -o, --output=OUT       write the page of the single FILE to OUT\n"
           "                         (-: standard output)\n"
           "  -h, --help             display this help and exit\n"
           "      --version          output version information and exit\n"
           "\n"
           "Warnings go to standard error and leave the exit status at 0: a text that\n"
           "ends at a NUL character, bytes invalid in the encoding given, and marks that\n"
           "are not used because the text holds its own \xC2\xAB or \xC2\xBB.\n"
           "\n"
           "Exit status: 0 every page written, 1 a file could not be read or written\n"
           "(the system's reason is given), 2 a wrong command line.\n";
}

// Only the first line changes with veltrano::kVersion. The rest is fixed text.
std::string VersionText() {
    return "veltrano-convert (Veltrano) " + std::string(veltrano::kVersion) +
           "\n"
           "Copyright (C) 2026 Tamsworth\n"
           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string TryHelpText() { return "Try 'veltrano-convert --help'.\n"; }

}  // namespace veltrano::cli
