// SPDX-License-Identifier: GPL-3.0-or-later
// The window: its construction and start-up, its layout, running commands,
// the editor's keys and the window's zoom events.
#include "app/mainform.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSessionManager>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <exception>
#include <optional>
#include <stdexcept>

#include "app/glyphs.h"
#include "app/settings_keys.h"
#include "app/source_editor.h"
#include "app/source_highlighter.h"
#include "app/user_interface.h"
#include "support/get_dirs.h"
#include "support/mru.h"
#include "support/progress_form.h"
#include "support/recovery_store.h"
#include "support/settings_store.h"
#include "support/termination_signals.h"
#include "support/win_zoom.h"
#include "support/working_folder.h"

namespace veltrano {
namespace {

// The tool bar's fixed height in pixels; createToolBar applies it, so the bar's height does not
// follow its 16 by 16 icons or the style.
constexpr int kToolBarHeight = 30;
// The smallest size the window can be resized to, set in the constructor before the designed size
// is applied.
constexpr QSize kMinimumSize{302, 174};
// The recent files go after the File menu's separator, before Exit.
constexpr int kMruPosition = 7;
// The chord letter's key: Ctrl+Shift with it arms the progress window's
// hidden look. Qt names a letter key by the letter the keyboard layout types
// with it, so this is the key that types "k" on any layout.
constexpr int kHiddenChordKey = Qt::Key_K;

// A hint is "short|long": the short part is the tool-tip, the long part the
// status-bar text; a hint without a bar is both.
void SetHint(QAction* action, const QString& hint) {
    // With no bar, indexOf gives -1: left(-1) is the whole hint and mid(0) is the whole hint too.
    // For "Save|Save the source text to its file" the bar is at 4, so the tool-tip is "Save" and
    // the status text is the rest. An empty hint clears both tips.
    const qsizetype bar = hint.indexOf(u'|');
    action->setToolTip(hint.left(bar));
    action->setStatusTip(hint.mid(bar + 1));
}

}  // namespace

// The create steps run in this order because each uses what an earlier one made. createFileWatch
// takes back the editor that createEditor made central. createDocument needs the editor and makes
// the working folder the document is built on. The menus, tool bar and popup menu place the
// actions, and connectCommands wires the actions, editor and document together.
TMainForm::TMainForm(UserInterface& userInterface, const QString& commandLineFile, QWidget* parent)
    : QMainWindow(parent), FUserInterface(userInterface) {
    setObjectName(QStringLiteral("MainForm"));
    createEditor();
    createFileWatch();
    createDocument();
    createRecovery();
    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    createEditorPopupMenu();
    connectCommands();

    setMinimumSize(kMinimumSize);
    // The tool bar's own menu would hide it behind the View menu's back.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The designed size is the client area alone, so the menu bar's height is added to keep the
    // editor area at that size; a native menu bar adds nothing.
    resize(DesignedClientSize.width(), DesignedClientSize.height() + MenuBarHeight());
    // Moves the top-left corner so the window's centre meets the centre of the screen's available
    // area. For a 1920 by 1040 area at the origin and an 800 by 600 window, (959, 519) minus (399,
    // 299) gives (560, 220).
    move(screen()->availableGeometry().center() - rect().center());
    // Logging out closes the window through the same close request as its close box.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // Kept first: a session that ends without waiting for the answers
        // leaves the edits in their recovery copy.
        WriteRecoveryCopy();
        // close() only when the session lets the program ask questions; if the close request is
        // refused, the logout is cancelled as well.
        if (manager.allowsInteraction() && !close())
            manager.cancel();
    });

    // FormCreate reads the settings and may load the command-line file; updateActionStates runs
    // last so the actions' enabled states match the document as it then stands.
    FormCreate(commandLineFile);
    ProgressForm = new TProgressForm(this);
    // The lambda reads FHiddenArmed each time the progress window asks, so it sees the value that
    // FormKeyDown sets later, not the value at creation.
    ProgressForm->setHiddenArmedQuery([this] { return FHiddenArmed; });
    CreateWinZoom();
    updateActionStates();
}

