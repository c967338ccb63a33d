// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/option_parser.h"

#include <algorithm>

#include "files/file_error.h"

namespace veltrano::cli {
namespace {

std::string Quoted(std::string_view text) { return "'" + EscapedForMessage(text) + "'"; }

// The option a long name stands for: its exact name, or the only one it begins.
const OptionSpec* FindLong(std::span<const OptionSpec> specs, std::string_view name, std::string& error) {
    // An exact name wins at once even when longer names begin with it: with "mark" and "marks",
    // "--mark" is mark, while "--mar" is ambiguous and lists both.
    std::vector<const OptionSpec*> candidates;
    for (const OptionSpec& spec : specs) {
        // Specs with no long form never match; an empty name, as in "--=x", begins every long
        // name, so it is ambiguous unless only one long option exists.
        if (spec.longName.empty() || !spec.longName.starts_with(name))
            continue;
        if (spec.longName == name)
            return &spec;
        candidates.push_back(&spec);
    }
    if (candidates.size() == 1)
        return candidates.front();
    if (candidates.empty()) {
        error = "unrecognized option " + Quoted("--" + std::string(name));
    } else {
        error = "option " + Quoted("--" + std::string(name)) + " is ambiguous; possibilities:";
        for (const OptionSpec* spec : candidates)
            error += " " + Quoted("--" + std::string(spec->longName));
    }
    return nullptr;
}

const OptionSpec* FindShort(std::span<const OptionSpec> specs, char name) {
    // The first spec with the letter is taken; a letter that no spec has yields nullptr.
    const auto found =
        std::find_if(specs.begin(), specs.end(), [name](const OptionSpec& s) { return s.shortName == name; });
    return found == specs.end() ? nullptr : &*found;
}

}  // namespace

std::string ReadOptions(const std::vector<std::string>& args, std::span<const OptionSpec> specs,
                        const OnOption& onOption, const OnOperand& onOperand) {
    std::string error;
    // next also advances when an option takes its value from the following argument, so that value
    // is never read again as an operand.
    for (std::size_t next = 0; next < args.size();) {
        const std::string_view arg = args[next++];
        if (arg == "--") {
            for (; next < args.size(); ++next)
                onOperand(args[next]);
            break;
        }
        // A lone "-" and anything not starting with '-' count as operands.
        if (arg.size() < 2 || arg[0] != '-') {
            onOperand(arg);
            continue;
        }
        if (arg.starts_with("--")) {
            const std::size_t equals = arg.find('=');
            // In "--mark=TEXT" equals is 6, so the name is the four bytes "mark"; with no '=', the
            // name runs to the end of the argument.
            const std::string_view name = arg.substr(2, equals == std::string_view::npos ? arg.npos : equals - 2);
            const OptionSpec* spec = FindLong(specs, name, error);
            if (!spec)
                return error;
            // Messages use the full long name, even when the argument gave only a prefix.
            const std::string spelling = "--" + std::string(spec->longName);
            std::string value;
            if (equals != std::string_view::npos) {
                if (!spec->takesValue)
                    return "option " + Quoted(spelling) + " doesn't allow an argument";
                value = arg.substr(equals + 1);
            } else if (spec->takesValue) {
                if (next == args.size())
                    return "option " + Quoted(spelling) + " requires an argument";
                value = args[next++];
            }
            // The first non-empty callback answer stops reading; later arguments reach neither
            // callback.
            if (error = onOption(spec->id, spelling, std::move(value)); !error.empty())
                return error;
            continue;
        }
        // Short options, bundled: each letter is one, until one that takes a
        // value takes the rest of the argument or else the next argument.
        for (std::size_t at = 1; at < arg.size(); ++at) {
            const OptionSpec* spec = FindShort(specs, arg[at]);
            // For "-x" with no spec for x, the message names just that letter, as 'x'.
            if (!spec)
                return "invalid option -- " + Quoted(arg.substr(at, 1));
            const std::string spelling = "-" + std::string(1, arg[at]);
            std::string value;
            if (spec->takesValue) {
                if (at + 1 < arg.size()) {
                    value = arg.substr(at + 1);
                } else if (next < args.size()) {
                    value = args[next++];
                } else {
                    return "option requires an argument -- " + Quoted(arg.substr(at, 1));
                }
                // Moving at to the end ends the letter loop: in "-nmTEXT", n and m are options and
                // TEXT is m's value.
                at = arg.size();
            }
            if (error = onOption(spec->id, spelling, std::move(value)); !error.empty())
                return error;
        }
    }
    return {};
}

}  // namespace veltrano::cli
