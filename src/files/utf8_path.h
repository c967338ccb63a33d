// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names are UTF-8 text throughout the program. POSIX takes them as the
// bytes they are; Windows names files in UTF-16, and std::filesystem there
// reads a narrow string in the ANSI code page, so names go through these.
#include <filesystem>
#include <string>
#include <string_view>

namespace veltrano {

// UTF-8 to UTF-16 and back. A lone surrogate, which a Windows file name may
// hold, is kept as its three-byte form (WTF-8), so that every name survives
// the round trip; a byte that is not UTF-8 becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

#ifdef _WIN32
std::wstring WideFromUtf8(std::string_view text);
// Into out, with its closing zero, without allocating (for a handler that
// runs when the process is ending); false when it does not fit.
bool WideFromUtf8(std::string_view text, wchar_t* out, std::size_t capacity);
// The name as the Windows API takes it: UTF-16, made whole (a device such as
// NUL comes back as \\.\NUL), in the \\?\ form when longer than MAX_PATH
// lets a name be.
std::wstring SystemPath(std::string_view name);
std::string Utf8FromWide(std::wstring_view text);
#endif

// The path named by UTF-8 text, and a path's name as UTF-8 text.
std::filesystem::path PathFromUtf8(std::string_view name);
std::string Utf8FromPath(const std::filesystem::path& path);

// The path as the file system compares names: as it is on POSIX; upper-cased
// on Windows, where "A.htm" and "a.htm" are one file.
std::filesystem::path ComparablePath(const std::filesystem::path& path);

}  // namespace veltrano
