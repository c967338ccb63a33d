// SPDX-License-Identifier: GPL-3.0-or-later
// The system's encodings on POSIX systems: iconv's.
#include <iconv.h>

#include <cerrno>
#include <memory>

#include "encoding/source_encoding.h"

namespace veltrano {
namespace {

// Owns one iconv descriptor converting from `from` to `to` (UTF-8 unless given). When iconv_open
// fails it returns -1, which makes Ok false and makes the destructor skip iconv_close.
class IconvHandle {
public:
    explicit IconvHandle(const std::string& from, const std::string& to = "UTF-8")
        : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~IconvHandle() {
        if (Ok())
            iconv_close(cd_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return cd_; }

private:
    iconv_t cd_;
};

}  // namespace

// A name is known when iconv can open a conversion from it to UTF-8; the handle is closed again at
// once.
bool SystemKnowsEncoding(const std::string& name) { return IconvHandle(name).Ok(); }

void SystemDecode(const std::string& name, std::string_view bytes, std::string& out,
                  std::vector<std::size_t>& invalid) {
    const IconvHandle converter(name);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    // Each iconv call writes into 64 KiB of output. E2BIG only means this buffer filled, so the
    // loop appends what was written and calls again.
    std::string buffer(64 << 10, '\0');
    while (inLeft > 0) {
        char* to = buffer.data();
        std::size_t toLeft = buffer.size();
        const std::size_t done = iconv(converter.Get(), &in, &inLeft, &to, &toLeft);
        // errno is saved right after iconv, because out.append may change it.
        const int error = errno;
        out.append(buffer.data(), buffer.size() - toLeft);
        // Success, or a full buffer, just continues the loop.
        if (done != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        // A byte that starts no character (EILSEQ), or a character cut off
        // at the end (EINVAL): one replacement, and on after that byte.
        invalid.push_back(out.size());
        out += kReplacementCharacter;
        // Moves past one input byte after the replacement.
        ++in;
        --inLeft;
        // Resets the shift state, so a stateful encoding starts afresh after the bad byte.
        iconv(converter.Get(), nullptr, nullptr, nullptr, nullptr);
    }
    char* to = buffer.data();
    std::size_t toLeft = buffer.size();
    iconv(converter.Get(), nullptr, nullptr, &to, &toLeft);  // a stateful encoding's way back
    out.append(buffer.data(), buffer.size() - toLeft);
}

struct SystemEncoder::Converter {
    // This converter runs from UTF-8 to the named encoding, the reverse of SystemDecode's.
    explicit Converter(const std::string& name) : handle("UTF-8", name) {}
    IconvHandle handle;
};

SystemEncoder::SystemEncoder(const std::string& name) : converter_(std::make_unique<Converter>(name)) {}
SystemEncoder::~SystemEncoder() = default;

bool SystemEncoder::Append(std::string_view utf8, std::string& out, char32_t& unencodable) {
    const iconv_t cd = converter_->handle.Get();
    // Each piece starts from the initial shift state, because pieces are converted one at a time.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const std::size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
        const int error = errno;
        out.append(buffer, sizeof buffer - toLeft);
        // On any other error, in points at the character iconv stopped on, and that character is
        // read back from utf8 to report it. Output already appended stays in out.
        if (done == static_cast<std::size_t>(-1) && error != E2BIG) {
            std::size_t at = std::size_t(in - utf8.data());
            unencodable = ReadUtf8(utf8, at);
            return false;
        }
    }
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &to, &toLeft);  // a stateful encoding's way back
    out.append(buffer, sizeof buffer - toLeft);
    return true;
}

}  // namespace veltrano
