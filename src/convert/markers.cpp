// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/markers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace veltrano {
namespace {

// A place in the text of lines, each line followed by CR LF: the column runs
// up to the line's length + 1, the LF. Behind the last line it is
// (lines, 0).
struct Place {
    std::size_t line = 0;
    std::size_t column = 0;
};

// The text of lines, each followed by CR LF, read where it lies; a byte of
// it is known by its offset, from which its place follows.
class JoinedLines {
public:
    explicit JoinedLines(std::span<const std::string_view> lines) : lines_(lines), starts_(lines.size() + 1, 0) {
        for (std::size_t line = 0; line < lines.size(); ++line)
            starts_[line + 1] = starts_[line] + PieceSize(line);
    }

    std::size_t LineCount() const { return lines_.size(); }
    std::string_view Line(std::size_t line) const { return lines_[line]; }
    std::size_t Size() const { return starts_.back(); }

    Place PlaceOf(std::size_t offset) const {
        const std::size_t line =
            static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), offset) - starts_.begin()) - 1;
        return {line, offset - starts_[line]};
    }

private:
    std::size_t PieceSize(std::size_t line) const { return lines_[line].size() + 2; }

    std::span<const std::string_view> lines_;
    std::vector<std::size_t> starts_;  // the offset of each line, and the size behind them
};

// The offsets where markers stand, one bit each, and whether any stands
// inside a passage.
class MarkerPlaces {
public:
    explicit MarkerPlaces(std::size_t size) : words_(size / 64 + 1, 0) {}

    // False when a marker stood there already.
    bool Add(std::size_t offset) {
        std::uint64_t& word = words_[offset / 64];
        const std::uint64_t bit = std::uint64_t{1} << (offset % 64);
        const bool added = (word & bit) == 0;
        word |= bit;
        return added;
    }
    void Remove(std::size_t offset) { words_[offset / 64] &= ~(std::uint64_t{1} << (offset % 64)); }

    // Whether a marker stands behind begin and before end.
    bool AnyInside(std::size_t begin, std::size_t end) const {
        if (end <= begin + 1)
            return false;
        const std::size_t first = begin + 1, last = end - 1;  // inclusive
        const std::size_t firstWord = first / 64, lastWord = last / 64;
        const std::uint64_t low = ~std::uint64_t{0} << (first % 64);
        const std::uint64_t high = ~std::uint64_t{0} >> (63 - last % 64);
        if (firstWord == lastWord)
            return (words_[firstWord] & low & high) != 0;
        if ((words_[firstWord] & low) != 0 || (words_[lastWord] & high) != 0)
            return true;
        return std::any_of(words_.begin() + static_cast<std::ptrdiff_t>(firstWord) + 1,
                           words_.begin() + static_cast<std::ptrdiff_t>(lastWord),
                           [](std::uint64_t word) { return word != 0; });
    }

private:
    std::vector<std::uint64_t> words_;
};

// The occurrences of many distinct texts, each from its own place on and
// up to its own number of them, found in one pass over the text (from the
// earliest of those places) with an automaton (Aho-Corasick) of the whole
// texts: the time grows with the text, the texts' total length and the
// occurrences kept, whatever the number of texts. The trie is built breadth
// first from the sorted texts, so that a state's children lie side by side,
// ordered by byte; the root's moves are a table.
class Occurrences {
public:
    // The automaton of texts (distinct, none empty), made before the text
    // it goes through is known.
    explicit Occurrences(const std::vector<std::string_view>& texts) : marks_(texts) {
        Build();
        LinkSuffixes();
    }

