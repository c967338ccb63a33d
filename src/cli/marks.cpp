// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/marks.h"

#include "cli/input_file.h"
#include "convert/document_text.h"

namespace veltrano::cli {

bool LoadMarks(const std::vector<MarkSource>& sources, std::vector<std::string>& marks, std::string& unreadable,
               int& error) {
    for (const MarkSource& source : sources) {
        if (source.kind == MarkSource::Kind::Text) {
            marks.push_back(DecodeText(source.value));
            continue;
        }
        InputFile file;
        const auto bytes = file.Open(source.value) ? ReadTextBytes(file, nullptr) : std::nullopt;
        // On failure the marks already appended from earlier sources stay in marks; the caller
        // gets only this source's name and errno.
        if (!bytes) {
            unreadable = source.value;
            error = file.Error();
            return false;
        }
        // The whole file is decoded before it is split, so each of its lines becomes one mark, in
        // file order.
        ForEachLine(DecodeText(*bytes), [&](std::string_view line) { marks.emplace_back(line); });
    }
    return true;
}

}  // namespace veltrano::cli
