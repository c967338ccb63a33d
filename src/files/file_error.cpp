// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_error.h"

#include <utility>

#include "files/safe_file.h"

namespace veltrano {
namespace {

std::string Cannot(const FileError& error) {
    return (error.action == FileError::Action::Open ? "Cannot open file " : "Cannot create file ") + error.path;
}

}  // namespace

FileError OpenError(std::string path, int error) {
    return {FileError::Action::Open, std::move(path), ErrorText(error)};
}

FileError CreateError(std::string path, int error) {
    return {FileError::Action::Create, std::move(path), ErrorText(error)};
}

std::string MessageLine(const FileError& error) {
    return error.reason.empty() ? Cannot(error) : Cannot(error) + ": " + error.reason;
}

std::string MessageBoxText(const FileError& error) {
    return error.reason.empty() ? Cannot(error) + "." : Cannot(error) + ".\n" + error.reason;
}

}  // namespace veltrano