    // For each texts[m], its occurrences in text from from[m] on, in order:
    // wanted[m] of them, fewer when the text holds no more. A long text is
    // sought in two parts at once when both is given: the occurrences that
    // begin in its first half, and those in its second, each part running
    // on past its end by the longest text's length.
    std::vector<std::vector<std::size_t>> Find(const JoinedLines& text, const std::vector<std::size_t>& from,
                                               const std::vector<std::size_t>& wanted, const RunBoth& both) {
        text_ = &text;
        from_ = &from;
        wanted_ = &wanted;
        const std::size_t start = *std::min_element(from.begin(), from.end());
        Part first = NewPart(start, SIZE_MAX);
        if (!both || text.Size() - std::min(start, text.Size()) < kPartsFrom) {
            Scan(first);
            return std::move(first.found);
        }
        first.end = start + (text.Size() - start) / 2;
        Part second = NewPart(first.end, SIZE_MAX);
        both([&] { Scan(first); }, [&] { Scan(second); });
        std::vector<std::vector<std::size_t>> found = std::move(first.found);
        for (std::size_t m = 0; m < marks_.size(); ++m) {
            const std::vector<std::size_t>& more = second.found[m];
            const std::size_t take = std::min(more.size(), wanted[m] - found[m].size());
            found[m].insert(found[m].end(), more.begin(), more.begin() + static_cast<std::ptrdiff_t>(take));
        }
        return found;
    }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    // The table's size in moves (4 bytes each): 1 MB at most.
    static constexpr std::size_t kTableEntries = std::size_t{1} << 18;

    // The child of state on byte c, or kNone.
    std::uint32_t Child(std::uint32_t state, unsigned char c) const {
        const std::uint32_t first = firstChild_[state];
        const std::uint32_t count = childCount_[state];
        const unsigned char* labels = label_.data() + first;
        if (count <= 8) {
            for (std::uint32_t k = 0; k < count; ++k)
                if (labels[k] == c)
                    return first + k;
            return kNone;
        }
        const unsigned char* at = std::lower_bound(labels, labels + count, c);
        return at != labels + count && *at == c ? first + static_cast<std::uint32_t>(at - labels) : kNone;
    }

