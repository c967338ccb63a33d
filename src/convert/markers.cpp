#include "convert/markers.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>

namespace veltrano {
namespace {

// A place in the text of lines, each line followed by CR LF: the column runs
// up to the line's length + 1, the LF. Behind the last line it is
// (lines, 0).
struct Place {
    std::size_t line = 0;
    std::size_t column = 0;
    friend auto operator<=>(const Place&, const Place&) = default;
};

// The text of lines, each followed by CR LF, read where it lies.
class JoinedLines {
public:
    explicit JoinedLines(std::span<const std::string_view> lines) : lines_(lines) {}

    std::size_t LineCount() const { return lines_.size(); }
    std::string_view Line(std::size_t line) const { return lines_[line]; }

    Place Advance(Place p, std::size_t bytes) const {
        while (p.line < lines_.size() && p.column + bytes >= PieceSize(p.line)) {
            bytes -= PieceSize(p.line) - p.column;
            p = {p.line + 1, 0};
        }
        p.column += bytes;
        return p;
    }

    Place Back(Place p, std::size_t bytes) const {
        while (bytes > p.column) {
            bytes -= p.column + 1;
            --p.line;
            p.column = PieceSize(p.line) - 1;
        }
        p.column -= bytes;
        return p;
    }

    bool MatchesAt(Place p, std::string_view text) const {
        for (std::size_t line = p.line, column = p.column; !text.empty(); ++line, column = 0) {
            if (line >= lines_.size()) return false;
            const std::string_view l = lines_[line];
            if (column < l.size()) {
                const std::size_t n = std::min(text.size(), l.size() - column);
                if (l.substr(column, n) != text.substr(0, n)) return false;
                text.remove_prefix(n);
                if (text.empty()) return true;
                column += n;
            }
            const std::string_view lineBreak = std::string_view("\r\n").substr(column - l.size());
            const std::size_t n = std::min(text.size(), lineBreak.size());
            if (lineBreak.substr(0, n) != text.substr(0, n)) return false;
            text.remove_prefix(n);
        }
        return true;
    }

    std::optional<Place> Find(std::string_view text, Place from) const {
        for (std::size_t line = from.line, column = from.column; line < lines_.size(); ++line, column = 0) {
            const std::string_view l = lines_[line];
            for (; column < PieceSize(line); ++column) {
                if (column < l.size()) column = std::min(l.find(text[0], column), l.size());
                if (MatchesAt({line, column}, text)) return Place{line, column};
            }
        }
        return std::nullopt;
    }

private:
    std::size_t PieceSize(std::size_t line) const { return lines_[line].size() + 2; }

    std::span<const std::string_view> lines_;
};

// The first occurrence of each of many texts, found in one pass: an
// automaton (Aho-Corasick) over the first bytes of every text, its moves in
// one table. Where a text's first bytes are found, the whole text is
// compared. The table is kept to four megabytes by looking at fewer first
// bytes when there are many texts.
class FirstOccurrences {
public:
    FirstOccurrences(const JoinedLines& text, const std::vector<std::string_view>& marks)
        : text_(text), marks_(marks), first_(marks.size()) {
        std::size_t depth = 64;
        while (depth > 1 && !Build(depth)) depth /= 2;
        if (depth == 1) Build(1);
        Scan();
    }

    std::optional<Place>& operator[](std::size_t mark) { return first_[mark]; }

private:
    static constexpr std::size_t kBudget = std::size_t{1} << 21; // moves in the table
    static constexpr std::size_t kNoMove = 0xFFFF;               // in the trie, before the moves are filled

    bool Build(std::size_t depth) {
        std::array<bool, 256> used{};
        std::size_t states = 1;
        for (std::string_view mark : marks_) {
            states += std::min(mark.size(), depth);
            for (char c : mark.substr(0, depth)) used[static_cast<unsigned char>(c)] = true;
        }
        classes_ = 1;
        for (std::size_t c = 0; c < 256; ++c) byteClass_[c] = used[c] ? static_cast<std::uint16_t>(classes_++) : 0;
        if (depth > 1 && (states * classes_ > kBudget || states >= kNoMove)) return false;
        MakeTrie(depth);
        LinkSuffixes();
        return true;
    }

