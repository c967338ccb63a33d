#pragma once
// Temporary files that must not outlive the program: when it is interrupted
// (Ctrl+C, a termination request) the files still being written are removed.
#include <string>

namespace veltrano::cli {

// Removes the registered temporary files on SIGINT, SIGTERM and SIGHUP, then
// lets the signal end the program as it would have. A signal the program was
// started with ignored stays ignored.
void RemoveTempFilesOnInterrupt();

// Registers a temporary file's path for removal on interrupt for as long as
// the guard lives.
class TempFileGuard {
public:
    explicit TempFileGuard(const std::string& path);
    ~TempFileGuard();
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;

private:
    int slot_;
};

}  // namespace veltrano::cli