    // A state for each distinct prefix, breadth first: a state's texts (a
    // range of the sorted list) are split by their next byte into its
    // children, which are numbered in turn.
    void Build() {
        std::vector<std::uint32_t> order(marks_.size());
        for (std::uint32_t m = 0; m < order.size(); ++m)
            order[m] = m;
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return marks_[a] < marks_[b]; });
        struct Pending {
            std::uint32_t lo, hi, depth;
        };
        std::vector<Pending> pending{{0, static_cast<std::uint32_t>(order.size()), 0}};
        AddState(0, 0);
        for (std::size_t state = 0; state < pending.size(); ++state) {
            auto [lo, hi, depth] = pending[state];
            // A text that ends here sorts before those that go on.
            if (lo < hi && marks_[order[lo]].size() == depth)
                ending_[state] = static_cast<std::int32_t>(order[lo++]);
            firstChild_[state] = static_cast<std::uint32_t>(pending.size());
            while (lo < hi) {
                const unsigned char c = static_cast<unsigned char>(marks_[order[lo]][depth]);
                std::uint32_t end = lo + 1;
                while (end < hi && static_cast<unsigned char>(marks_[order[end]][depth]) == c)
                    ++end;
                AddState(static_cast<std::uint32_t>(state), c);
                pending.push_back({lo, end, depth + 1});
                ++childCount_[state];
                lo = end;
            }
        }
        rootMove_.fill(0);
        for (std::uint32_t k = 0; k < childCount_[0]; ++k)
            rootMove_[label_[firstChild_[0] + k]] = firstChild_[0] + k;
    }

    void AddState(std::uint32_t parent, unsigned char c) {
        parent_.push_back(parent);
        label_.push_back(c);
        firstChild_.push_back(0);
        childCount_.push_back(0);
        ending_.push_back(-1);
    }

    // Each state's longest proper suffix that is a state, and the next such
    // suffix where a text ends; states are numbered breadth first, so a
    // suffix is always linked before the states that need it.
    void LinkSuffixes() {
        const std::size_t states = label_.size();
        fail_.assign(states, 0);
        output_.assign(states, -1);
        for (std::uint32_t state = 1; state < states; ++state) {
            const std::uint32_t parent = parent_[state];
            if (parent != 0)
                fail_[state] = SuffixMove(fail_[parent], label_[state]);
            const std::uint32_t suffix = fail_[state];
            output_[state] = ending_[suffix] >= 0 ? static_cast<std::int32_t>(suffix) : output_[suffix];
        }
        std::vector<std::uint32_t>().swap(parent_);
        BuildTable();
        reports_.resize(states);
        for (std::size_t s = 0; s < states; ++s)
            reports_[s] = ending_[s] >= 0 || output_[s] >= 0;
    }

    // The move from a state of the automaton as built (children and
    // suffix links), for the states the table does not hold.
    std::uint32_t Move(std::uint32_t state, unsigned char c) const {
        while (state >= denseStates_) {
            // Deep states mostly have one child: their node decides alone.
            const Node& node = nodes_[state - denseStates_];
            if (node.onlyLabel == c && node.count == 1)
                return node.firstChild;
            if (node.count > 1) {
                const std::uint32_t child = Child(state, c);
                if (child != kNone)
                    return child;
            }
            state = node.fail;
        }
        return dense_[(state << rowShift_) + byteClass_[c]];
    }

    // The first states (the shallowest: they are numbered breadth first),
    // where the scan spends most of its time, get a row of moves each, one
    // per class of bytes the texts tell apart; as many as fit in a bounded
    // table. A row is its suffix state's, with its own children put in.
    void BuildTable() {
        byteClass_.fill(0);
        classes_ = 1;  // class 0: the bytes no text holds, which lead back to the root
        for (const std::string_view mark : marks_)
            for (const char c : mark)
                if (byteClass_[static_cast<unsigned char>(c)] == 0)
                    byteClass_[static_cast<unsigned char>(c)] = static_cast<std::uint16_t>(classes_++);
        // Rows of a power of two moves, so that a row is found by a shift.
        rowShift_ = static_cast<std::uint32_t>(std::bit_width(classes_ - 1));
        const std::size_t row = std::size_t{1} << rowShift_;
        const std::size_t states = label_.size();
        denseStates_ = static_cast<std::uint32_t>(std::min(states, kTableEntries / row));
        dense_.assign(std::size_t{denseStates_} * row, 0);
        for (std::uint32_t k = 0; k < childCount_[0]; ++k)
            dense_[byteClass_[label_[firstChild_[0] + k]]] = firstChild_[0] + k;
        nodes_.clear();
        nodes_.reserve(states - denseStates_);
        for (std::size_t state = denseStates_; state < states; ++state) {
            const std::uint32_t first = firstChild_[state];
            const unsigned char onlyLabel = childCount_[state] ? label_[first] : 0;
            nodes_.push_back({first, fail_[state], childCount_[state], onlyLabel});
        }
        for (std::uint32_t state = 1; state < denseStates_; ++state) {
            std::uint32_t* moves = dense_.data() + (std::size_t{state} << rowShift_);
            const std::uint32_t* suffixMoves = dense_.data() + (std::size_t{fail_[state]} << rowShift_);
            std::copy(suffixMoves, suffixMoves + classes_, moves);
            for (std::uint32_t k = 0; k < childCount_[state]; ++k)
                moves[byteClass_[label_[firstChild_[state] + k]]] = firstChild_[state] + k;
        }
    }

    // Move without the table, while the suffix links are made.
    std::uint32_t SuffixMove(std::uint32_t state, unsigned char c) const {
        while (state != 0) {
            const std::uint32_t child = Child(state, c);
            if (child != kNone)
                return child;
            state = fail_[state];
        }
        return rootMove_[c];
    }

    // The occurrences kept of those that begin from begin on and before
    // end, and what the scan of them keeps track of.
    struct Part {
        std::size_t begin, end;
        std::vector<std::vector<std::size_t>> found;
        std::vector<std::uint8_t> reports;  // a text not yet found ends at the state or a suffix of it
        std::size_t left;                   // texts that want more
    };

    Part NewPart(std::size_t begin, std::size_t end) const {
        return {begin, end, std::vector<std::vector<std::size_t>>(marks_.size()), reports_, marks_.size()};
    }

    void Scan(Part& part) {
        // The bytes an occurrence that begins before the part's end takes.
        const std::size_t stop = part.end == SIZE_MAX
                                     ? SIZE_MAX
                                     : part.end + std::max_element(marks_.begin(), marks_.end(), [](auto a, auto b) {
                                                      return a.size() < b.size();
                                                  })->size();
        std::uint32_t state = 0;
        const JoinedLines& text = *text_;
        const Place start = text.PlaceOf(part.begin);
        std::size_t offset = part.begin;
        // The bytes of a line, then its CR LF, each moved on in turn; the
        // state and the offset kept in locals, off the memory's path.
        auto feed = [this, &part, &state, &offset, stop](std::string_view bytes) {
            bytes = bytes.substr(0, std::min(bytes.size(), stop - std::min(stop, offset)));
            const std::uint32_t* const table = dense_.data();
            const std::uint16_t* const classOf = byteClass_.data();
            const std::uint8_t* const reports = part.reports.data();
            const std::uint32_t shift = rowShift_, denseStates = denseStates_;
            std::uint32_t s = state;
            const std::size_t first = offset;
            for (std::size_t k = 0; k < bytes.size(); ++k) {
                const auto byte = static_cast<unsigned char>(bytes[k]);
                s = s < denseStates ? table[(s << shift) + classOf[byte]] : Move(s, byte);
                if (reports[s]) [[unlikely]]
                    part.left -= Report(part, s, first + k);
            }
            state = s;
            offset = first + bytes.size();
        };
        for (std::size_t line = start.line; line < text.LineCount() && part.left > 0 && offset < stop; ++line) {
            const std::string_view l = text.Line(line);
            const std::size_t column = line == start.line ? start.column : 0;
            if (column < l.size())
                feed(l.substr(column));
            feed(std::string_view("\r\n").substr(column > l.size() ? column - l.size() : 0));
        }
    }

    // Keeps an occurrence of each text that ends at end and begins at or
    // behind its place (and before the part's end); how many texts now have
    // all they want. A state whose texts all have it reports no more.
    [[gnu::noinline]] std::size_t Report(Part& part, std::uint32_t state, std::size_t end) const {
        std::size_t completed = 0;
        bool sought = false;
        for (auto s = static_cast<std::int32_t>(state); s >= 0; s = output_[static_cast<std::size_t>(s)]) {
            const std::int32_t mark = ending_[static_cast<std::size_t>(s)];
            if (mark < 0)
                continue;
            const auto m = static_cast<std::size_t>(mark);
            std::vector<std::size_t>& found = part.found[m];
            if (found.size() == (*wanted_)[m])
                continue;
            if (const std::size_t begin = end + 1 - marks_[m].size(); begin >= (*from_)[m] && begin < part.end) {
                found.push_back(begin);
                if (found.size() == (*wanted_)[m]) {
                    ++completed;
                    continue;
                }
            }
            sought = true;
        }
        part.reports[state] = sought;
        return completed;
    }

    const std::vector<std::string_view>& marks_;
    // While Find goes on: what it was given.
    const JoinedLines* text_ = nullptr;
    const std::vector<std::size_t>* from_ = nullptr;
    const std::vector<std::size_t>* wanted_ = nullptr;
    // From this many bytes on, the text is sought in two parts.
    static constexpr std::size_t kPartsFrom = std::size_t{1} << 20;
    std::vector<unsigned char> label_;       // the byte that leads to a state
    std::vector<std::uint32_t> parent_;      // while the suffixes are linked
    std::vector<std::uint32_t> firstChild_;  // the children: firstChild_ on, childCount_ of them
    std::vector<std::uint16_t> childCount_;
    std::array<std::uint32_t, 256> rootMove_{};
    std::vector<std::int32_t> ending_;            // the text that ends at a state, or -1
    std::vector<std::uint32_t> fail_;             // the longest proper suffix that is a state
    std::vector<std::int32_t> output_;            // the next shorter suffix state where a text ends, or -1
    std::vector<std::uint8_t> reports_;           // a text ends at the state or a suffix of it
    std::array<std::uint16_t, 256> byteClass_{};  // up to 257 classes
    std::uint32_t classes_ = 1;
    std::uint32_t rowShift_ = 0;        // a row of dense_ holds 1 << rowShift_ moves
    std::uint32_t denseStates_ = 0;     // the states below it have a row in dense_
    std::vector<std::uint32_t> dense_;  // the moves of those states, classes_ a row
    // The other states' children and suffix, side by side in memory.
    struct Node {
        std::uint32_t firstChild, fail;
        std::uint16_t count;
        unsigned char onlyLabel;  // the first child's byte
    };
    std::vector<Node> nodes_;
};

