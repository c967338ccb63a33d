// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the editor between a tool bar and a status bar, and every
// command of the program; the document the commands share is a Document
// (document.h) the window shows.
//
// Each command lives in the file named after it, and this header lists the
// members in the same blocks, in the same order:
//   mainform_window.cpp    construction and start-up, the window's layout,
//                          running commands, the editor's keys, zoom events
//   mainform_settings.cpp  the settings read at start-up; the close request
//                          that stores them
//   mainform_document.cpp  the document in the window: reset, save
//                          question, loading
//   mainform_file.cpp      New, Open, Save, Save As, Print, Exit, recent files
//                          and dropped files
//   mainform_save.cpp      writing the source and the page, and the dialogs
//                          that name their files
//   mainform_encoding.cpp  Reopen with Encoding, and the source's encoding in
//                          the status bar
//   mainform_edit.cpp      Cut, Copy, Copy as HTML, Paste, Delete, Select All,
//                          the editor's change event and the enabled state of
//                          every action
//   mainform_undo.cpp      Undo, of a conversion or of an edit, and what
//                          the Undo and Redo items say they would do
//   mainform_caption.cpp   the caption, and the caret's place in the status bar
//   mainform_watch.cpp     the document's file as other programs change it
//   mainform_recovery.cpp  recovery copies of unsaved documents
//   mainform_marks.cpp     Mark and Unmark Selection, Mark Lines…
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
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/document.h"
#include "app/file_watch.h"
#include "app/html_clipboard.h"
#include "app/source_editor.h"
#include "app/user_interface.h"
#include "convert/line_ranges.h"
#include "convert/page_builder.h"
#include "convert/text_format.h"
#include "convert/version.h"
#include "encoding/source_encoding.h"
#include "files/file_error.h"

class QAction;
class QFrame;
class QTimer;
class QLabel;
class QMenu;
class QStatusBar;
class QKeyEvent;
class QDragEnterEvent;
class QDropEvent;
class QToolBar;

namespace veltrano {

class SourceHighlighter;
class RecoveryStore;
struct RecoveryCopy;
class SettingsStore;
class TFindDialog;
class TMru;
class TProgressForm;
class WorkingFolder;

// The window's caption, and the first part of it once a file is loaded.
inline constexpr QLatin1String AppCaption(kProgramNameAndVersion.data(), qsizetype(kProgramNameAndVersion.size()));
// The application's title, which captions the standard error box.
inline constexpr QLatin1String AppTitle("Veltrano");

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // ---- mainform_window.cpp ----
    // Builds the window and runs the start-up sequence; commandLineFile, when
    // not empty, is the file to open.
    TMainForm(UserInterface& userInterface, const QString& commandLineFile, QWidget* parent = nullptr);
    ~TMainForm() override;

protected:
    // ---- mainform_window.cpp ----
    void showEvent(QShowEvent* event) override;
    // ---- mainform_settings.cpp ----
    void closeEvent(QCloseEvent* event) override;
    // ---- mainform_file.cpp ----
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Where searches continue, and the find dialog's place.
    struct FindState {
        std::int32_t FSearchPos = 0;
        std::int32_t FFoundPos = 0;
        QPoint FFindDlgPos;
        // Find mode: a search has run since the dialog was last shown, and
        // it has not closed since.
        bool FFindDlgOpen = false;
    };

    // Runs one command. An error it raises ends it and is shown in the
    // standard error box; the program goes on, and the command is not run
    // again.
    void RunCommand(const std::function<void()>& command);

