// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the built veltrano-convert as a separate process, the way a user does.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace veltrano::test {

struct ProgramRun {
    int exitCode = -1;  // 128 + signal number when a signal ended it
    std::string out;
    std::string err;
};

// Runs veltrano-convert with args (UTF-8) in folder workDir, input on its
// standard input; its output is collected through files in scratchDir.
ProgramRun RunConverter(const std::filesystem::path& workDir, const std::filesystem::path& scratchDir,
                        const std::vector<std::string>& args, const std::string& input = "");

// The path of the built veltrano-convert.
const char* ConverterPath();

// Starts veltrano-convert in workDir without waiting; returns its process id.
int StartConverter(const std::filesystem::path& workDir, const std::vector<std::string>& args);
// Waits for a process started by StartConverter; its exit code as above.
int WaitForExit(int pid);
// The exit code of a process started by StartConverter if it has ended.
std::optional<int> ExitCodeIfEnded(int pid);

#ifdef _WIN32
// Sends Ctrl+C to the processes started by StartConverter (to every process
// on this one's console; this one ignores it). False when there is no console.
bool SendCtrlC();
#else
// Runs script with /bin/sh -c in workDir, $VELTRANO_CONVERT naming the built
// program: for runs under limits (ulimit) or as another user (setpriv).
ProgramRun RunShell(const std::filesystem::path& workDir, const std::filesystem::path& scratchDir,
                    const std::string& script);

// Runs veltrano-convert with its standard error on a pseudo-terminal and
// returns what it wrote there.
ProgramRun RunConverterOnTerminal(const std::filesystem::path& workDir, const std::vector<std::string>& args);
#endif

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace veltrano::test
