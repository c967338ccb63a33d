// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include "cli/process_io.h"

namespace veltrano::cli {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

std::vector<std::string> FilesNamedBy(const std::string& argument) { return {argument}; }

void UseBinaryStandardStreams() {}

bool IsConsole(std::FILE* stream) { return isatty(fileno(stream)); }

void WriteMessage(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

}  // namespace veltrano::cli
