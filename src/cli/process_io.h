// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line and standard streams as the system gives them:
// arguments as UTF-8, streams that pass bytes unchanged, messages that a
// console shows as the text they are.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano::cli {

// The arguments after the program's name. On Windows they are taken from the
// UTF-16 command line, so that any name arrives whole, not in the ANSI code page.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// The files a FILE argument stands for. On Windows, where the shell leaves
// * and ? to the program, a name with them in its last part stands for the
// files and folders whose names match, in name order; one that matches
// nothing stays as it is (and fails as a missing file would). Elsewhere the
// shell has done this already: the argument itself.
std::vector<std::string> FilesNamedBy(const std::string& argument);

// Standard input, output and error pass bytes unchanged (on Windows, no CR
// added before LF and none taken away; text typed at a console stays text).
void UseBinaryStandardStreams();

// Whether stream is a terminal or console (not a file, pipe or NUL).
bool IsConsole(std::FILE* stream);

// Writes UTF-8 text to stream; a Windows console gets it through its wide
// API, whatever its code page.
void WriteMessage(std::FILE* stream, std::string_view text);

}  // namespace veltrano::cli
