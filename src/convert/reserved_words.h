#pragma once
// The words the highlighter sets in bold. The highlighter tries them in this
// order and each word's tags are in the markup before the next is searched,
// so the order is part of the output and must not change.
#include <array>
#include <string_view>

namespace veltrano {

inline constexpr std::array<std::string_view, 106> ReservedWords = {
    "and", "downto", "in", "or", "name", "string", "array", "else", "external", "inherited",
    "out", "then", "as", "end", "end.", "initialization", "packed", "threadvar", "asm", "except",
    "inline", "procedure", "to", "begin", "exports", "dispinterface", "interface", "program", "try", "case",
    "file", "is", "property", "type", "class", "finalization", "label", "raise", "unit", "constructor",
    "const", "finally", "library", "record", "until", "for", "mod", "repeat", "uses", "destructor",
    "function", "nil", "resourcestring", "var", "goto", "not", "set", "while", "div", "if",
    "object", "shl", "with", "do", "implementation", "of", "shr", "xor", "absolute", "dynamic",
    "protected", "resident", "abstract", "export", "near", "public", "safecall", "assembler", "nodefault", "published",
    "stdcall", "automated", "far", "overload", "read", "stored", "cdecl", "forward", "override", "readonly",
    "virtual", "contains", "implements", "package", "register", "write", "default", "index", "pascal", "reintroduce",
    "writeonly", "dispid", "message", "private", "requires", "on",
};

}  // namespace veltrano
