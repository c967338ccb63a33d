// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's own event sounds, by their freedesktop sound-theme names
// ("window-minimized", "dialog-information", ...). Where the desktop has no
// sound system the calls do nothing.
namespace veltrano {

// Starts the sound and returns at once; it plays while the program goes on.
void PlayEventSound(const char* soundName);

// The sound that goes with an information question, such as the save question.
void PlayInformationSound();

}  // namespace veltrano
