#include "cli/mark_places.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_map>

#include "convert/markers.h"

namespace veltrano::cli {
namespace {

constexpr std::size_t kKeyBytes = 8;

bool HoldsMarker(std::string_view text) {
    return text.find(MarkOpen) != std::string_view::npos || text.find(MarkClose) != std::string_view::npos;
}

// The first bytes (up to kKeyBytes) of what stands at data, as a number.
std::uint64_t Key(const char* data, std::size_t bytes) {
    std::uint64_t key = 0;
    std::memcpy(&key, data, bytes);
    return key;
}

std::size_t Slot(std::uint64_t key, int shift) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> shift);
}


// Where in each mark of group its key is taken: keyBytes bytes at an offset.
// Short marks take their start. A long mark takes the window of kKeyBytes
// bytes that the fewest windows of all the marks share: marks picked from a
// source often start alike ("procedure T", rows of a table), while the part
// that sets a mark apart is rare in the text too, so few places of the text
// lead to a comparison.
std::vector<std::size_t> KeyOffsets(const std::vector<std::string>& marks, const std::vector<std::uint32_t>& group,
                                    std::size_t keyBytes) {
    std::vector<std::size_t> offsets(marks.size(), 0);
    if (keyBytes < kKeyBytes) return offsets;
    std::unordered_map<std::uint64_t, std::uint32_t> shared;
    for (const std::uint32_t m : group)
        for (std::size_t at = 0; at + kKeyBytes <= marks[m].size(); ++at) ++shared[Key(marks[m].data() + at, kKeyBytes)];
    for (const std::uint32_t m : group) {
        std::uint32_t fewest = UINT32_MAX;
        for (std::size_t at = 0; at + kKeyBytes <= marks[m].size(); ++at) {
            const std::uint32_t count = shared[Key(marks[m].data() + at, kKeyBytes)];
            if (count < fewest) {
                fewest = count;
                offsets[m] = at;
            }
        }
    }
    return offsets;
}

// The first occurrence in text of every mark of group, found in one pass:
// every keyBytes bytes of the text are looked up in a table of the marks'
// keys, and only a mark whose key is there is compared, at the place its key
// puts its start. Places are visited in order, so the first match of a mark
// is its first occurrence.
void FindFirst(std::string_view text, const std::vector<std::string>& marks,
               const std::vector<std::uint32_t>& group, std::size_t keyBytes, std::vector<std::size_t>& first) {
    if (group.empty() || text.size() < keyBytes) return;
    const std::vector<std::size_t> offsets = KeyOffsets(marks, group, keyBytes);
    auto keyOf = [&](std::uint32_t m) { return Key(marks[m].data() + offsets[m], keyBytes); };
    int bits = 4;
    while ((std::size_t(1) << bits) < group.size() * 4) ++bits;
    const int shift = 64 - bits;
    // Each slot's marks are a run of members, from start[slot] to start[slot + 1].
    std::vector<std::uint32_t> start((std::size_t(1) << bits) + 1, 0);
    for (const std::uint32_t m : group) ++start[Slot(keyOf(m), shift) + 1];
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<std::uint32_t> members(group.size());
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (const std::uint32_t m : group) members[fill[Slot(keyOf(m), shift)]++] = m;

    std::size_t left = group.size();
    const char* data = text.data();
    auto visit = [&](std::size_t i, std::uint64_t key) {
        const std::size_t slot = Slot(key, shift);
        for (std::uint32_t j = start[slot]; j < start[slot + 1]; ++j) {
            const std::uint32_t m = members[j];
            const std::string& mark = marks[m];
            if (i < offsets[m] || first[m] != std::string::npos) continue;
            const std::size_t at = i - offsets[m];
            if (mark.size() <= text.size() - at && std::memcmp(data + at, mark.data(), mark.size()) == 0) {
                first[m] = at;
                --left;
            }
        }
    };
    // The bulk loads whole words, masked to the key's bytes: a load of a
    // fixed size is one instruction, one of keyBytes a call.
    std::uint64_t mask = 0;
    std::memset(&mask, 0xFF, keyBytes);
    const std::size_t last = text.size() - keyBytes;
    std::size_t i = 0;
    if (text.size() >= kKeyBytes)
        for (const std::size_t bulkEnd = text.size() - kKeyBytes; i <= bulkEnd && left > 0; ++i)
            visit(i, Key(data + i, kKeyBytes) & mask);
    for (; i <= last && left > 0; ++i) visit(i, Key(data + i, keyBytes));
}

}  // namespace

std::string PlaceMarks(std::string text, const std::vector<std::string>& marks) {
    if (HoldsMarker(text)) return text;
    // A mark that holds « or », or a part of one at its ends (the second
    // byte first, the first byte last), can match across markers put in
    // before it; the plain way handles that.
    if (std::any_of(marks.begin(), marks.end(), [](const std::string& mark) {
            return HoldsMarker(mark) || mark.starts_with('\xAB') || mark.starts_with('\xBB') ||
                   mark.ends_with('\xC2');
        }))
        return InsertMarkers(std::move(text), marks);

    const std::string_view original = text;
    // One pass for the marks of each length below kKeyBytes, one for all longer.
    std::vector<std::size_t> first(marks.size(), std::string::npos);
    std::vector<std::vector<std::uint32_t>> byKey(kKeyBytes + 1);
    for (std::size_t m = 0; m < marks.size(); ++m)
        if (!marks[m].empty()) byKey[std::min(marks[m].size(), kKeyBytes)].push_back(std::uint32_t(m));
    for (std::size_t keyBytes = 1; keyBytes <= kKeyBytes; ++keyBytes)
        FindFirst(original, marks, byKey[keyBytes], keyBytes, first);

    // The markers by their place in the original text. A mark's occurrence
    // in the text as earlier marks left it is one in the original with no
    // marker strictly inside it (a mark holds no marker, so it cannot match
    // across one); it opens after the markers already at its start and closes
    // before those already at its end.
    std::map<std::size_t, std::string> markers;
    std::size_t added = 0;
    for (std::size_t m = 0; m < marks.size(); ++m) {
        const std::string& mark = marks[m];
        std::size_t at = first[m];
        while (at != std::string::npos) {
            const auto inside = markers.upper_bound(at);
            if (inside == markers.end() || inside->first >= at + mark.size()) break;
            at = original.find(mark, at + 1);
        }
        if (at == std::string::npos) continue;
        markers[at].append(MarkOpen);
        markers[at + mark.size()].insert(0, MarkClose);
        added += MarkOpen.size() + MarkClose.size();
    }
    if (markers.empty()) return text;

    std::string marked;
    marked.reserve(text.size() + added);
    std::size_t done = 0;
    for (const auto& [at, sequence] : markers) {
        marked.append(original.substr(done, at - done));
        marked += sequence;
        done = at;
    }
    marked.append(original.substr(done));
    return marked;
}

}  // namespace veltrano::cli
