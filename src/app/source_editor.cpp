// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/source_editor.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/source_editor_accessible.h"

namespace veltrano {
namespace {

// The margin's room on either side of a number, in pixels.
constexpr int kMarginPadding = 4;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether a key deletes the selection or types over it; the others leave
// the text alone.
bool TakesSelectionAway(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            return true;
        default:
            return !key.text().isEmpty() && key.text().front().isPrint();
    }
}

// Ctrl or Alt held: the key is a command, never text. On Windows AltGr comes
// as Ctrl+Alt, and types the characters of its layout.
bool IsChord(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
#ifdef Q_OS_WIN
    if (held == (Qt::ControlModifier | Qt::AltModifier))
        return false;
#endif
    return held != Qt::NoModifier;
}

// The changes someone here listens to: the colouring's changes of styles and
// line states would otherwise be told line by line.
constexpr int kChangesToCome = QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE |
                               QsciScintillaBase::SC_MOD_CONTAINER;
constexpr int kEveryChange =
    kChangesToCome | QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT;
constexpr int kPerformed =
    QsciScintillaBase::SC_PERFORMED_USER | QsciScintillaBase::SC_PERFORMED_UNDO | QsciScintillaBase::SC_PERFORMED_REDO;

}  // namespace

QString FirstLocalFile(const QMimeData* data) {
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return QDir::toNativeSeparators(url.toLocalFile());
    }
    return QString();
}

SourceEditor::SourceEditor(QWidget* parent) : QsciScintilla(parent) {
    InstallSourceEditorAccessible();
    setUtf8(true);
    // The colouring is the window's own, asked for line by line as lines show.
    SendScintilla(SCI_SETLEXER, SCLEX_CONTAINER);
    // Only CR LF, CR and LF end lines, as in the core: U+2028, U+2029 and NEL
    // are characters, shown by name so that they do not pass unseen.
    SendScintilla(SCI_SETLINEENDTYPESALLOWED, SC_LINE_END_TYPE_DEFAULT);
    SendScintilla(SCI_SETREPRESENTATION, "\xE2\x80\xA8", "LS");
    SendScintilla(SCI_SETREPRESENTATION, "\xE2\x80\xA9", "PS");
    SendScintilla(SCI_SETREPRESENTATION, "\xC2\x85", "NEL");
    // A new line break is LF, as the document's lines are kept; pasted text's
    // line breaks become LF too.
    setEolMode(EolUnix);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
    // As wide as a browser shows a tab in <pre>.
    setTabWidth(kTabWidth);
    setIndentationsUseTabs(true);
    setWrapMode(WrapNone);
    // The margins: one for the line numbers, painted here; no others.
    setMarginType(0, TextMargin);
    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    // The line under a long line's end is not filled to the edge.
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    // The lines on screen keep their layout between paints: a long line
    // would otherwise be laid out again at every blink of the caret.
    SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    InitMarks();
    SendScintilla(SCI_SETMODEVENTMASK, kEveryChange);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int token, int) {
                Modified(position, type, length, token);
            });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &SourceEditor::TellCaretMoved);
    // The margin's numbers grow and shrink with the text.
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] {
        FMarginDigits = 0;
        UpdateMarginWidth();
    });
    ApplyPaletteColours();
    UpdateMarginWidth();
}

void SourceEditor::Modified(int position, int type, int length, int token) {
    // A change is told of once the one before it is done.
    FinishQuietChange();
    if (type & SC_MOD_CONTAINER) {
        UndoMarkStep(type, token);
    } else if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) {
        MarksBeforeChange(position, type);
        if (FQuiet) {
            QuietChange change{
                (type & SC_MOD_BEFOREINSERT ? SC_MOD_INSERTTEXT : SC_MOD_DELETETEXT) | (type & kPerformed),
                std::size_t(position),
                std::size_t(length),
                {}};
            if ((type & SC_MOD_BEFOREDELETE) && QAccessible::isActive()) {
                const std::string_view removed = RangeView(change.position, change.length);
                change.removed = QString::fromUtf8(removed.data(), qsizetype(removed.size()));
            }
            FQuietChange = std::move(change);
        }
    } else if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) {
        TextChanged(type, std::size_t(position), std::size_t(length));
    }
    ReportModified();
}

