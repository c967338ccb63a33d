// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lines in, the page out: a block at a time, so that neither the lines' views
// nor the markup grow with the document.
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/file_job.h"
#include "cli/second_thread.h"
#include "convert/page_builder.h"

namespace veltrano {
class FileWriter;
}

namespace veltrano::cli {

// With split on, each block is cut into pieces at line breaks, and the two
// cores take the pieces in turn, each the next one left, so that both stay
// busy to the block's end whatever a piece costs. A piece has to start from
// the comment state the one before ends in, which is not known yet: all but
// the block's first are converted from a clear state, which is what a piece
// boundary mostly has. When the true state differs, its first lines are
// converted again from it until a line starts in the state the clear start
// gave it (usually where the comment closes); from there on the lines are the
// same. Either way the page is exactly the one a single pass gives. Pieces
// go out in order as soon as they and those before them are done.
class PageSink {
public:
    PageSink(FileWriter& writer, const JobOptions& options);

    bool Head(std::string_view title);
    // Every line of text, by the document's line rules; the text's last line
    // is taken as complete.
    bool Lines(std::string_view text);
    // Every line of text with marks placed by text: their first occurrences
    // may lie anywhere, so they are placed in the whole text first; then
    // the lines with their markers go on a block at a time, as unmarked
    // lines do.
    bool MarkedLines(std::string_view text, const MarkTexts& marks);
    // Every line of text with marks by text and lines marked whole by
    // number, or of these the part asked for: from the whole text.
    bool SelectedLines(std::string_view text, const MarkTexts& marks);
    bool Finish();

    std::size_t LinesDone() const { return done_; }

private:
    struct LineStart {
        std::size_t offset;  // in the piece's page text
        CommentState state;
    };
    struct Piece {
        std::string_view text;  // its lines, unless given already split
        std::vector<std::string_view> lines;
        std::size_t firstLine = 0;  // of the document, for line numbers
        CommentState state;         // the state it starts in, then the one it leaves
        std::string out;
        std::vector<LineStart> starts;  // of its lines, when converted from a clear state
        std::atomic<bool> done{false};
    };

    inline static const Marks kNoMarks = MarkTexts{};

    bool Block(std::string_view text);
    bool LineBlocks(std::span<const std::string_view> lines);
    bool Whole(std::span<const std::string_view> lines, const Marks& marks = kNoMarks);
    Piece& NextPiece();
    bool ConvertPieces();
    void TakePieces(bool sending);
    void ConvertPiece(Piece& piece, bool first);
    bool SendDone();
    std::size_t Redo(Piece& piece);
    bool Splits(std::size_t bytes) const;
    bool Send(std::string_view out);

    FileWriter& writer_;
    std::size_t blockSize_;
    bool split_;
    bool twoCores_;  // for what does not depend on the style
    PageOptions options_;
    std::vector<LineNumberRange> markLines_;
    std::optional<LineNumberRange> lineRange_;
    CommentState state_;
    StyleState look_;  // what the classic page's lines left open, for the other styles
    std::string out_;
    std::vector<std::unique_ptr<Piece>> pieces_;  // kept from block to block, with their memory
    std::size_t used_ = 0;                        // pieces of this block
    std::atomic<std::size_t> taken_{0};           // pieces a core has taken
    std::size_t sent_ = 0;                        // pieces gone out
    bool failed_ = false;                         // the writer failed
    bool collect_ = false;                        // the pieces are texts to split
    std::string redo_;
    std::size_t done_ = 0;
    SecondThread second_thread_;  // last: it stops before the pieces it works on go
};

}  // namespace veltrano::cli
