// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/page_sink.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "convert/document_text.h"
#include "convert/line_ranges.h"
#include "convert/page_part.h"
#include "convert/markers.h"
#include "files/safe_file.h"

namespace veltrano::cli {
namespace {

// Below this, a second core costs more than it saves.
constexpr std::size_t kSplitMin = 64 << 10;
// A block's pieces: enough that the core which finishes first waits for
// little of one, few enough that each is long against a clear start's cost.
constexpr std::size_t kPiecesPerBlock = 16;

void Collect(std::string_view text, std::vector<std::string_view>& lines) {
    lines.clear();
    ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
}

std::size_t CountLines(std::string_view text) {
    std::size_t count = 0;
    ForEachLine(text, [&](std::string_view) { ++count; });
    return count;
}

// Whether lines starting in a and in b are converted alike: FInComment
// counts only while a comment is open (a line clears it otherwise).
bool SameStart(const CommentState& a, const CommentState& b) {
    return a.FCommentOpen == b.FCommentOpen && (a.FInComment && a.FCommentOpen) == (b.FInComment && b.FCommentOpen);
}

}  // namespace

PageSink::PageSink(FileWriter& writer, const JobOptions& options)
    : writer_(writer),
      blockSize_(std::max<std::size_t>(options.blockSize, 1)),
      // Only the classic page's lines depend on nothing but the comment state before them.
      split_(options.split && options.style == PageStyle::Classic && options.rules == ColouringRules::Classic),
      twoCores_(options.split) {
    options_.numbering = options.numbering;
    options_.fragment = options.fragment;
    options_.firstNumber = options.firstNumber;
    options_.style = options.style;
    options_.rules = options.rules;
    options_.tabWidth = options.tabWidth;
    options_.anchorPrefix = options.anchorPrefix;
    options_.language = options.language;
    options_.colorScheme = options.colorScheme;
    options_.styleSheetLink = options.styleSheetLink;
    markLines_ = options.markLines;
    lineRange_ = options.lineRange;
    if (split_)
        second_thread_.Prepare();
}

bool PageSink::Head(std::string_view title) {
    AppendPageHead(title, options_, out_);
    const bool sent = Send(out_);
    out_.clear();
    return sent;
}

bool PageSink::Lines(std::string_view text) {
    while (!text.empty()) {
        // Blocks end just after an LF: that always ends a line.
        std::size_t end = text.size();
        if (end > blockSize_) {
            const std::size_t lf = text.find('\n', blockSize_ - 1);
            if (lf != std::string_view::npos)
                end = lf + 1;
        }
        if (!Block(text.substr(0, end)))
            return false;
        text.remove_prefix(end);
    }
    return true;
}

bool PageSink::MarkedLines(std::string_view text, const MarkTexts& marks) {
    const RunBoth both = [this](const std::function<void()>& first, const std::function<void()>& second) {
        if (!twoCores_ || !second_thread_.Start(second)) {
            first();
            second();
            return;
        }
        // What the second works on stays until it is done, whatever the
        // first throws.
        try {
            first();
        } catch (...) {
            try {
                second_thread_.Wait();
            } catch (...) {
            }
            throw;
        }
        second_thread_.Wait();
    };
    // The search is set up while the lines are found.
    std::vector<std::string_view> lines;
    std::optional<MarkerFinder> finder;
    both([&] { Collect(text, lines); }, [&] { finder.emplace(marks); });
    std::vector<MarkerRun> runs;
    if (!finder->Find(lines, runs, twoCores_ ? both : RunBoth())) {
        // Marks that hold « or » are put into the text itself, which the
        // core does in one call.
        return Whole(lines, marks);
    }
    std::string storage;
    const std::vector<std::string_view> marked = LinesWithMarkers(lines, runs, storage);
    std::vector<std::string_view>().swap(lines);
    return LineBlocks(marked);
}

bool PageSink::SelectedLines(std::string_view text, const MarkTexts& marks) {
    std::vector<std::string_view> lines;
    Collect(text, lines);
    std::string withMarkers;  // the text, for marks that hold « or »
    std::vector<MarkerRun> markers;
    if (!HoldsMarkers(lines)) {
        if (!FindMarkerRuns(lines, marks, markers)) {
            for (std::string_view line : lines)
                withMarkers.append(line).append("\r\n");
            withMarkers = InsertMarkers(std::move(withMarkers), marks);
            Collect(withMarkers, lines);
        }
        AddLineMarkers(lines, markLines_, options_.firstNumber, markers);
    }
    std::string storage;
    const std::vector<std::string_view> marked =
        LinesWithMarkers(lines, CollectMarkerRuns(std::move(markers)), storage);
    if (!lineRange_)
        return LineBlocks(marked);
    const auto first = static_cast<std::size_t>(lineRange_->first - options_.firstNumber);
    if (first >= marked.size())
        return true;
    const auto last = static_cast<std::size_t>(
        std::min<std::int64_t>(lineRange_->last - options_.firstNumber, static_cast<std::int64_t>(marked.size()) - 1));
    AppendPartOfPage(std::span(marked).first(last + 1), first, options_, kNoMarks, out_);
    done_ = last + 1;
    const bool sent = Send(out_);
    out_.clear();
    return sent;
}

bool PageSink::Finish() {
    AppendPageFoot(options_, out_);
    out_ += PageLineBreak(options_);
    return Send(out_) && writer_.Commit();
}

bool PageSink::Block(std::string_view text) {
    used_ = 0;
    collect_ = true;
    if (!Splits(text.size())) {
        Piece& whole = NextPiece();
        Collect(text, whole.lines);
        return Whole(whole.lines);
    }
    const std::size_t count = std::clamp<std::size_t>(text.size() * kPiecesPerBlock / blockSize_, 2, kPiecesPerBlock);
    const std::size_t share = std::max<std::size_t>(text.size() / count, 1);
    std::size_t line = done_;
    while (!text.empty()) {
        std::size_t end = text.size();
        if (used_ + 1 < count) {
            const std::size_t lf = text.find('\n', share - 1);
            if (lf != std::string_view::npos)
                end = lf + 1;
        }
        Piece& piece = NextPiece();
        piece.text = text.substr(0, end);
        piece.firstLine = line;
        // Only line numbers need a piece's first line before it is split.
        if (options_.numbering)
            line += CountLines(piece.text);
        text.remove_prefix(end);
    }
    return ConvertPieces();
}

// Lines already split, a block's worth at a time, in pieces as Block cuts
// them.
bool PageSink::LineBlocks(std::span<const std::string_view> lines) {
    collect_ = false;
    while (!lines.empty()) {
        std::size_t count = 0, bytes = 0;
        while (count < lines.size() && (count == 0 || bytes < blockSize_))
            bytes += lines[count++].size() + 1;
        std::span<const std::string_view> block = lines.first(count);
        lines = lines.subspan(count);
        used_ = 0;
        if (!Splits(bytes)) {
            if (!Whole(block))
                return false;
            continue;
        }
        const std::size_t pieces = std::clamp<std::size_t>(bytes * kPiecesPerBlock / blockSize_, 2, kPiecesPerBlock);
        const std::size_t share = bytes / pieces;
        std::size_t line = done_;
        while (!block.empty()) {
            std::size_t taken = 0;
            for (std::size_t size = 0; taken < block.size() && (size < share || used_ + 1 == pieces);)
                size += block[taken++].size() + 1;
            Piece& piece = NextPiece();
            piece.lines.assign(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(taken));
            piece.firstLine = line;
            line += taken;
            block = block.subspan(taken);
        }
        if (!ConvertPieces())
            return false;
    }
    return true;
}

// Lines in one pass, on this thread; marks by text are placed here.
bool PageSink::Whole(std::span<const std::string_view> lines, const Marks& marks) {
    PageOptions options = options_;
    options.firstLineIndex = static_cast<std::int64_t>(done_);
    look_.comment = state_;
    AppendPageLines(lines, options, marks, look_, out_);
    state_ = look_.comment;
    done_ += lines.size();
    const bool sent = Send(out_);
    out_.clear();
    return sent;
}

PageSink::Piece& PageSink::NextPiece() {
    if (used_ == pieces_.size())
        pieces_.push_back(std::make_unique<Piece>());
    return *pieces_[used_++];
}

// The block's pieces on both cores (or this one alone when no second thread
// is to be had), sent in order.
bool PageSink::ConvertPieces() {
    for (std::size_t i = 0; i < used_; ++i)
        pieces_[i]->done.store(false, std::memory_order_relaxed);
    pieces_[0]->state = state_;
    taken_.store(0, std::memory_order_relaxed);
    sent_ = 0;
    const bool started = second_thread_.Start([this] { TakePieces(false); });
    try {
        TakePieces(true);
    } catch (...) {
        // What the second works on stays until it is done.
        if (started) {
            try {
                second_thread_.Wait();
            } catch (...) {
            }
        }
        throw;
    }
    if (started)
        second_thread_.Wait();
    return SendDone();
}

// Converts the next piece left until none is; on the first core, sends
// what is done in order between pieces.
void PageSink::TakePieces(bool sending) {
    for (;;) {
        const std::size_t i = taken_.fetch_add(1, std::memory_order_relaxed);
        if (i >= used_)
            return;
        ConvertPiece(*pieces_[i], i == 0);
        if (sending)
            SendDone();
    }
}

// The block's first piece starts in the state known; the others start clear,
// noting where each line starts and in what state, for Redo.
void PageSink::ConvertPiece(Piece& piece, bool first) {
    if (collect_)
        Collect(piece.text, piece.lines);
    PageOptions options = options_;
    options.firstLineIndex = static_cast<std::int64_t>(piece.firstLine);
    piece.out.clear();
    if (first) {
        AppendPageLines(piece.lines, options, kNoMarks, piece.state, piece.out);
    } else {
        piece.state = {};
        piece.starts.clear();
        AppendPageLines(piece.lines, options, kNoMarks, piece.state, piece.out, [&](std::size_t, std::size_t) {
            piece.starts.push_back({piece.out.size(), piece.state});
            return true;
        });
    }
    piece.done.store(true, std::memory_order_release);
}

// Sends the pieces done that follow those sent. False once the writer
// failed.
bool PageSink::SendDone() {
    while (sent_ < used_ && pieces_[sent_]->done.load(std::memory_order_acquire)) {
        Piece& piece = *pieces_[sent_];
        if (!failed_) {
            if (sent_ == 0) {
                state_ = piece.state;
                failed_ = !Send(piece.out);
            } else {
                const std::size_t from = Redo(piece);
                failed_ = !Send(redo_) || !Send(std::string_view(piece.out).substr(from));
            }
        }
        done_ += piece.lines.size();
        ++sent_;
    }
    return !failed_;
}

// The piece's first lines again, from the state the pieces before it end
// in, into redo_; from the line whose start state meets the one the clear
// start gave, the lines are the same, and stay. Returns the offset of that
// line's text in the piece's page text (its size when they never meet);
// state_ becomes the state after the piece.
std::size_t PageSink::Redo(Piece& piece) {
    PageOptions options = options_;
    options.firstLineIndex = static_cast<std::int64_t>(piece.firstLine);
    std::size_t met = piece.lines.size();
    CommentState state = state_;
    redo_.clear();
    AppendPageLines(piece.lines, options, kNoMarks, state, redo_, [&](std::size_t done, std::size_t) {
        if (!SameStart(state, piece.starts[done].state))
            return true;
        met = done;
        return false;
    });
    if (met == piece.lines.size()) {
        state_ = state;
        return piece.out.size();
    }
    state_ = piece.state;
    return piece.starts[met].offset;
}

bool PageSink::Splits(std::size_t bytes) const {
    return split_ && bytes >= std::min<std::size_t>(kSplitMin, blockSize_);
}

bool PageSink::Send(std::string_view out) { return writer_.Write(out); }

}  // namespace veltrano::cli
