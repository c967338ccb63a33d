// SPDX-License-Identifier: GPL-3.0-or-later
// The words Free Pascal's compiler reserves, by the mode switches that
// reserve them. Modifiers (index, name, read, write, default, inline...)
// and the system unit's names (true, self, result) are identifiers to the
// compiler, so they are not here; nor are Objective-Pascal's words, which
// need a mode switch of their own.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "convert/pascal_scanner.h"

namespace veltrano {
namespace {

enum Group : std::uint8_t {
    kAll = 1,            // every mode
    kNotIso = 2,         // all but ISO (and Extended) Pascal
    kClass = 4,          // ObjFPC, Delphi
    kExcept = 8,         // ObjFPC, Delphi
    kFpcAndDelphi = 16,  // property, initialization: FPC, ObjFPC, Delphi
    kFpc = 32,           // FPC, ObjFPC
    kMac = 64,           // MacPas
};

struct Reserved {
    std::string_view word;
    std::uint8_t group;
};

// Sorted, for a binary search.
constexpr Reserved kReserved[] = {
    {"and", kAll},
    {"array", kAll},
    {"as", kClass},
    {"asm", kNotIso},
    {"begin", kAll},
    {"bitpacked", kNotIso},
    {"case", kAll},
    {"class", kClass},
    {"const", kAll},
    {"constructor", kNotIso},
    {"cppclass", kFpc},
    {"destructor", kNotIso},
    {"dispinterface", kClass},
    {"div", kAll},
    {"do", kAll},
    {"downto", kAll},
    {"else", kAll},
    {"end", kAll},
    {"except", kExcept},
    {"exports", kNotIso},
    {"file", kAll},
    {"finalization", kFpcAndDelphi},
    {"finally", kExcept},
    {"for", kAll},
    {"function", kAll},
    {"goto", kAll},
    {"if", kAll},
    {"implementation", kNotIso},
    {"in", kAll},
    {"inherited", kNotIso},
    {"initialization", kFpcAndDelphi},
    {"interface", kNotIso},
    {"is", kClass},
    {"label", kAll},
    {"library", kNotIso},
    {"mod", kAll},
    {"nil", kAll},
    {"not", kAll},
    {"object", kNotIso},
    {"of", kAll},
    {"operator", kFpc},
    {"or", kAll},
    {"otherwise", kNotIso},
    {"packed", kAll},
    {"procedure", kAll},
    {"program", kAll},
    {"property", kFpcAndDelphi},
    {"raise", kExcept},
    {"record", kAll},
    {"repeat", kAll},
    {"resourcestring", kNotIso},
    {"return", kMac},
    {"set", kAll},
    {"shl", kNotIso},
    {"shr", kNotIso},
    {"string", kNotIso},
    {"then", kAll},
    {"threadvar", kNotIso},
    {"to", kAll},
    {"try", kExcept},
    {"type", kAll},
    {"unit", kNotIso},
    {"univ", kMac},
    {"until", kAll},
    {"uses", kNotIso},
    {"var", kAll},
    {"while", kAll},
    {"with", kAll},
    {"xor", kAll},
};

std::uint8_t GroupsOf(PascalMode mode) {
    switch (mode) {
        case PascalMode::ObjFpc:
            return kAll | kNotIso | kClass | kExcept | kFpcAndDelphi | kFpc;
        case PascalMode::Fpc:
            return kAll | kNotIso | kFpcAndDelphi | kFpc;
        case PascalMode::Delphi:
            return kAll | kNotIso | kClass | kExcept | kFpcAndDelphi;
        case PascalMode::Tp:
            return kAll | kNotIso;
        case PascalMode::MacPas:
            return kAll | kNotIso | kMac;
        case PascalMode::Iso:
            return kAll;
    }
    return kAll;
}

}  // namespace

bool IsReservedWord(std::string_view word, PascalMode mode) {
    constexpr std::size_t kLongest = 14;  // "implementation", "resourcestring"
    if (word.size() < 2 || word.size() > kLongest)
        return false;
    std::array<char, kLongest> lower{};
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        lower[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    const std::string_view folded(lower.data(), word.size());
    const auto found = std::lower_bound(std::begin(kReserved), std::end(kReserved), folded,
                                        [](const Reserved& r, std::string_view w) { return r.word < w; });
    return found != std::end(kReserved) && found->word == folded && (found->group & GroupsOf(mode)) != 0;
}

}  // namespace veltrano
