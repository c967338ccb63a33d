#include "cli/input_file.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "cli/command_line.h"

namespace veltrano::cli {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool AppendStream(std::FILE* stream, bool stopAtNul, std::string& bytes) {
    std::array<char, 1 << 16> chunk;
    for (;;) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), stream);
        const void* nul = stopAtNul ? std::memchr(chunk.data(), '\0', got) : nullptr;
        if (nul) {
            bytes.append(chunk.data(), static_cast<const char*>(nul) - chunk.data());
            return true;
        }
        bytes.append(chunk.data(), got);
        if (got < chunk.size()) return !std::ferror(stream);
    }
}

}  // namespace

std::optional<std::string> ReadInputBytes(const std::string& path) {
    std::string bytes;
    if (path == kStandardStream) {
        if (!AppendStream(stdin, true, bytes)) return std::nullopt;
        return bytes;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || fs::is_directory(status)) return std::nullopt;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    const bool regular = fs::is_regular_file(status);
    if (regular) {
        // Sized up front, the buffer is never regrown: peak memory stays at the file's size.
        const auto size = fs::file_size(path, ec);
        if (!ec) bytes.reserve(size);
    }
    if (!AppendStream(file.get(), !regular, bytes)) return std::nullopt;
    return bytes;
}

}  // namespace veltrano::cli
