// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_runner.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace veltrano::test {
namespace {

namespace fs = std::filesystem;

std::vector<char*> Argv(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(VELTRANO_CONVERT_EXE));
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// In the child after fork: only async-signal-safe calls up to exec.
[[noreturn]] void ExecInChild(const fs::path& workDir, std::vector<char*>& argv) {
    if (chdir(workDir.c_str()) == 0)
        execv(argv[0], argv.data());
    _exit(127);
}

void RedirectTo(const fs::path& path, int flags, int fd) {
    const int file = open(path.c_str(), flags, 0644);
    if (file < 0 || dup2(file, fd) < 0)
        _exit(126);
    close(file);
}

}  // namespace

int StartConverter(const fs::path& workDir, const std::vector<std::string>& args) {
    auto argv = Argv(args);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0)
        ExecInChild(workDir, argv);
    return pid;
}

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

int WaitForExit(int pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error("waitpid failed");
    return ExitCode(status);
}

std::optional<int> ExitCodeIfEnded(int pid) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid)
        return std::nullopt;
    return ExitCode(status);
}

ProgramRun RunConverter(const fs::path& workDir, const fs::path& scratchDir, const std::vector<std::string>& args,
                        const std::string& input) {
    const fs::path in = scratchDir / "stdin", out = scratchDir / "stdout", err = scratchDir / "stderr";
    WriteFileBytes(in, input);
    auto argv = Argv(args);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        RedirectTo(in, O_RDONLY, 0);
        RedirectTo(out, O_WRONLY | O_CREAT | O_TRUNC, 1);
        RedirectTo(err, O_WRONLY | O_CREAT | O_TRUNC, 2);
        ExecInChild(workDir, argv);
    }
    ProgramRun run;
    run.exitCode = WaitForExit(pid);
    run.out = ReadFileBytes(out);
    run.err = ReadFileBytes(err);
    return run;
}

ProgramRun RunShell(const fs::path& workDir, const fs::path& scratchDir, const std::string& script) {
    const fs::path out = scratchDir / "stdout", err = scratchDir / "stderr";
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        RedirectTo("/dev/null", O_RDONLY, 0);
        RedirectTo(out, O_WRONLY | O_CREAT | O_TRUNC, 1);
        RedirectTo(err, O_WRONLY | O_CREAT | O_TRUNC, 2);
        setenv("VELTRANO_CONVERT", VELTRANO_CONVERT_EXE, 1);
        if (chdir(workDir.c_str()) == 0)
            execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ProgramRun run;
    run.exitCode = WaitForExit(pid);
    run.out = ReadFileBytes(out);
    run.err = ReadFileBytes(err);
    return run;
}

const char* ConverterPath() { return VELTRANO_CONVERT_EXE; }

ProgramRun RunConverterOnTerminal(const fs::path& workDir, const std::vector<std::string>& args) {
    auto argv = Argv(args);
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        throw std::runtime_error("forkpty failed");
    if (pid == 0) {
        // Only standard error stays on the terminal.
        RedirectTo("/dev/null", O_RDONLY, 0);
        RedirectTo("/dev/null", O_WRONLY, 1);
        ExecInChild(workDir, argv);
    }
    ProgramRun run;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got > 0)
            run.err.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;  // EIO once the child has closed the terminal
    }
    close(master);
    run.exitCode = WaitForExit(pid);
    return run;
}

}  // namespace veltrano::test
