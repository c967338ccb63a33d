// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding the next of a few bytes in a long text, sixteen bytes at a step
// where the processor has SSE2 (every x86-64 does), else one at a time.
// Where BYTE_SCAN_16 is defined, the Mask16 functions look at the sixteen
// bytes from p and set bit k for byte k.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltrano {

#if defined(__SSE2__)
#define BYTE_SCAN_16 1

// Bytes equal to one of Bytes.
template <unsigned char... Bytes>
inline unsigned BytesMask16(const char* p) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i any = _mm_setzero_si128();
    ((any = _mm_or_si128(any, _mm_cmpeq_epi8(chunk, _mm_set1_epi8(static_cast<char>(Bytes))))), ...);
    return static_cast<unsigned>(_mm_movemask_epi8(any));
}

// Bytes that continue a UTF-8 character (10xxxxxx: -128 to -65 as signed).
inline unsigned ContinuationMask16(const char* p) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(chunk, _mm_set1_epi8(-64))));
}

// Copies n bytes, 1 to 15, in two overlapping moves of a fixed size
// rather than through a call.
inline void CopyShort(char* to, const char* from, std::size_t n) {
    if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// Calls onMask(offset, mask) for the text from from on, sixteen bytes at a
// time: bit k of mask for the byte at offset + k, for the bytes maskOf(p)
// picks among the sixteen at p (and bit 16 + k for a second set of bytes,
// if it picks one). The last piece may be shorter: it is read from the
// text's last sixteen bytes (or a copy of a shorter text), and its mask has
// only its own bytes' bits. onMask returns false to stop.
template <class MaskOf, class OnMask>
inline void ForEachMask16(std::string_view text, std::size_t from, MaskOf&& maskOf, OnMask&& onMask) {
    const char* const p = text.data();
    const std::size_t n = text.size();
    std::size_t i = from;
    for (; i + 16 <= n; i += 16)
        if (!onMask(i, maskOf(p + i)))
            return;
    if (i >= n)
        return;
    const auto left = static_cast<unsigned>(n - i);
    std::uint32_t mask;
    if (n >= 16) {
        mask = maskOf(p + n - 16);
        mask = (mask & 0xFFFF) >> (16 - left) | (mask >> 16 >> (16 - left)) << 16;
    } else {
        char copy[16] = {};
        CopyShort(copy, p + i, left);
        mask = maskOf(copy) & ((1u << left) - 1) * 0x10001u;
    }
    onMask(i, mask);
}
#endif

// The position of the first of Bytes in text at or after from, or the
// text's size.
template <unsigned char... Bytes>
inline std::size_t FindAnyOf(std::string_view text, std::size_t from) {
#if defined(BYTE_SCAN_16)
    std::size_t at = text.size();
    ForEachMask16(text, from, BytesMask16<Bytes...>, [&](std::size_t offset, unsigned found) {
        if (!found)
            return true;
        at = offset + static_cast<std::size_t>(std::countr_zero(found));
        return false;
    });
    return at;
#else
    for (std::size_t i = from; i < text.size(); ++i)
        if (((static_cast<unsigned char>(text[i]) == Bytes) || ...))
            return i;
    return text.size();
#endif
}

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
        if (found)
            return static_cast<std::size_t>(p - text.data()) + static_cast<std::size_t>(std::countr_zero(found));
    }
#endif
    for (; p < end; ++p)
        if (*p == '\r' || *p == '\n')
            return static_cast<std::size_t>(p - text.data());
    return std::string_view::npos;
}

// The position of the last of Bytes in text at or after from, or npos.
template <unsigned char... Bytes>
inline std::size_t FindLastAnyOf(std::string_view text, std::size_t from) {
    const char* const begin = text.data() + from;
    const char* p = text.data() + text.size();
#if defined(BYTE_SCAN_16)
    for (; p - begin >= 16; p -= 16) {
        if (const unsigned found = BytesMask16<Bytes...>(p - 16))
            return static_cast<std::size_t>(p - text.data()) - 1 -
                   static_cast<std::size_t>(std::countl_zero(found) - 16);
    }
#endif
    while (p > begin) {
        const auto byte = static_cast<unsigned char>(*--p);
        if (((byte == Bytes) || ...))
            return static_cast<std::size_t>(p - text.data());
    }
    return std::string_view::npos;
}

// The position of the last CR or LF of text at or after from, or npos.
inline std::size_t FindLastLineBreak(std::string_view text, std::size_t from) {
    return FindLastAnyOf<'\r', '\n'>(text, from);
}

}  // namespace veltrano
