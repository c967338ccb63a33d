// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Page lines by the Pascal rules: each token the scanner finds gets the look
// of its kind, in the page's style: a class on the modern page (k reserved
// word, c comment, d directive, s string, num number, m a user's mark),
// style= declarations on the inline page, <b> and <font> on the classic one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/pascal_scanner.h"

namespace veltrano {

struct PageOptions;

// The look of a run of a line: its token's kind (none for plain text) and
// whether a mark holds it.
struct PascalRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool token = false;
    TokenKind kind = TokenKind::Word;
    bool marked = false;
};

class PascalLineWriter {
public:
    // The runs of line, whose « » are marks, as on the classic page (they
    // are left out of the runs' text, which is text()); look goes in as it
    // stands before the line and comes out as it stands after it.
    const std::vector<PascalRun>& Runs(std::string_view line, PascalLook& look);
    std::string_view text() const { return text_; }

    // Appends line's page line (without its line break), numbered number.
    void Append(std::string_view line, const PageOptions& options, std::int64_t number, PascalLook& look,
                std::string& page);

private:
    void AppendStyled(const PageOptions& options, std::int64_t number, std::string& page);
    void AppendClassic(const PageOptions& options, std::int64_t number, std::string& page);

    std::string text_;
    std::vector<std::pair<std::size_t, bool>> marks_;  // where a mark opens (true) or closes in text_
    std::vector<PascalToken> tokens_;
    std::vector<PascalRun> runs_;
};

}  // namespace veltrano
