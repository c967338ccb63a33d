// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the editor between a tool bar and a status bar, every
// command of the program, and the document state that the commands share.
//
// Each command lives in the file named after it, and this header lists the
// members in the same blocks, in the same order:
//   mainform_window.cpp    construction and start-up, the window's layout,
//                          running commands, the editor's keys, zoom events
//   mainform_settings.cpp  the settings read at start-up; the close request
//                          that stores them
//   mainform_document.cpp  the document: reset, save question, loading
//   mainform_file.cpp      New, Open, Save, Save As, Print, Exit, recent files
//                          and dropped files
//   mainform_save.cpp      writing the source and the page, and the dialogs
//                          that name their files
//   mainform_encoding.cpp  Reopen with Encoding, and the source's encoding in
//                          the status bar
//   mainform_edit.cpp      Cut, Copy, Copy as HTML, Paste, Delete, Select All,
//                          the editor's change event and the enabled state of
//                          every action
//   mainform_undo.cpp      Undo, and the snapshot a conversion keeps for it
//   mainform_marks.cpp     Mark and Unmark Selection
//   mainform_convert.cpp   Convert to HTML
//   mainform_find.cpp      Find, Find Next and the keys of find mode
//   mainform_view.cpp      ToolBar, Wrap Text, Colour Source and View as webpage
//   mainform_publish.cpp   Page Style and Number Lines From 1: how pages look
//   mainform_shell.cpp     Help, About and Uninstall
#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <future>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/html_clipboard.h"
#include "app/source_editor.h"
#include "app/user_interface.h"
#include "convert/page_builder.h"
#include "convert/text_format.h"
#include "convert/version.h"
#include "encoding/source_encoding.h"
#include "files/file_error.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QKeyEvent;
class QDragEnterEvent;
class QDropEvent;
class QToolBar;

namespace veltrano {

class SourceHighlighter;
class SettingsStore;
class TFindDialog;
class TMru;
class TProgressForm;
class WorkingFolder;

// The document buffer: lines of UTF-8 text kept as one text, every line
// followed by LF, with where each line begins. Loading a million lines makes
// one string of them, not a million.
class LineList {
public:
    LineList() = default;
    // The lines of text as a document's lines are split: at CR LF, a lone CR
    // or a lone LF, a line break at the very end adding no empty line, up to
    // the first NUL.
    explicit LineList(std::string_view text);

    std::size_t size() const { return FStarts.size(); }
    bool empty() const { return FStarts.empty(); }
    std::string_view operator[](std::size_t index) const;
    std::string_view back() const { return (*this)[size() - 1]; }
    void clear() { *this = LineList(); }

    // Every line followed by LF.
    std::string_view Text() const { return FText; }
    // Every line followed by CR LF, as the lines are written to a file.
    std::string TextWithCrLf() const;

    // The same lines (the places follow from the text).
    friend bool operator==(const LineList& a, const LineList& b) { return a.FText == b.FText; }
    friend bool operator==(const LineList& lines, const std::vector<std::string>& strings);
    friend void PrintTo(const LineList& lines, std::ostream* out);

private:
    std::string FText;
    std::vector<std::size_t> FStarts;
};

// The window's caption, and the first part of it once a file is loaded.
inline constexpr QLatin1String AppCaption(kProgramNameAndVersion.data(), qsizetype(kProgramNameAndVersion.size()));
// The application's title, which captions the standard error box.
inline constexpr QLatin1String AppTitle("Veltrano");

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // The document the commands share.
    struct DocumentState {
        // The source file's path as it was opened or last saved, or "Untitled".
        QString FFileName;
        // How the source file was read: Save writes it back the same way.
        TextFormat FSourceFormat;
        // The file the page was last written to; empty when none.
        QString FHtmlFileName;
        // The folder the Open and Save As dialogs show first.
        QString FInitialDir;
        // The marked texts, in the order of marking (UTF-8).
        std::vector<std::string> FMarks;
        // The buffer through which whole texts pass between files and the
        // editor.
        LineList FLines;
        // The editor holds the page a conversion made.
        bool FConverted = false;
        // The options the last conversion made its page with.
        PageOptions FConvertedOptions;
        // A conversion run is working.
        bool FConverting = false;
        // The source had unsaved changes when it was converted; Undo of the
        // conversion brings that back.
        bool FSourceModified = false;
    };