void SourceEditor::TextChanged(int type, std::size_t position, std::size_t length) {
    if (type & SC_MOD_INSERTTEXT) {
        MarksAfterInsert(type, position, length);
        emit inserted(position, length);
    }
    if (FQuiet) {
        FQuietChanged = true;
        return;
    }
    if (!FReplacing)
        emit changed();
    UpdateMarginWidth();
}

void SourceEditor::FinishQuietChange() {
    if (!FQuietChange)
        return;
    const QuietChange change = std::move(*FQuietChange);
    FQuietChange.reset();
    TextChanged(change.type, change.position, change.length);
    TellAccessibility(change);
}

// What the component tells assistive technology of other changes.
void SourceEditor::TellAccessibility(const QuietChange& change) {
    if (!QAccessible::isActive())
        return;
    const int offset = AccessibleOffset(*this, change.position);
    if (change.type & SC_MOD_INSERTTEXT) {
        const std::string_view text = RangeView(change.position, change.length);
        QAccessibleTextInsertEvent inserted(this, offset, QString::fromUtf8(text.data(), qsizetype(text.size())));
        QAccessible::updateAccessibility(&inserted);
    } else {
        QAccessibleTextRemoveEvent removed(this, offset, change.removed);
        QAccessible::updateAccessibility(&removed);
    }
}

void SourceEditor::TellCaretMoved() {
    if (!QAccessible::isActive())
        return;
    const int offset = AccessibleOffset(*this, CaretPosition());
    if (offset == FAccessibleCaret)
        return;
    FAccessibleCaret = offset;
    QAccessibleTextCursorEvent moved(this, offset);
    QAccessible::updateAccessibility(&moved);
}

void SourceEditor::RunQuietly(const std::function<void()>& edit) {
    FQuiet = true;
    SendScintilla(SCI_SETMODEVENTMASK, kChangesToCome);
    edit();
    FinishQuietChange();
    SendScintilla(SCI_SETMODEVENTMASK, kEveryChange);
    FQuiet = false;
    if (FQuietChanged) {
        FQuietChanged = false;
        emit changed();
        UpdateMarginWidth();
    }
    ReportModified();
}

void SourceEditor::setKeyHandler(KeyHandler handler) { FKeyHandler = std::move(handler); }

void SourceEditor::setFont(const QFont& font) {
    QFont sized = font;
    if (font.pixelSize() > 0)
        sized.setPointSizeF(font.pixelSize() * 72.0 / logicalDpiY());
    QsciScintilla::setFont(sized);
    QWidget::setFont(font);
    FMarginDigits = 0;
    UpdateMarginWidth();
}

void SourceEditor::setModified(bool modified) {
    FModified = modified;
    if (!modified)
        QsciScintilla::setModified(false);
    ReportModified();
}

// The component tells of its flag's changes only when text moves it off or
// onto the save point: not for a mark step, nor for the flag set here.
void SourceEditor::ReportModified() {
    const bool modified = isModified();
    if (modified == FReportedModified)
        return;
    FReportedModified = modified;
    emit modificationChanged(modified);
}

std::string_view SourceEditor::TextView() const {
    const std::size_t length = TextLength();
    if (length == 0)
        return {};
    const auto* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return {text, length};
}

std::string_view SourceEditor::RangeView(std::size_t from, std::size_t length) const {
    if (length == 0)
        return {};
    // Moves the editor's gap only when it lies inside the range.
    const auto* text = reinterpret_cast<const char*>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), long(length)));
    return {text, length};
}

char SourceEditor::CharAt(std::size_t position) const {
    return char(SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(position)));
}

