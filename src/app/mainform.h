#pragma once
// The main window: the editor between a tool bar and a status bar, every
// command of the program, and the document state that the commands share.
// The class is spread over files by concern:
//   mainform.cpp           construction and start-up, the command surface,
//                          running commands
//   mainform_settings.cpp  reading the settings at start-up, the close request
//                          that stores them
//   mainform_view.cpp      the tool bar and word-wrap toggles
//   mainform_document.cpp  the document state, loading, New and the save question
//   mainform_file.cpp      Open, Save, Save As, Print and dropped files
//   mainform_editor.cpp    the editor commands, action states and editor keys
//   mainform_convert.cpp   the conversion run
//   mainform_snapshot.cpp  the snapshot a conversion keeps, and its undo
//   mainform_marks.cpp     marking and unmarking passages
//   mainform_find.cpp      the find dialog and Find Next
//   mainform_shell.cpp     web view, help, about, uninstall and the zoom events
#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/user_interface.h"
#include "convert/highlighter.h"
#include "convert/version.h"

class QAction;
class QMenu;
class QStatusBar;
class QKeyEvent;
class QDragEnterEvent;
class QDropEvent;
class QTemporaryDir;
class TFindDialog;
class TProgressForm;
class QToolBar;

namespace veltrano {

class SourceEditor;
class TMru;
class SettingsStore;
class UserInterface;

// The window's caption, and the first part of it once a file is loaded.
inline constexpr QLatin1String AppCaption(kProgramNameAndVersion.data(), qsizetype(kProgramNameAndVersion.size()));
// The application's title, which captions the standard error box.
inline constexpr QLatin1String AppTitle("Veltrano");
// The sections of the settings store.
inline constexpr QLatin1String SettingsSection("settings");
inline constexpr QLatin1String MruSection("mru");

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs the start-up sequence; commandLineFile, when
    // not empty, is the file to open.
    TMainForm(UserInterface& userInterface, const QString& commandLineFile,
              QWidget* parent = nullptr);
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

    // Components, named as in the window's layout.
    SourceEditor* Editor = nullptr;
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
    QAction* ActionEditPaste = nullptr;
    QAction* ActionEditSelectAll = nullptr;
    QAction* ActionEditDelete = nullptr;
    QAction* ActionEditMark = nullptr;
    QAction* ActionEditConvertToHtml = nullptr;
    QAction* ActionFind = nullptr;
    QAction* ActionViewAsWebPage = nullptr;
    QAction* ActionOptionsLineNumbering = nullptr;
    QAction* ActionHelpShowTopics = nullptr;
    QAction* ActionHelpAbout = nullptr;

    // Plain menu items with handlers of their own.
    QAction* MenuFindNext = nullptr;
    QAction* MenuToolBar = nullptr;
    QAction* MenuWordWrap = nullptr;
    QAction* MenuUninstall = nullptr;

    // Menu items that run an action under a text of their own ("Convert to
    // HTML", "&Help Topics", "&About"); they follow the action's enabled state.
    QAction* MenuConvertToHtml = nullptr;
    QAction* MenuHelpTopics = nullptr;
    QAction* MenuHelpAbout = nullptr;

    // The document state that the commands of all files share; public so that
    // the tests can see and arrange it as the commands do.
    std::unique_ptr<TMru> FMru;
    std::int32_t FSearchPos = 0;
    std::int32_t FFoundPos = 0;
    QPoint FFindDlgPos;
    bool FFindDlgOpen = false;
    std::vector<std::string> FMarks; // UTF-8
    bool FConverted = false;
    bool FConverting = false;
    std::vector<std::string> FLines; // UTF-8
    std::unique_ptr<SettingsStore> FSettings;
    QString FLinesTmpPath;
    QString FMarkedTmpPath;
    QString FFileName;
    QString FHtmlFileName;
    QString FInitialDir;
    QString FCodeHtmPath;
    CommentState FCommentState;
    bool FHiddenArmed = false;

    // The close request: answers whether the window may close, and when it
    // may, stores the settings and deletes the working files.
    bool FormCloseQuery();

    // The progress window of long conversions; lives as long as the window.
    std::unique_ptr<TProgressForm> ProgressForm;

    // Document commands (mainform_document.cpp).
    void LoadFile(const QString& fileName);
    int QuerySaveChanges();

