// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/folder_files.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "files/utf8_path.h"

namespace veltrano::cli {
namespace {

namespace fs = std::filesystem;

// Extensions are compared with their leading dot, after lower-casing, so "Unit.PAS" matches
// ".pas".
constexpr std::array<std::string_view, 5> kPascalExtensions = {".pas", ".pp", ".inc", ".dpr", ".lpr"};

bool IsPascalFile(const fs::path& path) {
    std::string extension = Utf8FromPath(path.extension());
    // Only ASCII A to Z are lowered; every other byte of the UTF-8 extension is compared as it
    // stands.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return std::find(kPascalExtensions.begin(), kPascalExtensions.end(), extension) != kPascalExtensions.end();
}

}  // namespace

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(PathFromUtf8(path), ec);
}

std::vector<FolderFile> PascalFilesIn(const std::string& folder) {
    const fs::path root = PathFromUtf8(folder);
    std::vector<FolderFile> files;
    std::error_code ec;
    // If root cannot be opened, ec is set here and the loop never runs, so the result is an empty
    // list.
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    // A failing increment sets ec and ends the walk; the files found up to then are still sorted
    // and returned.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code statusError;
        // An entry whose status cannot be read counts as not a regular file and is skipped;
        // statusError is not reported.
        if (!it->is_regular_file(statusError) || !IsPascalFile(it->path()))
            continue;
        // For root/a/b/x.pas this gives "a/b"; for root/x.pas the parent path is empty, so
        // relativeFolder is "".
        const fs::path relative = it->path().lexically_relative(root).parent_path();
        files.push_back({Utf8FromPath(it->path()), relative.empty() ? std::string() : Utf8FromPath(relative)});
    }
    // Comparing the UTF-8 strings byte by byte gives the same order on every run and every file
    // system.
    std::sort(files.begin(), files.end(), [](const FolderFile& a, const FolderFile& b) { return a.path < b.path; });
    return files;
}

}  // namespace veltrano::cli
