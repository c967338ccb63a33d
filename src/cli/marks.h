#pragma once
// The marks the command line names, directly or in marks files.
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace veltrano::cli {

// Every mark of sources in order; a marks file gives one mark per line. False,
// with unreadable set to the file's name, when a marks file cannot be read.
bool LoadMarks(const std::vector<MarkSource>& sources, std::vector<std::string>& marks,
               std::string& unreadable);

}  // namespace veltrano::cli
