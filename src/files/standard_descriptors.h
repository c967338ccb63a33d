// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program started with standard input, output or error closed would hand
// out 0, 1 or 2 to the first files it opens, and then write its messages
// into them (a page, a settings file).

namespace veltrano {

// Opens the null device on each of descriptors 0, 1 and 2 that is closed;
// the first thing a program does.
void OpenClosedStandardDescriptors();

}  // namespace veltrano
