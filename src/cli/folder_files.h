// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Pascal files of a folder and the folders in it, for --recursive.
#include <string>
#include <vector>

namespace veltrano::cli {

struct FolderFile {
    std::string path;            // the folder's path joined with the file's
    std::string relativeFolder;  // where it lies under the folder ("" directly in it)
};

// Whether path names a folder (a link to one too).
bool IsFolder(const std::string& path);

// The files named *.pas, *.pp, *.inc, *.dpr or *.lpr (in any case) in folder
// and the folders under it, sorted by path, so that a run's order and its
// report do not depend on the file system. Links to folders are not
// followed (a link may lead back up the tree); folders that cannot be read
// are passed over.
std::vector<FolderFile> PascalFilesIn(const std::string& folder);

}  // namespace veltrano::cli
