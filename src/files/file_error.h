// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file that could not be opened or written, with the system's reason: the
// one form in which the converter and the window tell of a failed file, and
// the one place where it is put into words.
#include <string>
#include <string_view>

namespace veltrano {

struct FileError {
    enum class Action { Open, Create };
    Action action = Action::Create;
    std::string path;
    // The system's reason ("No space left on device"), or why the file was
    // refused; empty when there is none to give.
    std::string reason;
};

// The failure of opening or creating path, with the reason for an error
// number (ErrorText).
FileError OpenError(std::string path, int error);
FileError CreateError(std::string path, int error);

// A user's text (a file or encoding name) as a message may echo it: control
// characters as \x1b (C1 ones as \u009b) and bytes that are not UTF-8 as
// \377, so that a name cannot move a terminal's cursor or garble a line.
std::string EscapedForMessage(std::string_view text);

// Where the old content of path is kept since a rewrite of it was cut off
// (LeftoverOldContent): "PATH was being rewritten when its writer was
// stopped; its old content is kept in COPY", names escaped.
std::string LeftoverCopyText(const std::string& path, const std::string& copy);

// One line for the converter: "Cannot create file PATH: REASON", the path
// escaped as above (and so in the window's box).
std::string MessageLine(const FileError& error);
// The window's error box: "Cannot create file PATH." with the reason on a
// line of its own.
std::string MessageBoxText(const FileError& error);

}  // namespace veltrano
