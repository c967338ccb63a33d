// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inside the file writer: what safe_file.cpp shares with the system's half of
// the writer (safe_file_posix.cpp or safe_file_win.cpp).
#include <cstddef>
#include <cstdint>
#include <string>

namespace veltrano::files {

// ---- Provided by the system's half ------------------------------------------
int CloseFile(int fd);
// Removes a temporary file; safe in a signal handler on POSIX.
void RemoveFile(const char* path);
// Writes all of data, at offset when positioned; 0 or the error.
int WriteFully(int fd, const char* data, std::size_t size, std::int64_t offset, bool positioned);
// Where the folder part of path ends (0: none), and the longest name the
// folder's file system takes, in bytes of UTF-8.
std::size_t FolderLength(const std::string& path);
std::size_t NameMax(const std::string& folder);
// This process's id, which the temporary names carry.
unsigned long ProcessId();
// Whether process pid has ended (false while it runs, or cannot be told).
bool ProcessEnded(unsigned long pid);
// Whether path is a regular file of the user's own, last written before
// this process started.
bool OwnFileFromBefore(const std::string& path);
// The file a write of path writes: where a chain of symbolic links ends.
std::string WrittenPath(const std::string& path);

// ---- Provided by safe_file.cpp ----------------------------------------------
// A name in target's folder that no other run or thread picks:
// ".NAME.PID-N.tmp", NAME cut to stay within the folder's limit.
std::string TempPathBeside(const std::string& target);
// The name a copy of target's old content is kept under while target is
// rewritten in place: its temporary name ending in ".old".
std::string OldCopyPath(const std::string& temp);
// Removes, once per folder and process, the temporary files of this naming
// scheme in target's folder that writers now gone left behind (killed).
void RemoveStaleTempsBeside(const std::string& target);

// Temporary files being written, for removal when the process is ended. The
// registry is a fixed set of slots, which a signal handler may read.
// RegisterTemp gives the slot, or -1 when all are taken (the file is then
// not removed on a signal).
int RegisterTemp(const std::string& path);
void UnregisterTemp(int& slot);
// Removes every registered file; safe in a signal handler on POSIX.
void RemoveRegisteredTemps();

}  // namespace veltrano::files