// The snapshot's writing ends before its folder goes.
TMainForm::~TMainForm() { FDocument->waitForSnapshot(); }

void TMainForm::FormCreate(const QString& commandLineFile) {
    setWindowTitle(AppCaption);
    // The settings store must exist before the initial folder, view options, recent files and
    // window placement are read from it.
    FSettings = std::make_unique<SettingsStore>();
    // The folder the file dialogs start in; the desktop is used when the setting has no value.
    FDocument->setInitialDir(FSettings->ReadString(SettingsKeys::Settings, SettingsKeys::InitialDir, GetDesktopDir()));
    ReadViewOptions();
    // The position of seven counts the File menu's entries before Exit: New, Open, the encoding
    // submenu, Save, Save As, Print and the separator. Adding an entry there shifts where the
    // recent files land.
    FMru = std::make_unique<TMru>(MenuFile, kMruPosition);
    // Runs through RunCommand, so a failure while opening a recent file shows as an error message
    // rather than escaping the click.
    FMru->OnClick = [this](TMru*) { RunCommand([this] { OpenRecentFile(); }); };
    FMru->SetCapacity(4);
    ReadRecentFiles();
    ReadWindowPlacement();
    const bool recovered = OfferRecovery();
    if (!commandLineFile.isEmpty()) {
        // A name as typed holds only from the folder it was typed in; the
        // recent files must find it again from any other.
        const QString path = QDir::toNativeSeparators(QFileInfo(commandLineFile).absoluteFilePath());
        // The recovered document is offered for saving first.
        RunCommand([&] {
            // ResetDocument runs only when a recovered document is in the editor; if it returns
            // false, the command-line file is not loaded.
            if (!recovered || ResetDocument())
                LoadFile(path);
        });
    }
    setAcceptDrops(true);
}

void TMainForm::CreateWorkingFolder() {
    // Abandoned folders are cleared before this run makes its own, so the new folder cannot be
    // among those removed.
    WorkingFolder::RemoveAbandoned(QDir::tempPath());
    // A TMPDIR that names no folder gives no temporary folder at all; the
    // working folder is then to be made in what it names, so that this fails
    // and says why, rather than land somewhere else.
    QString parent = QDir::tempPath();
    if (parent.isEmpty())
        parent = qEnvironmentVariable("TMPDIR");
    FWorkingFolder = std::make_unique<WorkingFolder>(parent);
    // Connected only once FWorkingFolder exists, because OnTerminationSignal removes it.
    connect(TerminationSignals::instance(), &TerminationSignals::received, this, &TMainForm::OnTerminationSignal);
}

// The same order the destructor relies on: the recovery copy is written, the snapshot finishes,
// and only then is its folder removed; ending the program comes last.
void TMainForm::OnTerminationSignal(int signalNumber) {
    // Unsaved edits outlive the program in their recovery copy.
    WriteRecoveryCopy();
    FDocument->waitForSnapshot();
    FWorkingFolder->remove();
    FUserInterface.EndOnSignal(signalNumber);
}

// A native menu bar sits outside the window and takes none of its height; otherwise it is the
// height the bar needs at the window's current width.
int TMainForm::MenuBarHeight() const { return menuBar()->isNativeMenuBar() ? 0 : menuBar()->heightForWidth(width()); }

