#pragma once
// Finding the next of a few bytes in a long text, sixteen bytes at a step
// where the processor has SSE2 (every x86-64 does), else one at a time.
#include <bit>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltrano {

// The position of the first CR or LF of text at or after from, or npos.
inline std::size_t FindLineBreak(std::string_view text, std::size_t from) {
    const char* p = text.data() + from;
    const char* const end = text.data() + text.size();
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto found = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
        if (found) return static_cast<std::size_t>(p - text.data()) + static_cast<std::size_t>(std::countr_zero(found));
    }
#endif
    for (; p < end; ++p)
        if (*p == '\r' || *p == '\n') return static_cast<std::size_t>(p - text.data());
    return std::string_view::npos;
}

}  // namespace veltrano
