// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Options read as getopt_long reads them, so that a command line written for
// other GNU-style tools works here too: bundled short options ("-nm TEXT"),
// a value glued or separate ("-mTEXT", "--mark=TEXT", "--mark TEXT"), long
// names shortened to any unambiguous prefix, operands anywhere, and "--"
// ending the options. Plain C++, so it builds wherever the converter does.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano::cli {

struct OptionSpec {
    char shortName = 0;         // 0: no short form
    std::string_view longName;  // empty: no long form
    bool takesValue = false;
    int id = 0;
};

// Told of each option in command-line order, with its value ("" when it takes
// none) and the option's name as a message should give it ("--mark"). A
// non-empty answer is a usage error that ends the reading.
using OnOption = std::function<std::string(int id, std::string_view name, std::string value)>;
// Told of each operand (an argument that is no option, "-" included).
using OnOperand = std::function<void(std::string_view operand)>;

// The usage error, in getopt_long's words, or "" when every argument was read.
std::string ReadOptions(const std::vector<std::string>& args, std::span<const OptionSpec> specs,
                        const OnOption& onOption, const OnOperand& onOperand);

}  // namespace veltrano::cli
