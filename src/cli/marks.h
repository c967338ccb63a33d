// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The marks the command line names, directly or in marks files.
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace veltrano::cli {

// Every mark of sources in order; a marks file ("-": standard input) gives
// one mark per line, read as a document's text is. False when a marks file
// cannot be read: unreadable is its name and error the errno.
bool LoadMarks(const std::vector<MarkSource>& sources, std::vector<std::string>& marks, std::string& unreadable,
               int& error);

}  // namespace veltrano::cli
