// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/event_sound.h"

#ifdef VELTRANO_HAVE_CANBERRA
#include <canberra.h>

#include <memory>
#endif

namespace veltrano {

#ifdef VELTRANO_HAVE_CANBERRA
namespace {

using SoundContext = std::unique_ptr<ca_context, decltype(&ca_context_destroy)>;

// One context for the whole run; null when the desktop offers no sound
// system, which simply leaves the program silent.
ca_context* Context() {
    static const SoundContext context = [] {
        ca_context* created = nullptr;
        if (ca_context_create(&created) != CA_SUCCESS)
            return SoundContext(nullptr, &ca_context_destroy);
        ca_context_change_props(created, CA_PROP_APPLICATION_NAME, "Veltrano", nullptr);
        return SoundContext(created, &ca_context_destroy);
    }();
    return context.get();
}

}  // namespace

void PlayEventSound(const char* soundName) {
    if (ca_context* context = Context())
        ca_context_play(context, 0, CA_PROP_EVENT_ID, soundName, nullptr);
}
#else
void PlayEventSound(const char*) {}
#endif

void PlayInformationSound() { PlayEventSound("dialog-information"); }

}  // namespace veltrano