    // Where searches continue, and the find dialog's place.
    struct FindState {
        std::int32_t FSearchPos = 0;
        std::int32_t FFoundPos = 0;
        QPoint FFindDlgPos;
        // Find mode: a search has run since the dialog was last shown, and
        // it has not closed since.
        bool FFindDlgOpen = false;
    };

    // The preview page and the snapshot files, in a folder of this window's own.
    struct WorkingFiles {
        QString FCodeHtmPath;
        QString FLinesTmpPath;
        QString FMarkedTmpPath;
    };

    // ---- mainform_window.cpp ----
    // Builds the window and runs the start-up sequence; commandLineFile, when
    // not empty, is the file to open.
    TMainForm(UserInterface& userInterface, const QString& commandLineFile, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Runs one command. An error it raises ends it and is shown in the
    // standard error box; the program goes on, and the command is not run
    // again.
    void RunCommand(const std::function<void()>& command);

    // The client area as designed: tool bar, editor and status bar, without
    // the menu bar.
    static constexpr QSize DesignedClientSize{498, 307};
    // The window's client area: what lies below the menu bar.
    QSize ClientSize() const;

    // The state, for reading.
    const DocumentState& documentState() const { return FDocument; }
    const FindState& findState() const { return FFind; }
    const WorkingFiles& workingFiles() const { return FWorking; }
    const TMru& recentFiles() const { return *FMru; }
    // The hidden key chord was pressed since the last finished conversion.
    bool IsHiddenArmed() const { return FHiddenArmed; }

    // Puts the zoom component on the window and connects its events; a
    // second one is reported in an error box.
    void CreateWinZoom();

    // Components, named as in the window's layout.
    SourceEditor* Editor = nullptr;
    // Colours the editor's source as the page will show it.
    SourceHighlighter* EditorHighlighter = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenu* MenuFile = nullptr;
    QMenu* MenuEdit = nullptr;
    QMenu* MenuSearch = nullptr;
    QMenu* MenuView = nullptr;
    QMenu* MenuOptions = nullptr;
    QMenu* MenuHelp = nullptr;
    QMenu* EditorPopupMenu = nullptr;

    QAction* ActionFileNew = nullptr;
    QAction* ActionFileOpen = nullptr;
    QAction* ActionFileSave = nullptr;
    QAction* ActionFileSaveAs = nullptr;
    QAction* ActionFilePrint = nullptr;
    QAction* ActionFileExit = nullptr;
    QAction* ActionEditUndo = nullptr;
    QAction* ActionEditCut = nullptr;
    QAction* ActionEditCopy = nullptr;
    QAction* ActionEditCopyAsHtml = nullptr;
    QAction* ActionEditPaste = nullptr;
    QAction* ActionEditSelectAll = nullptr;
    QAction* ActionEditDelete = nullptr;
    QAction* ActionEditMark = nullptr;
    QAction* ActionEditConvertToHtml = nullptr;
    QAction* ActionFind = nullptr;
    QAction* ActionViewAsWebPage = nullptr;
    QAction* ActionOptionsLineNumbering = nullptr;
    QAction* ActionOptionsColourSource = nullptr;
    QAction* ActionHelpShowTopics = nullptr;
    QAction* ActionHelpAbout = nullptr;

    // Plain menu items with handlers of their own.
    QAction* MenuFindNext = nullptr;
    QAction* MenuToolBar = nullptr;
    QAction* MenuWordWrap = nullptr;
    QAction* MenuLineNumbers = nullptr;
    QAction* MenuUninstall = nullptr;
    // File > Reopen with Encoding, and the status bar's field that shows the
    // source's encoding (mainform_encoding.cpp).
    QMenu* MenuReopenWithEncoding = nullptr;
    QLabel* StatusEncoding = nullptr;
    // Options > Page Style and Number Lines From 1 (mainform_publish.cpp).
    QMenu* MenuPageStyle = nullptr;
    QAction* ActionOptionsPageStyleClassic = nullptr;
    QAction* ActionOptionsPageStyleModern = nullptr;
    QAction* ActionOptionsNumberFromOne = nullptr;

    // Menu items that run an action under a text of their own ("Convert to
    // HTML", "&Help Topics", "&About"); they follow the action's enabled state.
    QAction* MenuConvertToHtml = nullptr;
    QAction* MenuHelpTopics = nullptr;
    QAction* MenuHelpAbout = nullptr;

    // The progress window of long conversions; lives as long as the window.
    std::unique_ptr<TProgressForm> ProgressForm;
    // The find dialog, made the first time the Find command shows it.
    TFindDialog* FindDialog = nullptr;

    // ---- mainform_document.cpp ----
    // Empties the document after the save question; false when the user
    // cancelled it and nothing changed.
    bool ResetDocument();
    // Asks whether to save changed source, or converted text, that would be
    // lost: Yes (and saved), No or Cancel (also for a save that did not happen).
    Answer QuerySaveChanges();
    // The save question's box.
    Answer AskYesNoCancel(const QString& text);
    // Loads the named file as the document, read in encoding when given
    // (else as its bytes tell); a file that cannot be opened raises "Cannot
    // open file".
    void LoadFile(const QString& fileName, const std::optional<SourceEncoding>& encoding = std::nullopt);

    // ---- mainform_file.cpp ----
    void ActionFileNewExecute();
    void ActionFileOpenExecute();
    void ActionFileSaveExecute();
    void ActionFileSaveAsExecute();
    void ActionFilePrintExecute();
    void ActionFileExitExecute();
    // Opens the recent file last chosen in the File menu.
    void OpenRecentFile();
    // Opens a file dropped on the window.
    void WMDropFiles(const QString& fileName);

    // ---- mainform_encoding.cpp ----
    // Reads the source's file again in the encoding the system knows by
    // systemName, after the save question.
    void ReopenWithEncoding(const std::string& systemName);

    // ---- mainform_edit.cpp ----
    void ActionEditDeleteExecute();
    void ActionEditSelectAllExecute();
    // Puts the page of the document, or of the selected lines, on the
    // clipboard as HTML, with the editor's text as plain text.
    void ActionEditCopyAsHtmlExecute();
    // The editor's change event: a document whose text is gone is reset.
    void EditorChange();

    // ---- mainform_undo.cpp ----
    // Undoes the conversion when the user wants that, else the editor's last edit.
    void ActionEditUndoExecute();

    // ---- mainform_marks.cpp ----
    // Marks or unmarks the selection, as ActionEditMark's mode says.
    void ActionEditMarkExecute();
    // Switches ActionEditMark to unmarking when the selection begins in red
    // text (for an empty selection: the text at the caret), else to marking.
    void EditorSelectionChange();

    // ---- mainform_convert.cpp ----
    void ActionEditConvertToHtmlExecute();
    // Ends a run that was aborted, or overtaken by another command, with the
    // editor holding the source text.
    void AbortConversion();

    // ---- mainform_find.cpp ----
    void ActionFindExecute();
    // One search with the dialog's text and options, from FSearchPos.
    void FindDialogFind();
    // Ends find mode and stores the dialog's position and options.
    void FindDialogClose();
    void MenuFindNextClick();

    // ---- mainform_view.cpp ----
    // Qt switches the check marks as the items are chosen; the handlers make
    // the window follow them.
    void MenuToolBarClick();
    void MenuWordWrapClick();
    void MenuLineNumbersClick();
    void ActionOptionsColourSourceExecute();
    void ActionViewAsWebPageExecute();

    // ---- mainform_publish.cpp ----
    // The page options' actions, put into the Options menu.
    void createPageOptions();
    void ReadPageOptions();
    void WritePageOptions();
    void ActionOptionsNumberFromOneExecute();
    // How Convert to HTML makes the page: numbering, first number, style.
    PageOptions ChosenPageOptions() const;

    // ---- mainform_shell.cpp ----
    void ActionHelpShowTopicsExecute();
    void ActionHelpAboutExecute();
    void MenuUninstallClick();

protected:
    // ---- mainform_window.cpp ----
    void showEvent(QShowEvent* event) override;
    // ---- mainform_settings.cpp ----
    void closeEvent(QCloseEvent* event) override;
    // ---- mainform_file.cpp ----
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // ---- mainform_window.cpp ----
    void FormCreate(const QString& commandLineFile);
    // Makes this window's working folder, after removing those that copies
    // which no longer run left behind.
    void CreateWorkingFolder();
    // Raises the reason when the working folder could not be made: the
    // commands that write working files cannot work then.
    void RequireWorkingFolder() const;
    // SIGTERM, SIGHUP or SIGINT: the working folder goes, and the program
    // ends without questions.
    void OnTerminationSignal(int signalNumber);
    void createEditor();
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createEditorPopupMenu();
    void connectCommands();
    QAction* createMenuItemFor(QAction* action, const QString& caption, const QString& hint);
    // Runs handler, through RunCommand, whenever action is triggered.
    void OnTriggered(QAction* action, void (TMainForm::*handler)());
    int MenuBarHeight() const;
    // The window's key preview: the hidden chord.
    void FormKeyDown(QKeyEvent* event);
    // The zoom component's events: the progress window goes with the window.
    void WinZoom1Minimize();
    void WinZoom1RestoreUp();

    // ---- mainform_settings.cpp ----
    void ReadViewOptions();
    void ReadRecentFiles();
    void ReadWindowPlacement();
    // The find dialog's stored place; beside windowTopLeft when none is stored.
    QPoint ReadFindDialogPosition(QPoint windowTopLeft);
    // The close request: answers whether the window may close, and when it
    // may, stores the settings and deletes the working files.
    bool FormCloseQuery();
    void WriteSettings();
    void WriteRecentFiles();

    // ---- mainform_document.cpp ----
    // The editor's text in UTF-8, its line breaks as LF (none after the last
    // line).
    QByteArray EditorText() const;
    // The editor's text as lines (UTF-8).
    std::vector<std::string> EditorLines() const;
    // The editor's whole text := utf8 (lines ending in LF or CR LF), as one
    // change that leaves nothing to undo, with the caret at the start;
    // emptied, when given, runs once the old text is gone and before the new
    // one comes in.
    void SetEditorText(std::string_view utf8, const std::function<void()>& emptied = {});
    // FLines takes the editor's text.
    void LinesFromEditor();
    // The editor takes the text of FLines.
    void EditorFromLines();
    // Writes FLines to path, each line followed by CR LF; a failed write
    // raises "Cannot create file" and leaves what was at path as it was.
    void WriteLines(const QString& path) const;
    // FLines takes the lines of the file at path, read in encoding when
    // given, and FSourceFormat how they were written; raises "Cannot open
    // file" when it cannot be read.
    void ReadLinesFrom(const QString& path, const std::optional<SourceEncoding>& encoding);
    // The line on which the file last read ends at a NUL, or 0.
    std::size_t FNulLine = 0;
    // The lines of the file last read that held bytes invalid in the
    // encoding it was read in.
    std::vector<std::size_t> FInvalidLines;
    // Tells the user when the file last read ends at a NUL.
    void ReportTextEndingAtNul(const QString& fileName);
    // The editor shows FLines as the text of the file fileName, unmodified,
    // named in the caption.
    void ShowLines(const QString& fileName);
    // The folder a file lies in, where the file dialogs start.
    static QString FolderOf(const QString& path);
    // Something that is there and is not a folder.
    static bool FileExists(const QString& path);
    // The proposed name of the save dialogs: the document's file name up to
    // its first ".".
    QString ProposedFileName() const;

    // ---- mainform_file.cpp ----
    // Accepts a drag that brings a local file while no conversion runs;
    // answers whether it did.
    bool AcceptFileDrag(QDropEvent* event);
    // The file dialogs keep what was last assigned to them, and the filter
    // the user last chose.
    static FileDialogRequest DesignedOpenDialog();
    static FileDialogRequest DesignedSaveDialog();

    // ---- mainform_save.cpp ----
    // The source has a file of its own, not "Untitled".
    bool HasSourceFile() const;
    // Writes the source to its file, or through Save As when it has none;
    // false when the user cancelled.
    bool SaveSource();
    // Asks for the source's file and writes the source there; false when the
    // user cancelled.
    bool SaveSourceAs();
    // Writes the editor's text to path as the source's file was read, and
    // makes path the source's file; false when the user cancelled. A failed
    // write raises "Cannot create file".
    bool WriteSource(const QString& path);
    // The page's file as chosen in the Save dialog; a file that holds source
    // is refused and the dialog shown again. Empty when cancelled.
    std::optional<QString> ChoosePageFile();
    // path is a file this window loaded or saved as source.
    bool IsSourceFile(const QString& path) const;
    // Where a save dialog starts when nothing else placed it: the source's
    // folder.
    QString SourceFolder() const;
    static FileDialogRequest DesignedSourceSaveDialog();

    // ---- mainform_encoding.cpp ----
    void createEncodingMenu();
    void createEncodingStatus();
    // FSourceFormat := format, shown in the status bar.
    void SetSourceFormat(const TextFormat& format);
    // The status bar shows the encoding Save writes: the source's, or a
    // page's UTF-8.
    void ShowDocumentEncoding();
    // Tells the user which lines of the file last read held bytes invalid in
    // its encoding.
    void ReportInvalidBytes(const QString& fileName);

    // ---- mainform_edit.cpp ----
    // What Copy as HTML makes a page of: text with its marks, made as
    // options say, the modern style inline.
    HtmlCopySource CopySource(std::string_view text, const TextRuns& marks, const PageOptions& options) const;
    // Sets every action that depends on the document, the selection or the
    // clipboard from what they are now, and whether the editor is coloured.
    void updateActionStates();

    // ---- mainform_undo.cpp ----
    // Writes the snapshot files (lines.tmp, marked.tmp) of the text about to
    // be converted; Save runs it while the text is not converted.
    void WriteSnapshot();
    // Writes them beside a conversion run, from copies of the editor's text
    // and marks: on a large document writing takes a while, and the window
    // answers meanwhile.
    void StartSnapshot();
    // Waits for that; raises the reason when the files could not be written.
    void FinishSnapshot();
    // Waits for it, whatever came of it: before the files are written again
    // or removed.
    void WaitForSnapshot();
    // The reason the snapshot written beside the run failed, or nothing.
    std::future<std::optional<FileError>> FSnapshotWrite;

    // ---- mainform_marks.cpp ----
    // What ActionEditMark does; the values are its tag.
    enum class MarkMode { Mark = 1, Unmark = 2 };
    MarkMode CurrentMarkMode() const;
    // Gives ActionEditMark the caption, hint and glyph of mode.
    void SetMarkMode(MarkMode mode);

    // ---- mainform_convert.cpp ----
    // What a run does before each line: lets other handlers run now and then,
    // shows how far it is, and answers false when the run is to end early:
    // aborted, or overtaken by a command that cleared FConverting.
    PageProgress ConversionProgress();
    // The end of a finished run: the page in the editor, converted.
    void ShowConvertedPage(const std::string& page);

    // ---- mainform_find.cpp ----
    // The editor's keys that find mode changes; true when the key was used.
    bool EditorKeyDown(QKeyEvent* event);
    // Asks the find dialog to close while find mode is on.
    void CloseFindDialog();
    void ReportNotFound();
    // Selects the match [matchPos, matchEnd) and continues the next search at nextPos.
    void SelectMatch(int matchPos, int matchEnd, int nextPos);

    // ---- mainform_view.cpp ----
    // Shows or hides the tool bar with its check mark, growing or shrinking
    // the window by the tool bar's height so that the editor keeps its height.
    void SetToolBarShown(bool shown);
    void SetWordWrap(bool on);
    // Shows or hides the editor's line-number margin with its check mark.
    void SetLineNumbersShown(bool shown);
    // The editor colours source text when Colour Source is on; a converted
    // page shows in its one colour.
    void ApplySourceColouring();
    // Opens the page at path in the user's browser; raises the reason when
    // none could be started.
    void ShowInBrowser(const QString& path);

    // ---- state ----
    UserInterface& FUserInterface;
    DocumentState FDocument;
    FindState FFind;
    WorkingFiles FWorking;
    // This running copy's own folder for the working files, removed with them
    // at closing: the program's folder may be read-only, and other running
    // copies must not share the files.
    std::unique_ptr<WorkingFolder> FWorkingFolder;
    std::unique_ptr<TMru> FMru;
    std::unique_ptr<SettingsStore> FSettings;
    bool FHiddenArmed = false;
    // Text has been in the editor since the window was made: Print stays
    // enabled from then on, also for an emptied editor.
    bool FTextArrived = false;
    // Where the caret and the view stood when the last conversion started,
    // for its Undo.
    SourceEditor::View FViewBeforeConversion;
    FileDialogRequest OpenDialog = DesignedOpenDialog();
    // The page's Save dialog, and the source's.
    FileDialogRequest SaveDialog = DesignedSaveDialog();
    FileDialogRequest SourceSaveDialog = DesignedSourceSaveDialog();
    // Every file loaded or saved as source since the window started: no page
    // replaces one of them.
    std::vector<QString> FSourceFiles;
};

}  // namespace veltrano