// A marker is two bytes, C2 and then AB or BB. An occurrence of mark that
// took in a byte of a marker put in before would hold the whole marker, or
// begin with its second byte, or end with its first.
bool MayMatchAcrossMarkers(std::string_view mark) {
    return mark.find(MarkOpen) != std::string_view::npos || mark.find(MarkClose) != std::string_view::npos ||
           mark.starts_with(MarkOpen[1]) || mark.starts_with(MarkClose[1]) || mark.ends_with(MarkOpen[0]);
}

// So many occurrences of each mark are sought at first, as its first one
// may hold an earlier marker.
constexpr std::size_t kFirstOccurrences = 8;
constexpr std::size_t kNoMark = SIZE_MAX;

}  // namespace

bool HoldsMarkers(std::string_view text) {
    static_assert(MarkOpen[0] == MarkClose[0]);
    for (std::size_t at = text.find(MarkOpen[0]); at != std::string_view::npos; at = text.find(MarkOpen[0], at + 1)) {
        const std::string_view marker = text.substr(at, 2);
        if (marker == MarkOpen || marker == MarkClose)
            return true;
    }
    return false;
}

bool HoldsMarkers(std::span<const std::string_view> lines) {
    return std::any_of(lines.begin(), lines.end(), [](std::string_view line) { return HoldsMarkers(line); });
}

