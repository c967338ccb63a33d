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
#include <optional>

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
    WordRole role = WordRole::Plain;
};

// Sorted, for a binary search.
constexpr Reserved kReserved[] = {
    {"and", kAll},
    {"array", kAll},
    {"as", kClass},
    {"asm", kNotIso, WordRole::Asm},
    {"begin", kAll, WordRole::EndsType},
    {"bitpacked", kNotIso},
    {"case", kAll},
    {"class", kClass},
    {"const", kAll, WordRole::EndsType},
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
    {"exports", kNotIso, WordRole::EndsType},
    {"file", kAll},
    {"finalization", kFpcAndDelphi, WordRole::EndsType},
    {"finally", kExcept},
    {"for", kAll},
    {"function", kAll},
    {"goto", kAll},
    {"if", kAll},
    {"implementation", kNotIso, WordRole::EndsType},
    {"in", kAll},
    {"inherited", kNotIso},
    {"initialization", kFpcAndDelphi, WordRole::EndsType},
    {"interface", kNotIso},
    {"is", kClass},
    {"label", kAll, WordRole::EndsType},
    {"library", kNotIso, WordRole::EndsType},
    {"mod", kAll},
    {"nil", kAll, WordRole::CaretAfter},
    {"not", kAll},
    {"object", kNotIso},
    {"of", kAll, WordRole::CaretAfter},
    {"operator", kFpc, WordRole::CaretAfter},
    {"or", kAll},
    {"otherwise", kNotIso},
    {"packed", kAll},
    {"procedure", kAll},
    {"program", kAll, WordRole::EndsType},
    {"property", kFpcAndDelphi},
    {"raise", kExcept},
    {"record", kAll},
    {"repeat", kAll},
    {"resourcestring", kNotIso, WordRole::EndsType},
    {"return", kMac},
    {"set", kAll},
    {"shl", kNotIso},
    {"shr", kNotIso},
    {"string", kNotIso},
    {"then", kAll},
    {"threadvar", kNotIso, WordRole::EndsType},
    {"to", kAll},
    {"try", kExcept},
    {"type", kAll, WordRole::Type},
    {"unit", kNotIso, WordRole::EndsType},
    {"univ", kMac},
    {"until", kAll},
    {"uses", kNotIso, WordRole::EndsType},
    {"var", kAll, WordRole::EndsType},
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

std::optional<WordRole> ReservedWordRole(std::string_view word, PascalMode mode) {
    constexpr std::size_t kLongest = 14;  // "implementation", "resourcestring"
    if (word.size() < 2 || word.size() > kLongest)
        return std::nullopt;
    std::array<char, kLongest> lower{};
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        lower[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    const std::string_view folded(lower.data(), word.size());
    const auto found = std::lower_bound(std::begin(kReserved), std::end(kReserved), folded,
                                        [](const Reserved& r, std::string_view w) { return r.word < w; });
    if (found == std::end(kReserved) || found->word != folded || (found->group & GroupsOf(mode)) == 0)
        return std::nullopt;
    return found->role;
}

bool IsReservedWord(std::string_view word, PascalMode mode) { return ReservedWordRole(word, mode).has_value(); }

}  // namespace veltrano