std::size_t SourceEditor::TextLength() const { return std::size_t(SendScintilla(SCI_GETLENGTH)); }

void SourceEditor::SetUtf8Text(std::string_view utf8, const std::function<void()>& emptied) {
    // Nothing of the text before is left to undo; the new text goes in
    // without an undo record of its own, which would double its memory.
    const bool changes = !IsEmpty() || !utf8.empty();
    FReplacing = true;
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_CLEARALL);
    FMarkSteps.clear();
    FIncomingMarks.reset();
    if (emptied)
        emptied();
    if (!utf8.empty())
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.data());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    SendScintilla(SCI_SETEMPTYSELECTION, 0UL);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, 0UL);
    SendScintilla(SCI_SETXOFFSET, 0UL);
    FReplacing = false;
    if (changes)
        emit changed();
}

std::size_t SourceEditor::SelectionStart() const { return std::size_t(SendScintilla(SCI_GETSELECTIONSTART)); }

std::size_t SourceEditor::SelectionEnd() const { return std::size_t(SendScintilla(SCI_GETSELECTIONEND)); }

std::size_t SourceEditor::CaretPosition() const { return std::size_t(SendScintilla(SCI_GETCURRENTPOS)); }

void SourceEditor::SelectBytes(std::size_t anchor, std::size_t caret) {
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), long(caret));
}

std::size_t SourceEditor::LineOf(std::size_t position) const {
    return std::size_t(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
}

std::size_t SourceEditor::LineStart(std::size_t line) const {
    return std::size_t(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
}

std::size_t SourceEditor::LineCount() const { return std::size_t(SendScintilla(SCI_GETLINECOUNT)); }

long SourceEditor::LineTop(std::size_t line) const {
    const long row = SendScintilla(SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line)) -
                     SendScintilla(SCI_GETFIRSTVISIBLELINE);
    return row * SendScintilla(SCI_TEXTHEIGHT, 0UL);
}

SourceEditor::View SourceEditor::CurrentView() const {
    View view;
    view.anchor = std::size_t(SendScintilla(SCI_GETANCHOR));
    view.caret = CaretPosition();
    view.firstVisibleLine = std::size_t(
        SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(SendScintilla(SCI_GETFIRSTVISIBLELINE))));
    view.horizontalOffset = int(SendScintilla(SCI_GETXOFFSET));
    return view;
}

void SourceEditor::RestoreView(const View& view) {
    const std::size_t length = TextLength();
    // Placed without bringing the caret into view: the view is set next, and
    // finding the caret's place would lay out its whole line, a long while
    // on a line of megabytes not yet coloured.
    SendScintilla(SCI_SETANCHOR, static_cast<unsigned long>(std::min(view.anchor, length)));
    SendScintilla(SCI_SETCURRENTPOS, static_cast<unsigned long>(std::min(view.caret, length)));
    SendScintilla(SCI_SETFIRSTVISIBLELINE,
                  static_cast<unsigned long>(
                      SendScintilla(SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(view.firstVisibleLine))));
    SendScintilla(SCI_SETXOFFSET, static_cast<unsigned long>(view.horizontalOffset));
}