    // The client area as designed: tool bar, editor and status bar, without
    // the menu bar.
    static constexpr QSize DesignedClientSize{498, 307};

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
    QAction* ActionEditRedo = nullptr;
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
    QAction* MenuMarkLines = nullptr;
    QAction* MenuFindPrevious = nullptr;
    QAction* MenuToolBar = nullptr;
    QAction* MenuWordWrap = nullptr;
    QAction* MenuLineNumbers = nullptr;
    QAction* MenuUninstall = nullptr;
    // File > Reopen with Encoding, and the status bar's field that shows the
    // source's encoding (mainform_encoding.cpp).
    QMenu* MenuReopenWithEncoding = nullptr;
    QLabel* StatusEncoding = nullptr;
    // The status bar's field that shows the caret's line and column.
    QLabel* StatusPosition = nullptr;
    // Options > Page Style and Number Lines From 1 (mainform_publish.cpp).
    QMenu* MenuPageStyle = nullptr;
    QAction* ActionOptionsPageStyleClassic = nullptr;
    QAction* ActionOptionsPageStyleModern = nullptr;
    QAction* ActionOptionsNumberFromOne = nullptr;
    // Options > Colouring Rules (mainform_publish.cpp): the page style's
    // own, the classic ones or Pascal's; the editor colours by them too.
    QMenu* MenuColouringRules = nullptr;
    QAction* ActionOptionsRulesByStyle = nullptr;
    QAction* ActionOptionsRulesClassic = nullptr;
    QAction* ActionOptionsRulesPascal = nullptr;

    // Menu items that run an action under a text of their own ("Convert to
    // HTML", "&Help Topics", "&About"); they follow the action's enabled state.
    QAction* MenuConvertToHtml = nullptr;
    QAction* MenuHelpTopics = nullptr;
    QAction* MenuHelpAbout = nullptr;

    // The progress window of long conversions, a window of its own that lives
    // as long as this one.
    TProgressForm* ProgressForm = nullptr;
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
    // The document's file name as questions and the progress window name it.
    QString shownFileName() const;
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
    // The Undo item names what it would undo, the conversion or an edit;
    // Redo is enabled when there is something to redo.
    void UpdateUndoRedo();

    // ---- mainform_marks.cpp ----
    // Marks or unmarks the selection, as ActionEditMark's mode says.
    void ActionEditMarkExecute();
    // Switches ActionEditMark to unmarking when the selection begins in red
    // text (for an empty selection: the text at the caret), else to marking.
    void EditorSelectionChange();
    // Edit > Mark Lines…: asks for lines by number, then marks them whole.
    void MenuMarkLinesClick();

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
    void MenuFindPreviousClick();
    // The last search again from the selection, down or up, without the
    // dialog; the dialog when nothing was searched yet.
    void FindAgain(bool down);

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
    void createColouringRules();
    // The editor colours by the rules the page will be made by.
    void applyColouringRules();
    // How Convert to HTML makes the page: numbering, first number, style, rules.
    PageOptions ChosenPageOptions() const;

    // ---- mainform_caption.cpp ----
    // The caption: the program, and the file's name with a "*" before it
    // while the document is modified.
    void ShowCaption();
    void createPositionStatus();
    void ShowCaretPosition();
    // A line of the text (1 first) as the margin numbers it.
    int MarginLine(std::size_t line) const;

    // ---- mainform_watch.cpp ----
    // The bar above the editor that tells of a change to the file, and the
    // watch on the file.
    void createFileWatch();
    // Watches the document's file from now, as stamp tells it was; no file,
    // no watch.
    void WatchDocumentFile(const std::optional<FileWatch::Stamp>& stamp);
    void ShowFileChanged(bool removed);
    // The bar's Reload: the file read again, after asking when there are edits.
    void ReloadChangedFile();
    // The bar's Keep Mine: the text stays, unsaved.
    void KeepMine();
    // Whether the source may be written to path: asks when path is the
    // watched file and another program changed it.
    bool MayWriteOver(const QString& path);

    // ---- mainform_recovery.cpp ----
    void createRecovery();
    // The copy is written a few seconds after the last edit; a document with
    // nothing unsaved has none.
    void ScheduleRecoveryCopy();
    void WriteRecoveryCopy();
    void RemoveRecoveryCopy();
    // Offers the copies that ended copies of the program left; true when one
    // was recovered.
    bool OfferRecovery();
    void Recover(const RecoveryCopy& copy);

    // ---- mainform_shell.cpp ----
    void ActionHelpShowTopicsExecute();
    void ActionHelpAboutExecute();
    void MenuUninstallClick();

