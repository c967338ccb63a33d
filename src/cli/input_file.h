#pragma once
// Reading what is to be converted.
#include <optional>
#include <string>

namespace veltrano::cli {

// The bytes of the file at path, or of standard input for "-"; nothing when
// it cannot be opened or read. Standard input and other streams that are no
// regular file are read only up to their first NUL, where the document ends
// anyway, so that a device such as /dev/zero cannot keep the reader busy.
std::optional<std::string> ReadInputBytes(const std::string& path);

}  // namespace veltrano::cli