    void MakeTrie(std::size_t depth) {
        next_.assign(classes_, kNoMove);
        ending_.assign(1, {});
        depth_.assign(1, 0);
        for (std::uint32_t m = 0; m < marks_.size(); ++m) {
            std::size_t state = 0;
            for (char c : marks_[m].substr(0, depth)) {
                const std::size_t move = state * classes_ + byteClass_[static_cast<unsigned char>(c)];
                if (next_[move] == kNoMove) {
                    next_[move] = static_cast<std::uint16_t>(ending_.size());
                    ending_.emplace_back();
                    depth_.push_back(depth_[state] + 1);
                    next_.resize(next_.size() + classes_, kNoMove);
                }
                state = next_[move];
            }
            ending_[state].push_back(m);
        }
    }

    // The missing moves, breadth first, from the state of the longest suffix
    // in the trie; and for each state the next such suffix where texts end.
    void LinkSuffixes() {
        std::vector<std::uint16_t> fail(ending_.size(), 0);
        output_.assign(ending_.size(), -1);
        std::vector<std::size_t> queue;
        for (std::size_t c = 0; c < classes_; ++c) {
            if (next_[c] == kNoMove) next_[c] = 0;
            else queue.push_back(next_[c]);
        }
        for (std::size_t q = 0; q < queue.size(); ++q) {
            const std::size_t state = queue[q];
            for (std::size_t c = 0; c < classes_; ++c) {
                std::uint16_t& move = next_[state * classes_ + c];
                const std::uint16_t viaFail = next_[std::size_t{fail[state]} * classes_ + c];
                if (move == kNoMove) {
                    move = viaFail;
                    continue;
                }
                fail[move] = viaFail;
                output_[move] = ending_[viaFail].empty() ? output_[viaFail] : viaFail;
                queue.push_back(move);
            }
        }
    }

    void Scan() {
        reports_.resize(ending_.size());
        for (std::size_t s = 0; s < ending_.size(); ++s) reports_[s] = !ending_[s].empty() || output_[s] >= 0;
        std::size_t left = marks_.size();
        std::size_t state = 0;
        for (std::size_t line = 0; line < text_.LineCount() && left > 0; ++line) {
            const std::string_view l = text_.Line(line);
            for (std::size_t column = 0; column < l.size() + 2; ++column) {
                const char c = column < l.size() ? l[column] : "\r\n"[column - l.size()];
                state = next_[state * classes_ + byteClass_[static_cast<unsigned char>(c)]];
                if (reports_[state]) left -= Report(state, {line, column});
            }
        }
    }

    // The texts whose first bytes end at end and that occur there whole,
    // taken off the lists; how many. A state whose lists have all emptied
    // reports no more.
    [[gnu::noinline]] std::size_t Report(std::size_t state, Place end) {
        std::size_t found = 0;
        bool sought = false;
        for (auto s = static_cast<std::int32_t>(state); s >= 0; s = output_[static_cast<std::size_t>(s)]) {
            std::vector<std::uint32_t>& ending = ending_[static_cast<std::size_t>(s)];
            if (ending.empty()) continue;
            const Place start = text_.Back(end, depth_[static_cast<std::size_t>(s)] - 1);
            for (std::size_t k = 0; k < ending.size();) {
                if (text_.MatchesAt(start, marks_[ending[k]])) {
                    first_[ending[k]] = start;
                    ending[k] = ending.back();
                    ending.pop_back();
                    ++found;
                } else {
                    ++k;
                }
            }
            sought = sought || !ending.empty();
        }
        reports_[state] = sought;
        return found;
    }

