#include "cli/page_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "cli/command_line.h"
#include "cli/temp_files.h"

namespace veltrano::cli {
namespace {

namespace fs = std::filesystem;

bool WriteAll(std::FILE* stream, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
           std::fflush(stream) == 0;
}

// A name beside target that no other run or thread picks: a per-run random
// tag and a counter, and the file is created only when it does not exist yet.
fs::path TempPathBeside(const fs::path& target) {
    static const unsigned runTag = std::random_device{}();
    static std::atomic<unsigned> counter{0};
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    name += std::to_string(runTag);
    name += '-';
    name += std::to_string(counter++);
    name += ".tmp";
    return fs::path(target).replace_filename(name);
}

bool WriteThroughTempFile(const fs::path& target, std::string_view page) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path temp = TempPathBeside(target);
        TempFileGuard guard(temp.string());
        std::FILE* file = std::fopen(temp.string().c_str(), "wbx");
        if (!file) {
            if (errno == EEXIST) continue;
            return false;
        }
        const bool written = WriteAll(file, page);
        const bool closed = std::fclose(file) == 0;
        std::error_code ec;
        if (written && closed) fs::rename(temp, target, ec);
        if (!written || !closed || ec) {
            fs::remove(temp, ec);
            return false;
        }
        return true;
    }
    return false;
}

// A device or pipe is written as it stands: replacing it by a regular file
// would break it.
bool WriteInPlace(const fs::path& target, std::string_view page) {
    std::FILE* file = std::fopen(target.string().c_str(), "wb");
    if (!file) return false;
    const bool written = WriteAll(file, page);
    return std::fclose(file) == 0 && written;
}

// A symbolic link stays in place: the file it points to is replaced.
fs::path ResolveLink(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    fs::path target = fs::weakly_canonical(path, ec);
    return ec ? path : target;
}

}  // namespace

bool WritePage(const std::string& path, std::string_view page) {
    if (path == kStandardStream) return WriteAll(stdout, page);
    const fs::path target = ResolveLink(path);
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status)) return false;
    if (fs::exists(status) && !fs::is_regular_file(status)) return WriteInPlace(target, page);
    return WriteThroughTempFile(target, page);
}

}  // namespace veltrano::cli
