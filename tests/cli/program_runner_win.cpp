// SPDX-License-Identifier: GPL-3.0-or-later
// The converter run as a separate process on Windows: CreateProcessW with a
// quoted UTF-16 command line, standard streams on files.
#include <windows.h>

#include <map>
#include <mutex>
#include <stdexcept>

#include "program_runner.h"
#include "files/utf8_path.h"

namespace veltrano::test {
namespace {

namespace fs = std::filesystem;

// One argument as the C runtime's parser reads it back: quoted when it holds
// a space, tab or quote or is empty; backslashes doubled only before a quote.
std::wstring Quoted(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    out += L'"';
    return out;
}

std::wstring CommandLine(const std::vector<std::string>& args) {
    std::wstring line = Quoted(PathFromUtf8(ConverterPath()).native());
    for (const auto& arg : args)
        line += L" " + Quoted(WideFromUtf8(arg));
    return line;
}

HANDLE InheritedFile(const fs::path& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + path.string());
    return file;
}

// Processes started and not yet waited for, by process id.
std::mutex processesMutex;
std::map<int, HANDLE> processes;

int Start(const fs::path& workDir, const std::vector<std::string>& args, DWORD flags, HANDLE in, HANDLE out,
          HANDLE err) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (in) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = err;
    }
    std::wstring line = CommandLine(args);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, in != nullptr, flags, nullptr, workDir.c_str(),
                        &startup, &process))
        throw std::runtime_error("CreateProcessW failed: " + std::to_string(GetLastError()));
    CloseHandle(process.hThread);
    std::lock_guard lock(processesMutex);
    processes[static_cast<int>(process.dwProcessId)] = process.hProcess;
    return static_cast<int>(process.dwProcessId);
}

HANDLE ProcessHandle(int pid) {
    std::lock_guard lock(processesMutex);
    const auto found = processes.find(pid);
    if (found == processes.end())
        throw std::runtime_error("no such process started");
    return found->second;
}

int ExitCodeAndForget(int pid) {
    const HANDLE process = ProcessHandle(pid);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    std::lock_guard lock(processesMutex);
    processes.erase(pid);
    return static_cast<int>(code);
}

}  // namespace

const char* ConverterPath() {
    // Copied beside the test program by the build.
    static const std::string path = [] {
        std::wstring self(32768, L'\0');
        self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
        return Utf8FromPath(fs::path(self).parent_path() / L"veltrano-convert.exe");
    }();
    return path.c_str();
}

ProgramRun RunConverter(const fs::path& workDir, const fs::path& scratchDir, const std::vector<std::string>& args,
                        const std::string& input) {
    const fs::path in = scratchDir / "stdin", out = scratchDir / "stdout", err = scratchDir / "stderr";
    WriteFileBytes(in, input);
    const HANDLE files[] = {InheritedFile(in, GENERIC_READ, OPEN_EXISTING),
                            InheritedFile(out, GENERIC_WRITE, CREATE_ALWAYS),
                            InheritedFile(err, GENERIC_WRITE, CREATE_ALWAYS)};
    int pid = 0;
    try {
        pid = Start(workDir, args, DETACHED_PROCESS, files[0], files[1], files[2]);
    } catch (...) {
        for (const HANDLE file : files)
            CloseHandle(file);
        throw;
    }
    for (const HANDLE file : files)
        CloseHandle(file);
    ProgramRun run;
    run.exitCode = WaitForExit(pid);
    run.out = ReadFileBytes(out);
    run.err = ReadFileBytes(err);
    return run;
}

int StartConverter(const fs::path& workDir, const std::vector<std::string>& args) {
    return Start(workDir, args, 0, nullptr, nullptr, nullptr);
}

int WaitForExit(int pid) {
    WaitForSingleObject(ProcessHandle(pid), INFINITE);
    return ExitCodeAndForget(pid);
}

std::optional<int> ExitCodeIfEnded(int pid) {
    if (WaitForSingleObject(ProcessHandle(pid), 0) != WAIT_OBJECT_0)
        return std::nullopt;
    return ExitCodeAndForget(pid);
}

bool SendCtrlC() {
    // To the whole console: wine sends Ctrl+Break to no process group, and a
    // process group of its own would take no Ctrl+C.
    static const bool ignored = SetConsoleCtrlHandler([](DWORD) -> BOOL { return TRUE; }, TRUE);
    return ignored && GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
}

}  // namespace veltrano::test