void TMainForm::createEditor() {
    Editor = new SourceEditor(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    // The face comes from the first installed family in this list.
    QFont font;
    // "Courier New" where it is installed; elsewhere a metric-compatible or
    // at least a fixed-width face.
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    // With the style hint and fixed pitch, the font matcher still picks a fixed-width face when
    // none of the named families is installed.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    Editor->setFont(font);
    // A custom policy makes the editor emit customContextMenuRequested, which
    // createEditorPopupMenu answers with its own menu.
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    // Central only for now: createFileWatch takes the editor back and places it under the
    // file-changed bar.
    setCentralWidget(Editor);
    EditorHighlighter = new SourceHighlighter(Editor);
}

// The working folder is made first, because the document is constructed with a reference to it.
void TMainForm::createDocument() {
    CreateWorkingFolder();
    FDocument = new Document(*Editor, *FWorkingFolder, this);
}

// One row of an action table. The action member names the TMainForm field that receives the new
// QAction. The caption and hint are untranslated strings marked with QT_TR_NOOP and translated by
// createDesignedActions. The hint is "short|long" as SetHint splits it, and an empty glyph means
// no icon.
struct TMainForm::ActionDesign {
    QAction* TMainForm::*action;
    const char* name;
    const char* caption;
    QKeyCombination shortcut;  // {}: none
    const char* hint;
    std::optional<Glyph> glyph;
};

void TMainForm::createActions() {
    createFileAndEditActions();
    createSearchViewAndHelpActions();
    // Ctrl+Y, the editor's own Redo key before, keeps working.
    ActionEditRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // These starting check states are set before FormCreate, which runs later in the constructor
    // and reads the saved view options.
    ActionOptionsLineNumbering->setCheckable(true);
    ActionOptionsLineNumbering->setChecked(true);
    ActionOptionsColourSource->setCheckable(true);
    ActionOptionsColourSource->setChecked(true);
    MenuToolBar->setCheckable(true);
    MenuToolBar->setChecked(true);
    MenuWordWrap->setCheckable(true);
    MenuLineNumbers->setCheckable(true);
    MenuLineNumbers->setChecked(true);
    SetMarkMode(MarkMode::Mark);
}

void TMainForm::createFileAndEditActions() {
    // Each row names the field, the object name, the caption, the shortcut, the "short|long" hint
    // and the icon of one action.
    const ActionDesign actions[] = {
        {&TMainForm::ActionFileNew, "ActionFileNew", QT_TR_NOOP("&New"), Qt::CTRL | Qt::Key_N,
         QT_TR_NOOP("New|Create a new file or empty the editor "), Glyph::New},
        {&TMainForm::ActionFileOpen, "ActionFileOpen", QT_TR_NOOP("&Open"), Qt::CTRL | Qt::Key_O,
         QT_TR_NOOP("Open|Open a (Pascal) file"), Glyph::Open},
        {&TMainForm::ActionFileSave, "ActionFileSave", QT_TR_NOOP("&Save"), Qt::CTRL | Qt::Key_S,
         QT_TR_NOOP("Save|Save the source text to its file"), Glyph::Save},
        {&TMainForm::ActionFileSaveAs, "ActionFileSaveAs", QT_TR_NOOP("Save &As..."), Qt::CTRL | Qt::SHIFT | Qt::Key_S,
         QT_TR_NOOP("Save current file as...|Save current file as html or text file"), std::nullopt},
        {&TMainForm::ActionFilePrint, "ActionFilePrint", QT_TR_NOOP("&Print"), Qt::CTRL | Qt::Key_P,
         QT_TR_NOOP("Print|Print current text"), Glyph::Print},
        {&TMainForm::ActionFileExit, "ActionFileExit", QT_TR_NOOP("E&xit"), Qt::CTRL | Qt::Key_Q,
         QT_TR_NOOP("Exit|Exit Veltrano"), std::nullopt},
        {&TMainForm::ActionEditUndo, "ActionEditUndo", QT_TR_NOOP("&Undo"), Qt::CTRL | Qt::Key_Z,
         QT_TR_NOOP("Undo|Undo last modifications to the text"), Glyph::Undo},
        {&TMainForm::ActionEditRedo, "ActionEditRedo", QT_TR_NOOP("&Redo"), Qt::CTRL | Qt::SHIFT | Qt::Key_Z,
         QT_TR_NOOP("Redo|Redo the last modification that was undone"), std::nullopt},
        {&TMainForm::ActionEditCut, "ActionEditCut", QT_TR_NOOP("Cu&t"), Qt::CTRL | Qt::Key_X,
         QT_TR_NOOP("Cut|Cuts the selection and puts it on the Clipboard"), Glyph::Cut},
        {&TMainForm::ActionEditCopy, "ActionEditCopy", QT_TR_NOOP("&Copy"), Qt::CTRL | Qt::Key_C,
         QT_TR_NOOP("Copy|Copies the selection and puts it on the Clipboard"), Glyph::Copy},
        {&TMainForm::ActionEditCopyAsHtml, "ActionEditCopyAsHtml", QT_TR_NOOP("Copy as &HTML"),
         Qt::CTRL | Qt::SHIFT | Qt::Key_C,
         QT_TR_NOOP(
             "Copy as HTML|Copies the selected lines, or all text, as coloured HTML and puts it on the Clipboard"),
         Glyph::CopyAsHtml},
        {&TMainForm::ActionEditPaste, "ActionEditPaste", QT_TR_NOOP("&Paste"), Qt::CTRL | Qt::Key_V,
         QT_TR_NOOP("Paste|Inserts Clipboard contents"), Glyph::Paste},
        {&TMainForm::ActionEditSelectAll, "ActionEditSelectAll", QT_TR_NOOP("Select &All"), Qt::CTRL | Qt::Key_A,
         QT_TR_NOOP("Select All|Select all text in the editor"), std::nullopt},
        {&TMainForm::ActionEditDelete, "ActionEditDelete", QT_TR_NOOP("&Delete"), Qt::CTRL | Qt::Key_Delete,
         QT_TR_NOOP("Delete|Delete selection"), Glyph::Delete},
        {&TMainForm::ActionEditMark, "ActionEditMark", QT_TR_NOOP("&Mark Selection"), Qt::CTRL | Qt::Key_M,
         QT_TR_NOOP("Mark Selection|Make the selection appear red when converted to HTML"), Glyph::Mark},
        {&TMainForm::ActionEditConvertToHtml, "ActionEditConvertToHtml", QT_TR_NOOP("Show as HTML"),
         Qt::CTRL | Qt::Key_H, QT_TR_NOOP("Convert to HTML|Convert current text to HTML"), Glyph::ConvertToHtml},
    };
    createDesignedActions(actions);
}

void TMainForm::createSearchViewAndHelpActions() {
    // Help Contents and Find Next and Find Previous have empty hints, so they get empty tips;
    // createMenus gives the Help Topics item a hint of its own.
    const ActionDesign actions[] = {
        {&TMainForm::ActionFind, "ActionFind", QT_TR_NOOP("&Find..."), Qt::CTRL | Qt::Key_F,
         QT_TR_NOOP("Search|Search in current text"), Glyph::Find},
        {&TMainForm::ActionViewAsWebPage, "ActionViewAsWebPage", QT_TR_NOOP("View as webpage"), Qt::CTRL | Qt::Key_W,
         QT_TR_NOOP("View as webpage|View converted text as webpage"), Glyph::ViewAsWebPage},
        {&TMainForm::ActionOptionsLineNumbering,
         "ActionOptionsLineNumbering",
         QT_TR_NOOP("Apply Line&numbering"),
         {},
         QT_TR_NOOP("Apply Linenumbering|Number every line in current text when converted to HTML"),
         Glyph::LineNumbering},
        {&TMainForm::ActionOptionsColourSource,
         "ActionOptionsColourSource",
         QT_TR_NOOP("Colour Source"),
         {},
         QT_TR_NOOP("Colour Source|Show current text coloured as it will appear when converted to HTML"),
         std::nullopt},
        {&TMainForm::ActionHelpShowTopics, "ActionHelpShowTopics", QT_TR_NOOP("Contents"), QKeyCombination(Qt::Key_F1),
         "", Glyph::HelpContents},
        {&TMainForm::ActionHelpAbout,
         "ActionHelpAbout",
         QT_TR_NOOP("&About..."),
         {},
         QT_TR_NOOP("About|Displays program information, version number, and copyright"),
         std::nullopt},
        {&TMainForm::MenuFindNext, "MenuFindNext", QT_TR_NOOP("Find &Next"), QKeyCombination(Qt::Key_F3), "",
         std::nullopt},
        {&TMainForm::MenuFindPrevious, "MenuFindPrevious", QT_TR_NOOP("Find &Previous"), Qt::SHIFT | Qt::Key_F3, "",
         std::nullopt},
        {&TMainForm::MenuToolBar, "MenuToolBar", QT_TR_NOOP("&ToolBar"), Qt::CTRL | Qt::Key_T,
         QT_TR_NOOP("Toolbar|Show or hide the toolbar"), std::nullopt},
        {&TMainForm::MenuWordWrap,
         "MenuWordWrap",
         QT_TR_NOOP("&Wrap Text"),
         {},
         QT_TR_NOOP("Wrap Text|Wrap the lines in the editor when they exceed its width"),
         std::nullopt},
        {&TMainForm::MenuLineNumbers,
         "MenuLineNumbers",
         QT_TR_NOOP("&Line Numbers"),
         {},
         QT_TR_NOOP("Line Numbers|Show the line numbers the page will have beside the lines"),
         std::nullopt},
        {&TMainForm::MenuUninstall,
         "MenuUninstall",
         QT_TR_NOOP("Uninstall Veltrano"),
         {},
         QT_TR_NOOP("Uninstall|Uninstall Veltrano"),
         Glyph::Uninstall},
    };
    createDesignedActions(actions);
}

void TMainForm::createDesignedActions(std::span<const ActionDesign> designs) {
    for (const ActionDesign& design : designs) {
        // tr translates the caption at run time, in TMainForm's context, which is where QT_TR_NOOP
        // marked it.
        auto* action = new QAction(tr(design.caption), this);
        action->setObjectName(QString::fromLatin1(design.name));
        // An empty combination holds Qt::Key_unknown, which marks an action that has no shortcut.
        if (design.shortcut.key() != Qt::Key_unknown)
            action->setShortcut(design.shortcut);
        SetHint(action, tr(design.hint));
        if (design.glyph)
            action->setIcon(GlyphIcon(*design.glyph));
        // Added to the window itself, its shortcut works with the tool bar hidden.
        addAction(action);
        // Stores the action in the field that the row's pointer-to-member names, so later code
        // reaches it by its usual member name.
        this->*design.action = action;
    }
}

// Makes a menu item that stands for another action under its own name, caption and, optionally,
// hint. The item has no shortcut of its own, so the key stays bound to the action alone. The key
// is only shown as text after a tab, for example "Convert to HTML\tCtrl+H".
QAction* TMainForm::createMenuItemFor(QAction* action, const QString& name, const QString& caption,
                                      const QString& hint) {
    auto* item = new QAction(action->icon(), caption, this);
    item->setObjectName(name);
    if (!action->shortcut().isEmpty())
        item->setText(caption + u'\t' + action->shortcut().toString(QKeySequence::NativeText));
    // An empty hint borrows the action's tips; otherwise the item's own hint is split by SetHint.
    if (hint.isEmpty()) {
        item->setToolTip(action->toolTip());
        item->setStatusTip(action->statusTip());
    } else {
        SetHint(item, hint);
    }
    // The item's enabled state is copied once and then follows every change to the action.
    item->setEnabled(action->isEnabled());
    connect(action, &QAction::changed, item, [item, action] { item->setEnabled(action->isEnabled()); });
    // Triggering the item triggers the action, so the command still runs through the action's
    // connection and RunCommand.
    connect(item, &QAction::triggered, action, &QAction::trigger);
    return item;
}

QMenu* TMainForm::addMenuNamed(const QString& name, const QString& title) {
    QMenu* menu = menuBar()->addMenu(title);
    menu->setObjectName(name);
    return menu;
}

void TMainForm::createMenus() {
    MenuFile = addMenuNamed(QStringLiteral("MenuFile"), tr("&File"));
    MenuFile->menuAction()->setStatusTip(tr("File related commands"));
    MenuFile->addActions({ActionFileNew, ActionFileOpen});
    createEncodingMenu();
    MenuFile->addMenu(MenuReopenWithEncoding);
    MenuFile->addActions({ActionFileSave, ActionFileSaveAs, ActionFilePrint});
    MenuFile->addSeparator();
    MenuFile->addAction(ActionFileExit);

    // The same command as ActionEditConvertToHtml, which is captioned "Show as HTML"; the menu
    // shows it as "Convert to HTML".
    MenuConvertToHtml = createMenuItemFor(ActionEditConvertToHtml, QStringLiteral("MenuConvertToHtml"),
                                          tr("Convert to HTML"), QString());
    MenuEdit = addMenuNamed(QStringLiteral("MenuEdit"), tr("&Edit"));
    MenuEdit->menuAction()->setStatusTip(tr("Edit commands"));
    MenuEdit->addActions({ActionEditUndo, ActionEditRedo});
    MenuEdit->addSeparator();
    MenuEdit->addActions({ActionEditCut, ActionEditCopy, ActionEditCopyAsHtml, ActionEditPaste});
    MenuEdit->addSeparator();
    MenuEdit->addActions({ActionEditSelectAll, ActionEditDelete});
    MenuEdit->addSeparator();
    MenuEdit->addActions({ActionEditMark, createMarkLinesItem(), MenuConvertToHtml});

    MenuSearch = addMenuNamed(QStringLiteral("MenuSearch"), tr("&Search"));
    MenuSearch->addActions({ActionFind, MenuFindNext, MenuFindPrevious});

    MenuView = addMenuNamed(QStringLiteral("MenuView"), tr("&View"));
    MenuView->addActions({MenuToolBar, MenuWordWrap, MenuLineNumbers});
    MenuView->addSeparator();
    MenuView->addAction(ActionViewAsWebPage);

    MenuOptions = addMenuNamed(QStringLiteral("MenuOptions"), tr("&Options"));
    MenuOptions->addActions({ActionOptionsLineNumbering, ActionOptionsColourSource});
    createPageOptions();
    MenuOptions->addSeparator();
    MenuOptions->addAction(MenuUninstall);

    // ActionHelpShowTopics has an empty hint, so this item brings its own "short|long" hint.
    MenuHelpTopics = createMenuItemFor(ActionHelpShowTopics, QStringLiteral("MenuHelpTopics"), tr("&Help Topics"),
                                       tr("Help Topics|Show Help Topics"));
    // An empty hint here means the item shows the About action's tips.
    MenuHelpAbout = createMenuItemFor(ActionHelpAbout, QStringLiteral("MenuHelpAbout"), tr("&About"), QString());
    MenuHelp = addMenuNamed(QStringLiteral("MenuHelp"), tr("&Help"));
    MenuHelp->menuAction()->setStatusTip(tr("Help topics"));
    MenuHelp->addAction(MenuHelpTopics);
    MenuHelp->addSeparator();
    MenuHelp->addAction(MenuHelpAbout);
}

void TMainForm::createToolBar() {
    ToolBar1 = addToolBar(tr("ToolBar"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // Not movable and of fixed height, so the tool bar stays in one place.
    ToolBar1->setMovable(false);
    ToolBar1->setFixedHeight(kToolBarHeight);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->addActions({ActionFileNew, ActionFileOpen, ActionFileSave});
    ToolBar1->addSeparator();
    ToolBar1->addAction(ActionFind);
    ToolBar1->addSeparator();
    ToolBar1->addActions({ActionEditUndo, ActionEditCut, ActionEditCopy, ActionEditPaste});
    ToolBar1->addSeparator();
    ToolBar1->addAction(ActionEditMark);
    ToolBar1->addSeparator();
    ToolBar1->addActions({ActionEditConvertToHtml, ActionViewAsWebPage});
    ToolBar1->addSeparator();
    ToolBar1->addAction(ActionHelpShowTopics);
}

void TMainForm::createStatusBar() {
    // Shows the long part of the hint of the menu item or tool button under
    // the pointer by itself.
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    createPositionStatus();
    createEncodingStatus();
}

void TMainForm::createEditorPopupMenu() {
    EditorPopupMenu = new QMenu(this);
    EditorPopupMenu->setObjectName(QStringLiteral("EditorPopupMenu"));
    EditorPopupMenu->addAction(ActionEditMark);
    EditorPopupMenu->addSeparator();
    EditorPopupMenu->addAction(ActionEditUndo);
    EditorPopupMenu->addSeparator();
    EditorPopupMenu->addActions({ActionEditCut, ActionEditCopy, ActionEditCopyAsHtml, ActionEditPaste});
    EditorPopupMenu->addSeparator();
    EditorPopupMenu->addAction(ActionEditSelectAll);
    connect(Editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { EditorPopupMenu->popup(Editor->viewport()->mapToGlobal(position)); });
}

// Each handler runs inside RunCommand, so an exception it throws becomes an error message instead
// of leaving the signal.
void TMainForm::OnTriggered(QAction* action, void (TMainForm::*handler)()) {
    connect(action, &QAction::triggered, this,
            [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
}

void TMainForm::connectCommands() {
    // In the order of the files the handlers live in.
    OnTriggered(ActionFileNew, &TMainForm::ActionFileNewExecute);
    OnTriggered(ActionFileOpen, &TMainForm::ActionFileOpenExecute);
    OnTriggered(ActionFileSave, &TMainForm::ActionFileSaveExecute);
    OnTriggered(ActionFileSaveAs, &TMainForm::ActionFileSaveAsExecute);
    OnTriggered(ActionFilePrint, &TMainForm::ActionFilePrintExecute);
    OnTriggered(ActionFileExit, &TMainForm::ActionFileExitExecute);

    OnTriggered(ActionEditSelectAll, &TMainForm::ActionEditSelectAllExecute);
    OnTriggered(ActionEditDelete, &TMainForm::ActionEditDeleteExecute);
    // Cut, Copy and Paste are the editor's own.
    connect(ActionEditCut, &QAction::triggered, Editor, &QsciScintilla::cut);
    connect(ActionEditCopy, &QAction::triggered, Editor, &QsciScintilla::copy);
    connect(ActionEditPaste, &QAction::triggered, Editor, &QsciScintilla::paste);
    OnTriggered(ActionEditCopyAsHtml, &TMainForm::ActionEditCopyAsHtmlExecute);
    // Editor changes run through RunCommand like the menu commands, so an error while handling one
    // is reported.
    connect(Editor, &SourceEditor::changed, this, [this] { RunCommand([this] { EditorChange(); }); });
    // The action states are refreshed whenever the editor gains or loses a selection and whenever
    // the clipboard's content changes.
    connect(Editor, &QsciScintilla::copyAvailable, this, &TMainForm::updateActionStates);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TMainForm::updateActionStates);

    OnTriggered(ActionEditUndo, &TMainForm::ActionEditUndoExecute);
    // Redo goes straight to the editor, without RunCommand, like Cut, Copy and Paste.
    connect(ActionEditRedo, &QAction::triggered, Editor, &QsciScintilla::redo);

    OnTriggered(ActionEditMark, &TMainForm::ActionEditMarkExecute);
    // Moving the caret changes what is selected as much as selecting does.
    connect(Editor, &QsciScintilla::selectionChanged, this, &TMainForm::EditorSelectionChange);
    connect(Editor, &QsciScintilla::cursorPositionChanged, this, &TMainForm::EditorSelectionChange);

    OnTriggered(ActionEditConvertToHtml, &TMainForm::ActionEditConvertToHtmlExecute);

    OnTriggered(ActionFind, &TMainForm::ActionFindExecute);
    OnTriggered(MenuFindNext, &TMainForm::MenuFindNextClick);
    OnTriggered(MenuFindPrevious, &TMainForm::MenuFindPreviousClick);

    OnTriggered(MenuToolBar, &TMainForm::MenuToolBarClick);
    OnTriggered(MenuWordWrap, &TMainForm::MenuWordWrapClick);
    OnTriggered(MenuLineNumbers, &TMainForm::MenuLineNumbersClick);
    OnTriggered(ActionOptionsColourSource, &TMainForm::ActionOptionsColourSourceExecute);
    OnTriggered(ActionViewAsWebPage, &TMainForm::ActionViewAsWebPageExecute);
    OnTriggered(ActionOptionsNumberFromOne, &TMainForm::ActionOptionsNumberFromOneExecute);

    OnTriggered(ActionHelpShowTopics, &TMainForm::ActionHelpShowTopicsExecute);
    OnTriggered(ActionHelpAbout, &TMainForm::ActionHelpAboutExecute);
    OnTriggered(MenuUninstall, &TMainForm::MenuUninstallClick);

    // A change in the modified flag updates both the window caption and the undo and redo states.
    connect(Editor, &QsciScintilla::modificationChanged, this, [this] {
        ShowCaption();
        UpdateUndoRedo();
    });
    connect(Editor, &SourceEditor::marksChanged, this, &TMainForm::UpdateUndoRedo);
    connect(Editor, &QsciScintilla::cursorPositionChanged, this, &TMainForm::ShowCaretPosition);
    // Both a state change and a format change redraw the encoding shown in the status bar.
    connect(FDocument, &Document::stateChanged, this, &TMainForm::ShowDocumentEncoding);
    connect(FDocument, &Document::sourceFormatChanged, this, &TMainForm::ShowDocumentEncoding);

    // Every key typed into the editor passes the window's key preview, then
    // the keys of find mode.
    Editor->setKeyHandler([this](QKeyEvent* key) {
        // FormKeyDown runs first, so Ctrl+Shift+K arms even when EditorKeyDown takes the key; the
        // handler's result is EditorKeyDown's alone.
        FormKeyDown(key);
        return EditorKeyDown(key);
    });
}

// Only std::exception and types derived from it are caught here; any other thrown value propagates
// past this function.
void TMainForm::RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        QString message = QString::fromUtf8(error.what());
        // The system's reason, when there is one, stands on a line of its own
        // below the message, which ends with its full stop as ever.
        const qsizetype firstLineEnd = message.contains(u'\n') ? message.indexOf(u'\n') : message.size();
        if (!message.left(firstLineEnd).endsWith(u'.'))
            message.insert(firstLineEnd, u'.');
        FUserInterface.ShowError(this, AppTitle, message);
    }
}

void TMainForm::showEvent(QShowEvent* event) {
    // FormShow: a file opened from the command line starts unmodified; a
    // recovered document stays unsaved.
    if (!event->spontaneous() && !FRecovered)
        Editor->setModified(false);
    QMainWindow::showEvent(event);
}

void TMainForm::FormKeyDown(QKeyEvent* event) {
    // Only Shift, Ctrl, Alt and Meta count, so flags such as the keypad's do not spoil the match,
    // while Ctrl+Shift+Alt+K does not arm. Nothing here ever sets FHiddenArmed back to false.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held == (Qt::ShiftModifier | Qt::ControlModifier) && event->key() == kHiddenChordKey)
        FHiddenArmed = true;
}

void TMainForm::CreateWinZoom() {
    // If TWinZoom throws its duplicate error, the error is shown and the window goes on without
    // minimize or restore handling.
    try {
        auto* WinZoom1 = new TWinZoom(this);
        connect(WinZoom1, &TWinZoom::OnMinimize, this, &TMainForm::WinZoom1Minimize);
        connect(WinZoom1, &TWinZoom::OnRestoreUp, this, &TMainForm::WinZoom1RestoreUp);
    } catch (const WinZoomDuplicateError& error) {
        // No parent is passed, because the window is still being constructed.
        FUserInterface.ShowError(nullptr, tr("Error"), QString::fromStdString(error.what()));
    }
}

// The progress window is hidden while the main window is minimized.
void TMainForm::WinZoom1Minimize() { ProgressForm->hide(); }

// A run too short to have shown the progress window shows it now all the same.
void TMainForm::WinZoom1RestoreUp() {
    if (FDocument->isConverting())
        ProgressForm->show();
}

}  // namespace veltrano