    // ---- Documents, files, editor commands and action states ----
    // Empties the document after the save question; 0 done, 2 cancelled.
    int ResetDocument();
    // The editor's own undo.
    void EditorUndo();
    // The save question's box: Yes, No or Cancel (AnswerYes, AnswerNo, AnswerCancel).
    int AskYesNoCancel(const QString& text);
    // Opens the recent file last chosen in FMru.
    void OpenRecentFile();
    void ActionFileNewExecute();
    void ActionFileOpenExecute();
    void ActionFileSaveExecute();
    void ActionFileSaveAsExecute();
    void ActionFilePrintExecute();
    void ActionEditDeleteExecute();
    void ActionEditSelectAllExecute();
    // The editor's change event: enables the commands that need text, and
    // resets the document when the text is gone.
    void EditorChange();
    // FLines takes the editor's text.
    void LinesFromEditor();
    // The editor takes the text of FLines.
    void EditorFromLines();
    // Writes FLines to path, each line followed by CR LF; a failed write
    // leaves what was at path as it was.
    void WriteLines(const QString& path) const;
    // Opens a file dropped on the window.
    void WMDropFiles(const QString& fileName);
    // The window's key preview (the hidden chord) and the editor's own keys;
    // EditorKeyDown answers true when it used the key.
    void FormKeyDown(QKeyEvent* event);
    bool EditorKeyDown(QKeyEvent* event);

    // ---- Conversion run, snapshot and undo, marks ----
    // Writes the snapshot files (lines.tmp, marked.tmp) of the text about to
    // be converted; Save runs it while the text is not converted.
    void WriteSnapshot();
    void ActionEditConvertToHtmlExecute();
    // Undoes the conversion when the user wants that, else the editor's last edit.
    void ActionEditUndoExecute();
    // Ends a run that was aborted, or overtaken by another command, with the
    // editor holding the source text.
    void AbortConversion();
    // Marks or unmarks the selection, as ActionEditMark's mode says.
    void ActionEditMarkExecute();
    // Switches ActionEditMark to unmarking when the selection begins in red
    // text (for an empty selection: the text at the caret), else to marking.
    void EditorSelectionChange();

    // ---- Find, web view, help, about, uninstall, window zoom ----
    // The editor's keys that find mode changes; true when the key was used.
    bool FindModeKeyDown(QKeyEvent* event);
    // Puts the zoom component on the window and connects its events.
    void CreateWinZoom();
    // Asks the find dialog to close while find mode is on; a conversion run
    // starts with this.
    void CloseFindDialog();
    // The find dialog, made the first time the Find command shows it.
    TFindDialog* FindDialog = nullptr;
    void ActionFindExecute();
    // One search with the dialog's text and options, from FSearchPos.
    void FindDialogFind();
    // Ends find mode and stores the dialog's position and options.
    void FindDialogClose();
    void MenuFindNextClick();
    void ActionViewAsWebPageExecute();
    void ActionHelpShowTopicsExecute();
    void ActionHelpAboutExecute();
    void MenuUninstallClick();

    void ActionFileExitExecute();
    // View toggles (mainform_view.cpp). Qt switches the check marks as the
    // items are chosen; the handlers make the window follow them.
    void MenuToolBarClick();
    void MenuWordWrapClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // ---- Conversion run, snapshot and undo, marks ----
    // The markup of every line, one after another, into body; false when the
    // run is to end early: aborted, or overtaken by a command that cleared
    // FConverting.
    bool ConvertLines(const std::vector<std::string>& lines, std::string& body);

    // ---- Find, web view, help, about, uninstall, window zoom ----
    void ReportNotFound();
    // Selects the match at matchPos and continues the next search at nextPos.
    void SelectMatch(int matchPos, int nextPos);
    // The zoom component's events: the progress window goes with the window.
    void WinZoom1Minimize();
    void WinZoom1RestoreUp();

    // ---- Documents, files, editor commands and action states ----
    // The editor's change event, its keys and files dragged onto it.
    void connectEditorEvents();
    // Accepts a drag that brings a local file while no conversion runs;
    // answers whether it did.
    bool AcceptFileDrag(QDropEvent* event);
    // A drag over the editor: files are the window's; true when it took the event.
    bool EditorDragEvent(QDropEvent* event);
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The proposed name of the save dialogs: the document's file name up to
    // its first ".".
    QString ProposedFileName() const;
    // The file dialogs keep what was last assigned to them, and the filter
    // the user last chose.
    static FileDialogRequest DesignedOpenDialog();
    static FileDialogRequest DesignedSaveDialog();
    FileDialogRequest OpenDialog = DesignedOpenDialog();
    FileDialogRequest SaveDialog = DesignedSaveDialog();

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

    void FormCreate(const QString& commandLineFile);
    void CreateWorkingFolder();
    void ReadViewOptions();
    void ReadRecentFiles();
    void ReadWindowPlacement();
    void WriteSettings();
    void WriteRecentFiles();

    // Shows or hides the tool bar with its check mark, growing or shrinking
    // the window by the tool bar's height so that the editor keeps its height.
    void SetToolBarShown(bool shown);
    void SetWordWrap(bool on);
    int MenuBarHeight() const;

    UserInterface& FUserInterface;
    // This running copy's own folder for the preview page and the snapshot
    // files, removed with them at closing: the program's folder may be
    // read-only, and other running copies must not share the files.
    std::unique_ptr<QTemporaryDir> FWorkingFolder;
};

}  // namespace veltrano