bool SourceEditor::event(QEvent* event) {
    // An ignored override lets the window's shortcut run. When its command is
    // disabled the key comes back here as an ordinary key press.
    if (event->type() == QEvent::ShortcutOverride && IsWindowShortcut(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QsciScintilla::event(event);
}

void SourceEditor::keyPressEvent(QKeyEvent* event) {
    if (FKeyHandler && FKeyHandler(event))
        return;
    if (ZoomKey(*event))
        return;
    // A chord the component has no command for would type its character:
    // it goes on without the text, so that only a command of the
    // component's own acts on it.
    std::optional<QKeyEvent> command;
    if (IsChord(*event) && !event->text().isEmpty())
        command.emplace(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                        event->nativeVirtualKey(), event->nativeModifiers(), QString(), event->isAutoRepeat(),
                        quint16(event->count()));
    QKeyEvent* key = command ? &*command : event;
    FIncomingMarks.reset();
    FReplacedMark.reset();
    // Judged by the key as pressed: a chord such as Ctrl+X is a command that
    // takes the selection away, and its Undo brings the marks back.
    RunQuietly([&] {
        if (TakesSelectionAway(*event))
            KeepingMarksOfSelection([&] { QsciScintilla::keyPressEvent(key); });
        else
            QsciScintilla::keyPressEvent(key);
    });
    if (command)
        event->setAccepted(command->isAccepted());
}

bool SourceEditor::ZoomKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (held != Qt::ControlModifier)
        return false;
    switch (key.key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoomIn();
            return true;
        case Qt::Key_Minus:
            zoomOut();
            return true;
        case Qt::Key_0:
            zoomTo(0);
            return true;
        default:
            return false;
    }
}

void SourceEditor::inputMethodEvent(QInputMethodEvent* event) {
    FIncomingMarks.reset();
    FReplacedMark.reset();
    RunQuietly([&] { QsciScintilla::inputMethodEvent(event); });
}

// An ignored drag goes on to the window, which takes files; a drop then goes
// where the drag was taken.
bool SourceEditor::LeaveToWindow(QDropEvent* event) {
    if (FirstLocalFile(event->mimeData()).isEmpty())
        return false;
    event->ignore();
    return true;
}

void SourceEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (!LeaveToWindow(event))
        QsciScintilla::dragEnterEvent(event);
}

void SourceEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (!LeaveToWindow(event))
        QsciScintilla::dragMoveEvent(event);
}

void SourceEditor::dropEvent(QDropEvent* event) {
    if (!LeaveToWindow(event))
        KeepingMarksOfSelection([&] { QsciScintilla::dropEvent(event); });
}

void SourceEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    QsciScintilla::mouseDoubleClickEvent(event);
    FDoubleClickAt = event->position().toPoint();
    FSinceDoubleClick.start();
    // The editor selects a run of blanks as a word; typing would then
    // replace what the user did not mean to select.
    const std::size_t start = SelectionStart(), end = SelectionEnd();
    if (start == end)
        return;
    const std::string_view text = RangeView(start, end - start);
    if (std::all_of(text.begin(), text.end(), IsBlank))
        SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(CaretPosition()));
}

void SourceEditor::mousePressEvent(QMouseEvent* event) {
    // A press soon after a double click, where it was, is a triple click:
    // it selects a line, and a drag from it whole lines.
    const bool tripleClick =
        event->button() == Qt::LeftButton && FSinceDoubleClick.isValid() &&
        !FSinceDoubleClick.hasExpired(QApplication::doubleClickInterval()) &&
        (event->position().toPoint() - FDoubleClickAt).manhattanLength() < QApplication::startDragDistance();
    FSinceDoubleClick.invalidate();
    QsciScintilla::mousePressEvent(event);
    FLineDragFrom.reset();
    if (tripleClick)
        FLineDragFrom = LineOf(SelectionStart());
}

void SourceEditor::mouseMoveEvent(QMouseEvent* event) {
    QsciScintilla::mouseMoveEvent(event);
    if (FLineDragFrom && (event->buttons() & Qt::LeftButton))
        SelectLinesTo(event->position().toPoint());
}

void SourceEditor::mouseReleaseEvent(QMouseEvent* event) {
    QsciScintilla::mouseReleaseEvent(event);
    if (FLineDragFrom && event->button() == Qt::LeftButton) {
        SelectLinesTo(event->position().toPoint());
        FLineDragFrom.reset();
    }
}

// The component keeps whole lines on a drag down from a triple click, but on
// a drag up keeps only the line clicked.
void SourceEditor::SelectLinesTo(const QPoint& point) {
    const long position =
        SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(std::max(0, point.x())), long(point.y()));
    const std::size_t line = LineOf(std::size_t(std::max(0L, position)));
    const std::size_t from = *FLineDragFrom;
    const auto startOf = [this](std::size_t l) { return l < LineCount() ? LineStart(l) : TextLength(); };
    if (line >= from)
        SelectBytes(LineStart(from), startOf(line + 1));
    else
        SelectBytes(startOf(from + 1), LineStart(line));
}

