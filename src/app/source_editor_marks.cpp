// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's marks: an indicator of the editor's own, which moves with the
// text; Mark and Unmark as steps of its undo; marks on the clipboard.
#include <QMimeData>
#include <algorithm>

#include "app/source_editor.h"

namespace veltrano {
namespace {

constexpr int kMarkIndicator = QsciScintillaBase::INDIC_CONTAINER;
const QColor kMarkRed(255, 0, 0);
// The marks of copied text, relative to its start, for pasting within the
// window: "start end" pairs, one a line.
const QString kMarksMimeType = QStringLiteral("application/x-veltrano-marks");

QByteArray MarksToBytes(const TextRuns& runs, std::size_t from) {
    QByteArray bytes;
    for (const TextRun& run : runs)
        bytes += QByteArray::number(qulonglong(run.start - from)) + ' ' +
                 QByteArray::number(qulonglong(run.end - from)) + '\n';
    return bytes;
}

TextRuns MarksFromBytes(const QByteArray& bytes) {
    TextRuns runs;
    for (const QByteArray& line : bytes.split('\n')) {
        const QList<QByteArray> numbers = line.split(' ');
        if (numbers.size() != 2)
            continue;
        bool startOk = false, endOk = false;
        const qulonglong start = numbers[0].toULongLong(&startOk), end = numbers[1].toULongLong(&endOk);
        if (startOk && endOk && start < end)
            runs.push_back({std::size_t(start), std::size_t(end)});
    }
    return runs;
}

}  // namespace

void SourceEditor::InitMarks() {
    SendScintilla(SCI_INDICSETSTYLE, kMarkIndicator, INDIC_HIDDEN);
    SendScintilla(SCI_INDICSETFORE, kMarkIndicator, kMarkRed);
}

TextRuns SourceEditor::Marks() const {
    TextRuns runs;
    const std::size_t length = TextLength();
    for (std::size_t position = 0; position < length;) {
        const auto end = std::size_t(SendScintilla(SCI_INDICATOREND, kMarkIndicator, long(position)));
        if (IsMarked(position))
            runs.push_back({position, std::min(end, length)});
        if (end <= position)
            break;
        position = end;
    }
    return runs;
}

TextRuns SourceEditor::MarksAround(std::size_t from, std::size_t to) const {
    TextRuns runs;
    const std::size_t length = TextLength();
    std::size_t position = from;
    if (IsMarked(from))
        position = std::size_t(SendScintilla(SCI_INDICATORSTART, kMarkIndicator, long(from)));
    while (position < std::min(to, length)) {
        const auto end = std::min(length, std::size_t(SendScintilla(SCI_INDICATOREND, kMarkIndicator, long(position))));
        if (IsMarked(position))
            runs.push_back({position, end});
        if (end <= position)
            break;
        position = end;
    }
    return runs;
}

bool SourceEditor::IsMarked(std::size_t position) const {
    return position < TextLength() && SendScintilla(SCI_INDICATORVALUEAT, kMarkIndicator, long(position)) != 0;
}

void SourceEditor::FillMarks(std::size_t start, std::size_t end, bool marked) {
    if (start >= end)
        return;
    SendScintilla(SCI_SETINDICATORCURRENT, kMarkIndicator);
    SendScintilla(SCI_SETINDICATORVALUE, 1);
    SendScintilla(marked ? SCI_INDICATORFILLRANGE : SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(start),
                  long(end - start));
    emit marksChanged(start, end);
}

void SourceEditor::SetMarked(std::size_t start, std::size_t end, bool marked) {
    end = std::min(end, TextLength());
    if (start >= end)
        return;
    MarkStep step{start, end, marked, {}};
    for (const TextRun& run : Marks()) {
        if (run.end > start && run.start < end)
            step.before.push_back({std::max(run.start, start), std::min(run.end, end)});
    }
    FMarkSteps.push_back(std::move(step));
    const bool textSaved = SendScintilla(SCI_GETMODIFY) == 0;
    SendScintilla(SCI_ADDUNDOACTION, static_cast<unsigned long>(FMarkSteps.size() - 1), 0L);
    FillMarks(start, end, marked);
    // Marks are not saved with the text: marking alone leaves a saved text
    // saved, and what is typed after it is an edit as any other.
    if (textSaved)
        SendScintilla(SCI_SETSAVEPOINT);
    ReportModified();
}

void SourceEditor::KeepingMarksOfSelection(const std::function<void()>& edit) {
    const std::size_t start = SelectionStart(), end = SelectionEnd();
    TextRuns before;
    for (const TextRun& run : MarksAround(start, end))
        before.push_back({std::max(run.start, start), std::min(run.end, end)});
    if (before.empty()) {
        edit();
        return;
    }
    // Undo takes the steps of a group last first: the text comes back, then
    // its marks. The step changes no marks itself (an unmark of text about
    // to go), so that a cut still copies them.
    SendScintilla(SCI_BEGINUNDOACTION);
    FMarkSteps.push_back(MarkStep{start, end, false, std::move(before)});
    SendScintilla(SCI_ADDUNDOACTION, static_cast<unsigned long>(FMarkSteps.size() - 1), 0L);
    edit();
    SendScintilla(SCI_ENDUNDOACTION);
}

void SourceEditor::cut() {
    KeepingMarksOfSelection([this] { QsciScintilla::cut(); });
}

void SourceEditor::removeSelectedText() {
    KeepingMarksOfSelection([this] { QsciScintilla::removeSelectedText(); });
}

void SourceEditor::SetMarks(const TextRuns& runs) {
    FillMarks(0, TextLength(), false);
    for (const TextRun& run : runs)
        FillMarks(run.start, std::min(run.end, TextLength()), true);
}

void SourceEditor::ShowMarksRed(bool shown) {
    if (shown == FMarksRed)
        return;
    FMarksRed = shown;
    SendScintilla(SCI_INDICSETSTYLE, kMarkIndicator, shown ? INDIC_TEXTFORE : INDIC_HIDDEN);
    viewport()->update();
}

void SourceEditor::UndoMarkStep(int type, int token) {
    if (std::size_t(token) >= FMarkSteps.size())
        return;
    // Undo and redo come in order: the text is as it was at the step.
    const MarkStep& step = FMarkSteps[std::size_t(token)];
    if (type & SC_PERFORMED_UNDO) {
        FillMarks(step.start, step.end, false);
        for (const TextRun& run : step.before)
            FillMarks(run.start, run.end, true);
    } else if (type & SC_PERFORMED_REDO) {
        FillMarks(step.start, step.end, step.marked);
    }
}

void SourceEditor::MarksBeforeChange(int position, int type) {
    // Text typed over a selection takes the mark of its first character.
    if ((type & SC_MOD_BEFOREDELETE) && (type & SC_PERFORMED_USER))
        FReplacedMark = {std::size_t(position), IsMarked(std::size_t(position))};
}

void SourceEditor::MarksAfterInsert(int type, std::size_t start, std::size_t length) {
    const std::size_t end = start + length;
    if ((type & SC_PERFORMED_USER) && !FIncomingMarks && !FReplacing) {
        // As in rich text: typed text takes the mark of the character before
        // it, inside a marked passage and at its end alike.
        const bool marked =
            FReplacedMark && FReplacedMark->first == start ? FReplacedMark->second : start > 0 && IsMarked(start - 1);
        FReplacedMark.reset();
        // Mostly the editor has given the text that mark already: then
        // nothing changes, and nothing is coloured or painted again.
        const auto sameUpTo = std::size_t(SendScintilla(SCI_INDICATOREND, kMarkIndicator, long(start)));
        if (IsMarked(start) != marked || sameUpTo < end)
            FillMarks(start, end, marked);
        return;
    }
    if (FIncomingMarks) {
        // Pasted or dropped text has the marks it brings, and no others: text
        // from outside the window comes in unmarked, also inside a mark.
        const TextRuns runs = std::move(*FIncomingMarks);
        FIncomingMarks.reset();
        FillMarks(start, end, false);
        for (const TextRun& run : runs) {
            if (run.end <= length)
                FillMarks(start + run.start, start + run.end, true);
        }
    }
}

QMimeData* SourceEditor::toMimeData(const QByteArray& text, bool rectangular) const {
    QMimeData* data = QsciScintilla::toMimeData(text, rectangular);
    // Copied and dragged text is the selection's.
    const std::size_t start = SelectionStart(), end = SelectionEnd();
    if (rectangular || std::size_t(text.size()) != end - start)
        return data;
    TextRuns runs;
    for (const TextRun& run : Marks()) {
        if (run.end > start && run.start < end)
            runs.push_back({std::max(run.start, start), std::min(run.end, end)});
    }
    data->setData(kMarksMimeType, MarksToBytes(runs, start));
    return data;
}

QByteArray SourceEditor::fromMimeData(const QMimeData* source, bool& rectangular) const {
    const QByteArray text = QsciScintilla::fromMimeData(source, rectangular);
    FIncomingMarks = source->hasFormat(kMarksMimeType) ? MarksFromBytes(source->data(kMarksMimeType)) : TextRuns();
    return text;
}

}  // namespace veltrano