std::string InsertMarkers(std::string text, const std::vector<std::string>& marks) {
    if (HoldsMarkers(std::string_view(text)))
        return text;
    for (const auto& mark : marks) {
        if (mark.empty())
            continue;
        const std::size_t p = text.find(mark);
        if (p == std::string::npos)
            continue;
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
// The marks as the search needs them, and the automaton of the first round:
// every distinct mark.
namespace {

// A marker's place in the joined text: what it closes and opens there.
struct MarkerAt {
    std::size_t offset, closes, opens;
};

// Seeks more occurrences of the marks needing them, from behind the last one
// known, seven times as many as are known (all marks at first, with the
// automaton given); a mark that finds fewer than it wanted has all of its
// occurrences.
void SeekMore(const JoinedLines& text, const std::vector<std::string_view>& distinct,
              const std::vector<std::size_t>& needing, Occurrences* automaton, const RunBoth& both,
              std::vector<std::vector<std::size_t>>& occurrences, std::vector<std::uint8_t>& complete) {
    std::vector<std::string_view> texts;
    std::vector<std::size_t> from;
    std::vector<std::size_t> wanted;
    for (const std::size_t id : needing) {
        const std::vector<std::size_t>& known = occurrences[id];
        texts.push_back(distinct[id]);
        from.push_back(known.empty() ? 0 : known.back() + 1);
        wanted.push_back(std::max<std::size_t>(known.size() * 7, kFirstOccurrences));
    }
    const std::vector<std::vector<std::size_t>> more =
        automaton ? automaton->Find(text, from, wanted, both) : Occurrences(texts).Find(text, from, wanted, both);
    for (std::size_t k = 0; k < needing.size(); ++k) {
        const std::vector<std::size_t>& found = more[k];
        std::vector<std::size_t>& known = occurrences[needing[k]];
        complete[needing[k]] = found.size() < wanted[k];
        known.insert(known.end(), found.begin(), found.end());
    }
}

// The runs of the markers placed, by line and column.
std::vector<MarkerRun> RunsOf(const JoinedLines& text, const std::vector<MarkerAt>& markerPlaces) {
    std::vector<MarkerRun> markers;
    markers.reserve(markerPlaces.size());
    for (const MarkerAt& marker : markerPlaces) {
        const Place place = text.PlaceOf(marker.offset);
        markers.push_back({place.line, place.column, marker.closes, marker.opens});
    }
    return CollectMarkerRuns(std::move(markers));
}

}  // namespace

struct MarkerFinder::Search {
    bool acrossMarkers = false;
    std::vector<std::string_view> distinct;
    std::vector<std::size_t> markIds;  // each mark's place in distinct, kNoMark for an empty one
    std::optional<Occurrences> all;
};

MarkerFinder::MarkerFinder(const std::vector<std::string>& marks) : marks_(marks), search_(std::make_unique<Search>()) {
    if (std::any_of(marks.begin(), marks.end(), [](const std::string& mark) { return MayMatchAcrossMarkers(mark); })) {
        search_->acrossMarkers = true;
        return;
    }
    std::unordered_map<std::string_view, std::size_t> ids;
    search_->markIds.assign(marks.size(), kNoMark);
    for (std::size_t k = 0; k < marks.size(); ++k) {
        if (marks[k].empty())
            continue;
        const auto [id, added] = ids.try_emplace(marks[k], search_->distinct.size());
        if (added)
            search_->distinct.push_back(marks[k]);
        search_->markIds[k] = id->second;
    }
    if (!search_->distinct.empty())
        search_->all.emplace(search_->distinct);
}

MarkerFinder::~MarkerFinder() = default;

bool FindMarkerRuns(std::span<const std::string_view> lines, const std::vector<std::string>& marks,
                    std::vector<MarkerRun>& runs, const RunBoth& both) {
    return MarkerFinder(marks).Find(lines, runs, both);
}

bool MarkerFinder::Find(std::span<const std::string_view> lines, std::vector<MarkerRun>& runs, const RunBoth& both) {
    if (search_->acrossMarkers)
        return false;
    const std::vector<std::string>& marks = marks_;
    const std::vector<std::string_view>& distinct = search_->distinct;
    const std::vector<std::size_t>& markIds = search_->markIds;

    // Each mark takes the first of its occurrences that holds no earlier
    // marker, so it may need later ones than those found so far. Such marks
    // are sought again all together, from behind their last occurrence found
    // and seven times as many more; until no mark needs more, the marks from
    // the first one that needs more on are placed anew, as that one leaves
    // the places of the marks after it in doubt.
    const JoinedLines text(lines);
    std::vector<std::vector<std::size_t>> occurrences(distinct.size());
    std::vector<std::uint8_t> complete(distinct.size(), 0);  // all occurrences found
    std::vector<std::size_t> needing(distinct.size());
    std::iota(needing.begin(), needing.end(), std::size_t{0});
    std::vector<MarkerAt> markerPlaces;
    MarkerPlaces taken(text.Size() + 1);
    std::vector<std::size_t> next(distinct.size(), 0);  // earlier ones hold a marker
    std::size_t resume = 0;                             // the marks before it are placed
    for (bool firstRound = true; !needing.empty(); firstRound = false) {
        // The first round seeks every mark, in the order the automaton made
        // beforehand has them.
        SeekMore(text, distinct, needing, firstRound ? &*search_->all : nullptr, both, occurrences, complete);
        needing.clear();
        // What the marks after the first one that needs more do is undone
        // when that one has found them.
        std::size_t markersBefore = markerPlaces.size();
        std::vector<std::size_t> takenAfter;
        std::vector<std::pair<std::size_t, std::size_t>> nextBefore;
        for (std::size_t k = resume; k < marks.size(); ++k) {
            const std::size_t id = markIds[k];
            if (id == kNoMark)
                continue;
            const std::vector<std::size_t>& known = occurrences[id];
            if (!needing.empty())
                nextBefore.emplace_back(id, next[id]);
            for (; next[id] < known.size(); ++next[id]) {
                const std::size_t at = known[next[id]];
                const std::size_t end = at + marks[k].size();
                if (!taken.AnyInside(at, end)) {
                    for (const std::size_t place : {at, end})
                        if (taken.Add(place) && !needing.empty())
                            takenAfter.push_back(place);
                    markerPlaces.push_back({at, 0, 1});
                    markerPlaces.push_back({end, 1, 0});
                    break;
                }
            }
            if (next[id] == known.size() && !complete[id]) {
                if (needing.empty()) {
                    resume = k;
                    markersBefore = markerPlaces.size();
                }
                complete[id] = true;  // until it is sought again
                needing.push_back(id);
            }
        }
        if (needing.empty())
            break;
        markerPlaces.resize(markersBefore);
        for (const std::size_t place : takenAfter)
            taken.Remove(place);
        for (auto undo = nextBefore.rbegin(); undo != nextBefore.rend(); ++undo)
            next[undo->first] = undo->second;
    }
    runs = RunsOf(text, markerPlaces);
    return true;
}

}  // namespace veltrano