    // ---- mainform_window.cpp ----
    void FormCreate(const QString& commandLineFile);
    // Makes this window's working folder, after removing those that copies
    // which no longer run left behind.
    void CreateWorkingFolder();
    // SIGTERM, SIGHUP or SIGINT: the working folder goes, and the program
    // ends without questions.
    void OnTerminationSignal(int signalNumber);
    void createEditor();
    // The document, its working files in a folder of this window's own.
    void createDocument();
    void createActions();
    // An action as designed: the member it goes to, its object name, caption,
    // shortcut, hint and glyph.
    struct ActionDesign;
    void createFileAndEditActions();
    void createSearchViewAndHelpActions();
    void createDesignedActions(std::span<const ActionDesign> designs);
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createEditorPopupMenu();
    void connectCommands();
    QAction* createMenuItemFor(QAction* action, const QString& name, const QString& caption, const QString& hint);
    QMenu* addMenuNamed(const QString& name, const QString& title);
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
    // The editor shows the lines of file as the text of the file fileName,
    // unmodified, named in the caption.
    void ShowLines(const Document::ReadFile& file, const QString& fileName);
    // Tells the user when the file read ends at a NUL.
    void ReportTextEndingAtNul(const QString& fileName, std::size_t nulLine);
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
    // Writes the source to its file, or through Save As when it has none;
    // false when the user cancelled.
    bool SaveSource();
    // Asks for the source's file and writes the source there; false when the
    // user cancelled.
    bool SaveSourceAs();
    // Says why a file shown only in part is not saved over, and offers Save
    // As; true when the user takes it.
    bool OfferSaveAsForPartFile();
    // Writes the editor's text to path as the source's file was read, and
    // makes path the source's file; false when the user cancelled. A failed
    // write raises "Cannot create file".
    bool WriteSource(const QString& path);
    // The page's file as chosen in the Save dialog; a file that holds source
    // is refused and the dialog shown again. Empty when cancelled.
    std::optional<QString> ChoosePageFile();
    // Where a save dialog starts when nothing else placed it: the source's
    // folder.
    QString SourceFolder() const;
    static FileDialogRequest DesignedSourceSaveDialog();

    // ---- mainform_encoding.cpp ----
    void createEncodingMenu();
    void createEncodingStatus();
    // The status bar shows the encoding Save writes: the source's, or a
    // page's UTF-8.
    void ShowDocumentEncoding();
    // Tells the user which lines of the file read held bytes invalid in its
    // encoding.
    void ReportInvalidBytes(const QString& fileName, const std::vector<std::size_t>& invalidLines);

    // ---- mainform_edit.cpp ----
    // What Copy as HTML makes a page of: text with its marks, made as
    // options say, the modern style inline.
    HtmlCopySource CopySource(std::string_view text, const TextRuns& marks, const PageOptions& options) const;
    // Sets every action that depends on the document, the selection or the
    // clipboard from what they are now, and whether the editor is coloured.
    void updateActionStates();

    // ---- mainform_marks.cpp ----
    // The Mark Lines… item, enabled as ActionEditMark is.
    QAction* createMarkLinesItem();
    // Marks the lines of ranges (by the margin's numbers) whole, as Mark
    // Selection marks each; the selection stays as it was.
    void markLines(const std::vector<LineNumberRange>& ranges);
    // What ActionEditMark does; the values are its tag.
    enum class MarkMode { Mark = 1, Unmark = 2 };
    MarkMode CurrentMarkMode() const;
    // Gives ActionEditMark the caption, hint and glyph of mode.
    void SetMarkMode(MarkMode mode);

    // ---- mainform_convert.cpp ----
    // What a run does before each line: lets other handlers run now and then,
    // shows how far it is, and answers false when the run is to end early:
    // aborted, or overtaken by a command that ended the run.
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
    FileWatch* FWatch = nullptr;
    QFrame* FileChangedBar = nullptr;
    QLabel* FileChangedText = nullptr;
    std::unique_ptr<RecoveryStore> FRecovery;
    QTimer* RecoveryTimer = nullptr;
    // A recovered document is shown at start: it stays unsaved.
    bool FRecovered = false;
    FindState FFind;
    // This running copy's own folder for the working files, removed with them
    // at closing: the program's folder may be read-only, and other running
    // copies must not share the files.
    std::unique_ptr<WorkingFolder> FWorkingFolder;
    // The document the commands share; a child of the window.
    Document* FDocument = nullptr;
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
};

}  // namespace veltrano