    const JoinedLines& text_;
    const std::vector<std::string_view>& marks_;
    std::vector<std::optional<Place>> first_;
    std::array<std::uint16_t, 256> byteClass_{};
    std::size_t classes_ = 1;
    std::vector<std::uint16_t> next_;                // state * classes_ + class
    std::vector<std::vector<std::uint32_t>> ending_; // texts still sought whose first bytes end at a state
    std::vector<std::size_t> depth_;
    std::vector<std::int32_t> output_; // the next shorter suffix state where texts end, or -1
    std::vector<std::uint8_t> reports_; // texts end at the state or a suffix of it
};

// A marker is two bytes, C2 and then AB or BB. An occurrence of mark that
// took in a byte of a marker put in before would hold the whole marker, or
// begin with its second byte, or end with its first.
bool MayMatchAcrossMarkers(std::string_view mark) {
    return mark.find(MarkOpen) != std::string_view::npos || mark.find(MarkClose) != std::string_view::npos ||
           mark.starts_with(MarkOpen[1]) || mark.starts_with(MarkClose[1]) || mark.ends_with(MarkOpen[0]);
}

}  // namespace

bool HoldsMarkers(std::string_view text) {
    static_assert(MarkOpen[0] == MarkClose[0]);
    for (std::size_t at = text.find(MarkOpen[0]); at != std::string_view::npos; at = text.find(MarkOpen[0], at + 1)) {
        const std::string_view marker = text.substr(at, 2);
        if (marker == MarkOpen || marker == MarkClose) return true;
    }
    return false;
}

bool HoldsMarkers(std::span<const std::string_view> lines) {
    return std::any_of(lines.begin(), lines.end(), [](std::string_view line) { return HoldsMarkers(line); });
}

std::string InsertMarkers(std::string text, const std::vector<std::string>& marks) {
    if (HoldsMarkers(std::string_view(text))) return text;
    for (const auto& mark : marks) {
        if (mark.empty()) continue;
        const std::size_t p = text.find(mark);
        if (p == std::string::npos) continue;
        text.insert(p + mark.size(), MarkClose);
        text.insert(p, MarkOpen);
    }
    return text;
}

std::vector<MarkerRun> CollectMarkerRuns(std::vector<MarkerRun> markers) {
    std::sort(markers.begin(), markers.end(), [](const MarkerRun& a, const MarkerRun& b) {
        return a.line != b.line ? a.line < b.line : a.offset < b.offset;
    });
    std::vector<MarkerRun> runs;
    for (const MarkerRun& marker : markers) {
        if (!runs.empty() && runs.back().line == marker.line && runs.back().offset == marker.offset) {
            runs.back().closes += marker.closes;
            runs.back().opens += marker.opens;
        } else {
            runs.push_back(marker);
        }
    }
    return runs;
}

// A mark without a marker byte matches only bytes of the lines. In the text
// with earlier markers put in, its first occurrence is therefore the first
// one in the lines' text that no earlier marker stands inside; and its «
// goes behind the markers already at its start, its » before those at its
// end, so that each place collects closing markers, then opening ones.
bool FindMarkerRuns(std::span<const std::string_view> lines, const std::vector<std::string>& marks,
                    std::vector<MarkerRun>& runs) {
    if (std::any_of(marks.begin(), marks.end(), [](const std::string& mark) { return MayMatchAcrossMarkers(mark); }))
        return false;
    std::vector<std::string_view> distinct;
    std::unordered_map<std::string_view, std::size_t> ids;
    for (const std::string& mark : marks)
        if (!mark.empty() && ids.try_emplace(mark, distinct.size()).second) distinct.push_back(mark);

    const JoinedLines text(lines);
    FirstOccurrences first(text, distinct);
    std::set<Place> taken; // places where markers stand
    std::vector<MarkerRun> markers;
    for (const std::string& mark : marks) {
        if (mark.empty()) continue;
        std::optional<Place>& at = first[ids.at(mark)];
        while (at) {
            const Place end = text.Advance(*at, mark.size());
            const auto inside = taken.upper_bound(*at);
            if (inside == taken.end() || !(*inside < end)) {
                taken.insert({*at, end});
                markers.push_back({at->line, at->column, 0, 1});
                markers.push_back({end.line, end.column, 1, 0});
                break;
            }
            at = text.Find(mark, text.Advance(*at, 1));
        }
    }
    runs = CollectMarkerRuns(std::move(markers));
    return true;
}

}  // namespace veltrano
