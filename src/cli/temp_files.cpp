#include "cli/temp_files.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#define unlink _unlink
#else
#include <unistd.h>
#endif

namespace veltrano::cli {
namespace {

// The signal handler may only touch lock-free atomics and fixed buffers, so
// the registry is a fixed set of slots, one per file being written.
struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<bool> active{false};
    char path[4096];
};

std::array<Slot, 64> slots;

extern "C" void RemoveTempFilesAndReraise(int signal) {
    for (Slot& slot : slots)
        if (slot.active.load(std::memory_order_acquire)) unlink(slot.path);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void HandleUnlessIgnored(int signal) {
    if (std::signal(signal, RemoveTempFilesAndReraise) == SIG_IGN) std::signal(signal, SIG_IGN);
}

}  // namespace

void RemoveTempFilesOnInterrupt() {
    HandleUnlessIgnored(SIGINT);
    HandleUnlessIgnored(SIGTERM);
#ifdef SIGHUP
    HandleUnlessIgnored(SIGHUP);
#endif
}

TempFileGuard::TempFileGuard(const std::string& path) : slot_(-1) {
    if (path.size() >= sizeof(Slot::path)) return;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        bool expected = false;
        if (slots[i].taken.compare_exchange_strong(expected, true)) {
            std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
            slots[i].active.store(true, std::memory_order_release);
            slot_ = i;
            return;
        }
    }
    // More files in flight than slots: this one is simply not cleaned up on interrupt.
}

TempFileGuard::~TempFileGuard() {
    if (slot_ < 0) return;
    slots[slot_].active.store(false, std::memory_order_release);
    slots[slot_].taken.store(false);
}

}  // namespace veltrano::cli