bool SourceEditor::IsWindowShortcut(const QKeyEvent& key) const {
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (const QAction* action : window()->actions()) {
        if (action->shortcuts().contains(pressed))
            return true;
    }
    return false;
}

void SourceEditor::changeEvent(QEvent* event) {
    QsciScintilla::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        ApplyPaletteColours();
}

void SourceEditor::ApplyPaletteColours() {
    const QPalette& colours = palette();
    setCaretForegroundColor(colours.color(QPalette::Text));
    setSelectionBackgroundColor(colours.color(QPalette::Highlight));
    setSelectionForegroundColor(colours.color(QPalette::HighlightedText));
    setMarginsBackgroundColor(colours.color(QPalette::Window));
    setMarginsForegroundColor(colours.color(QPalette::WindowText));
}

void SourceEditor::SetLineNumbersShown(bool shown) {
    FLineNumbers = shown;
    FMarginDigits = 0;
    UpdateMarginWidth();
}

void SourceEditor::SetFirstLineNumber(int number) {
    FFirstLineNumber = number;
    FMarginDigits = 0;
    UpdateMarginWidth();
    viewport()->update();
}

void SourceEditor::UpdateMarginWidth() {
    if (!FLineNumbers) {
        setMarginWidth(0, 0);
        return;
    }
    // Room for the highest number, and never less than two digits, so that
    // the text does not move for the first few lines.
    int digits = 2;
    for (std::size_t highest = LineCount() - 1 + std::size_t(FFirstLineNumber); highest >= 100; highest /= 10)
        ++digits;
    if (digits == FMarginDigits)
        return;
    FMarginDigits = digits;
    const QByteArray nines(digits, '9');
    setMarginWidth(0, int(SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, nines.constData())) + 2 * kMarginPadding);
}

void SourceEditor::paintEvent(QPaintEvent* event) {
    QsciScintilla::paintEvent(event);
    if (FLineNumbers)
        PaintLineNumbers(event);
}

// The editor's own numbers start at 1; the page's where the page option says.
void SourceEditor::PaintLineNumbers(QPaintEvent* event) {
    const int width = marginWidth(0);
    if (width <= 0 || event->rect().left() >= width)
        return;
    QPainter painter(viewport());
    QFont numbers = font();
    // Zoomed as the component zooms the text: by points added to its size.
    if (const int zoom = int(SendScintilla(SCI_GETZOOM)); zoom != 0) {
        const qreal points =
            numbers.pixelSize() > 0 ? numbers.pixelSize() * 72.0 / logicalDpiY() : numbers.pointSizeF();
        numbers.setPointSizeF(std::max<qreal>(1.0, points + zoom));
    }
    painter.setFont(numbers);
    painter.setPen(palette().color(QPalette::WindowText));
    const std::size_t lines = LineCount();
    // The empty line after a final line break is no line of the page's.
    const bool lastIsPage = lines == 1 || LineStart(lines - 1) != TextLength();
    const std::size_t numbered = lastIsPage ? lines : lines - 1;
    const long firstVisible = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long onScreen = SendScintilla(SCI_LINESONSCREEN) + 1;
    long previous = -1;
    for (long visible = firstVisible; visible <= firstVisible + onScreen; ++visible) {
        const long line = SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(visible));
        if (line == previous)
            continue;  // a wrapped line's continuation
        previous = line;
        if (std::size_t(line) >= numbered)
            break;
        const int top = int(LineTop(std::size_t(line)));
        const int height = int(SendScintilla(SCI_TEXTHEIGHT, line));
        painter.drawText(QRect(0, top, width - kMarginPadding, height), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(line + FFirstLineNumber));
    }
}

}  // namespace veltrano
