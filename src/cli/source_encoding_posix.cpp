// SPDX-License-Identifier: GPL-3.0-or-later
// The system's encodings on POSIX systems: iconv's.
#include <iconv.h>

#include <cerrno>

#include "cli/source_encoding.h"

namespace veltrano::cli {
namespace {

class Converter {
public:
    explicit Converter(const std::string& from) : cd_(iconv_open("UTF-8", from.c_str())) {}
    ~Converter() {
        if (Ok())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return cd_; }

private:
    iconv_t cd_;
};

}  // namespace

bool SystemKnowsEncoding(const std::string& name) { return Converter(name).Ok(); }

void SystemDecode(const std::string& name, std::string_view bytes, std::string& out,
                  std::vector<std::size_t>& invalid) {
    const Converter converter(name);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::string buffer(64 << 10, '\0');
    while (inLeft > 0) {
        char* to = buffer.data();
        std::size_t toLeft = buffer.size();
        const std::size_t done = iconv(converter.Get(), &in, &inLeft, &to, &toLeft);
        const int error = errno;
        out.append(buffer.data(), buffer.size() - toLeft);
        if (done != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        // A byte that starts no character (EILSEQ), or a character cut off
        // at the end (EINVAL): one replacement, and on after that byte.
        invalid.push_back(out.size());
        out += kReplacementCharacter;
        ++in;
        --inLeft;
        iconv(converter.Get(), nullptr, nullptr, nullptr, nullptr);
    }
    char* to = buffer.data();
    std::size_t toLeft = buffer.size();
    iconv(converter.Get(), nullptr, nullptr, &to, &toLeft);  // a stateful encoding's way back
    out.append(buffer.data(), buffer.size() - toLeft);
}

}  // namespace veltrano::cli
