// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>

#include "cli/process_io.h"
#include "files/utf8_path.h"

namespace veltrano::cli {
namespace {

HANDLE HandleOf(std::FILE* stream) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))); }

// Whether name matches pattern's * (any run) and ? (any one character).
bool Matches(std::wstring_view name, std::wstring_view pattern) {
    std::size_t n = 0, p = 0, starAt = std::wstring_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::wstring_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*')
        ++p;
    return p == pattern.size();
}

std::wstring Upper(const std::wstring& text) { return ComparablePath(text).native(); }

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i)
        args.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
    return args;
}

std::vector<std::string> FilesNamedBy(const std::string& argument) {
    const std::size_t separator = argument.find_last_of("\\/");
    const std::size_t folderLength = separator != std::string::npos               ? separator + 1
                                     : argument.size() >= 2 && argument[1] == ':' ? 2  // "C:*.pas"
                                                                                  : 0;
    const std::string folder = argument.substr(0, folderLength);
    const std::wstring pattern = Upper(WideFromUtf8(argument.substr(folderLength)));
    if (pattern.find_first_of(L"*?") == std::wstring::npos)
        return {argument};
    // Every name of the folder, matched here: FindFirstFileW would also match
    // a pattern against short names ("*.pas" finding "unit.pas2").
    std::vector<std::string> files;
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW(SystemPath(folder + "*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring_view name = found.cFileName;
            if (name != L"." && name != L".." && Matches(Upper(found.cFileName), pattern))
                files.push_back(folder + Utf8FromWide(name));
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    if (files.empty())
        return {argument};
    std::sort(files.begin(), files.end());
    return files;
}

void UseBinaryStandardStreams() {
    // Text typed at a console keeps text mode, where Ctrl+Z ends it.
    for (std::FILE* stream : {stdin, stdout, stderr})
        if (stream != stdin || !IsConsole(stream))
            _setmode(_fileno(stream), _O_BINARY);
}

// _isatty holds NUL for a terminal too; a console has a console mode.
bool IsConsole(std::FILE* stream) {
    DWORD mode = 0;
    return GetConsoleMode(HandleOf(stream), &mode);
}

void WriteMessage(std::FILE* stream, std::string_view text) {
    if (!IsConsole(stream)) {
        std::fwrite(text.data(), 1, text.size(), stream);
        return;
    }
    std::fflush(stream);
    const std::wstring wide = WideFromUtf8(text);
    DWORD written = 0;
    WriteConsoleW(HandleOf(stream), wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

}  // namespace veltrano::cli
