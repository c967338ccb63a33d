#pragma once
// Writing a finished page.
#include <string>
#include <string_view>

namespace veltrano::cli {

// Writes page to path ("-": standard output). A file is written as a
// temporary file in the same folder and then renamed over path, so path
// holds either what it held before or the whole page, never a part of it;
// on failure the temporary file is removed. A symbolic link is followed and
// kept; a device or pipe is written directly. False when it cannot be written.
bool WritePage(const std::string& path, std::string_view page);

}  // namespace veltrano::cli
