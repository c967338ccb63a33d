// SPDX-License-Identifier: GPL-3.0-or-later
// The file commands: Open, Save, Save As, Print and dropped files.
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include "app/qt_user_interface.h"
#include "documents_fixture.h"
#include "support/mru.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "watchdog.h"
#endif

namespace veltrano {
namespace {

// Each filter pairs a label with its patterns, separated by '|'. This one must be exactly what the
// first Save of a converted page offers, character for character, spaces included.
const QString kDesignedSaveFilter = QStringLiteral("html file (*.html;* htm)|*.html;*.htm|text file (*.txt)|*.txt");
// Save As offers this filter while the editor holds source that has not been converted.
const QString kSourceFilter = QStringLiteral(
    "Pascal files (*.pas;*.pp;*.dpr;*.lpr;*.inc)|*.pas;*.pp;*.dpr;*.lpr;*.inc|Text file (*.txt)|*.txt|Any file (*.*)|*.*");
// Save As offers this filter once the editor shows a converted page. It stays for later Save
// dialogs and for the save question's dialog.
const QString kHtmlFilter = QStringLiteral("HTML file (*.htm; *.html)|*.htm;*.html|Text file (*.txt)|*.txt");

// Open asks for the file first: Cancel leaves the document as it was, and
// the save question comes once a file is chosen.
TEST_F(DocumentsTest, OpenAsksForTheFileBeforeItThrowsTheDocumentAway) {
    // The file each case tries to open in place of main.pas, which the arranged form holds
    // modified.
    const QString other = WriteFile(QStringLiteral("other.pas"), "program Other;\r\n");
    // arrange returns a form whose document is modified and named main.pas. question is the exact
    // text of the save prompt expected for that state.
    const struct {
        const char* name;
        std::function<std::unique_ptr<TMainForm>()> arrange;
        const char* question;
    } cases[] = {
        {"converted", [&] { return StartConverted(); }, "Save converted version of main.pas?"},
        {"changed source",
         [&] {
             // Typing one character after loading is enough to make the source count as changed.
             auto form = Start();
             Open(*form, WriteFile(QStringLiteral("main.pas"), "unit Main;\r\n"));
             TypeAtEnd(*form, QStringLiteral("x"));
             return form;
         },
         "Save changes to main.pas?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's ui outlives each form, so messages from the last case are cleared before
        // the next one starts.
        ui.messages.clear();
        auto form = c.arrange();
        const QString text = EditorText(*form);
        // std::nullopt plays a cancelled file dialog.
        ui.fileChoices = {std::nullopt};

        // Cancelling the dialog must leave everything alone: no question asked, the same text,
        // still modified, and the same file name.
        Action(*form, "ActionFileOpen")->trigger();

        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(EditorText(*form), text);
        EXPECT_TRUE(IsModified(*form));
        EXPECT_EQ(DocumentOf(*form).fileName(), PathOf(QStringLiteral("main.pas")));

        // A file is chosen this time, so the save question follows. Cancel on it keeps the text,
        // and exactly one message is recorded.
        ui.fileChoices = {Chosen(other)};
        ui.answers = {Answer::Cancel};
        Action(*form, "ActionFileOpen")->trigger();

        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, QString::fromLatin1(c.question));
        EXPECT_EQ(EditorText(*form), text);

        // No discards the changes, and the chosen file is loaded. Its CRLF shows as LF in the
        // editor.
        ui.fileChoices = {Chosen(other)};
        ui.answers = {Answer::No};
        Action(*form, "ActionFileOpen")->trigger();

        EXPECT_EQ(DocumentOf(*form).fileName(), other);
        EXPECT_EQ(EditorText(*form), QStringLiteral("program Other;\n"));
    }
}

TEST_F(DocumentsTest, OpenLoadsTheChosenFileAndTheDialogKeepsTheFilterChosen) {
    const QString path = WriteFile(QStringLiteral("notes.txt"), "hello\r\n");
    auto form = Start();
    // Chosen's second argument is the filter index picked in the dialog. The second, cancelled
    // Open still records its request, and that request is what the test checks.
    ui.fileChoices = {Chosen(path, 2), std::nullopt};

    Action(*form, "ActionFileOpen")->trigger();

    EXPECT_EQ(DocumentOf(*form).fileName(), path);
    EXPECT_EQ(EditorText(*form), QStringLiteral("hello\n"));
    // The folder of the last opened file becomes the next dialog's initial folder, written with
    // native separators.
    EXPECT_EQ(DocumentOf(*form).initialDir(), QDir::toNativeSeparators(folder.path()));

    Action(*form, "ActionFileOpen")->trigger();

    ASSERT_EQ(ui.fileDialogs.size(), 2u);
    // The filter index picked last time is offered again.
    EXPECT_EQ(ui.fileDialogs[1].request.filterIndex, 2);
    EXPECT_EQ(ui.fileDialogs[1].request.initialDir, QDir::toNativeSeparators(folder.path()));
}

// A name typed into the dialog for a file that does not exist gives one error, and the document
// stays Untitled. The name still enters the recent files list.
TEST_F(DocumentsTest, OpeningATypedNameOfAMissingFileLeavesTheDocumentEmpty) {
    const QString missing = PathOf(QStringLiteral("missing.pas"));
    auto form = Start();
    ui.fileChoices = {Chosen(missing)};

    Action(*form, "ActionFileOpen")->trigger();

    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0].message, QStringLiteral("Cannot open file %1.").arg(missing));
    EXPECT_EQ(DocumentOf(*form).fileName(), QStringLiteral("Untitled"));
    EXPECT_EQ(RecentFilesListed(*form), QStringList{missing});
}

TEST_F(DocumentsTest, FirstSaveAfterAConversionAsksForTheFileAndLaterOnesDoNot) {
    // The source holds "café" as UTF-8 bytes, and the converted page must keep those bytes.
    auto form = StartConverted(QStringLiteral("main.pas"), "{ caf\xC3\xA9 }\r\n");
    const QByteArray page = EditorFileText(*form);
    ASSERT_TRUE(page.contains("caf\xC3\xA9"));
    const QString chosen = PathOf(QStringLiteral("main.htm"));
    ui.fileChoices = {Chosen(chosen, 2)};

    Action(*form, "ActionFileSave")->trigger();

    // A converted page has no file of its own yet, so Save must open a save dialog.
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    const FileDialogRequest& dialog = ui.fileDialogs[0].request;
    EXPECT_TRUE(ui.fileDialogs[0].save);
    EXPECT_EQ(dialog.proposedName, QStringLiteral("main.htm"));
    EXPECT_EQ(dialog.filter, kDesignedSaveFilter);
    EXPECT_EQ(dialog.defaultExtension, QStringLiteral("htm"));
    // Beside the source, until a Save As places the dialog.
    EXPECT_EQ(dialog.initialDir, QDir::toNativeSeparators(folder.path()));
    // The one Save writes the same bytes to the chosen file and to the preview file at
    // codeHtmPath.
    EXPECT_EQ(ReadFile(chosen), page);
    EXPECT_EQ(ReadFile(DocumentOf(*form).codeHtmPath()), page);
    EXPECT_EQ(DocumentOf(*form).htmlFileName(), chosen);
    EXPECT_FALSE(EditorOf(*form)->isModified());

    AppendLine(*form, QStringLiteral("<!-- edited -->"));
    Action(*form, "ActionFileSave")->trigger();

    // The dialog count stays 1: a page that already has a file is saved without asking. Both files
    // get the edit, and the edited line ends in CRLF.
    EXPECT_EQ(ui.fileDialogs.size(), 1u);
    const QByteArray edited = EditorFileText(*form);
    ASSERT_TRUE(edited.startsWith(page) && edited.endsWith("<!-- edited -->\r\n"));
    EXPECT_EQ(ReadFile(chosen), edited);
    EXPECT_EQ(ReadFile(DocumentOf(*form).codeHtmPath()), edited);
}

// Cancelling the first Save's dialog names no file, keeps the page modified, and leaves the
// preview file as it was.
TEST_F(DocumentsTest, CancellingTheSaveDialogChangesNothing) {
    auto form = StartConverted();
    const QByteArray preview = ReadFile(DocumentOf(*form).codeHtmPath());
    AppendLine(*form, QStringLiteral("<!-- edited -->"));
    ui.fileChoices = {std::nullopt};

    Action(*form, "ActionFileSave")->trigger();

    EXPECT_TRUE(DocumentOf(*form).htmlFileName().isEmpty());
    EXPECT_TRUE(EditorOf(*form)->isModified());
    EXPECT_EQ(ReadFile(DocumentOf(*form).codeHtmPath()), preview);
}

// "a.b.pas" proposes "a" because the cut is at the first full stop. "src.d/README" proposes
// nothing: its full stop is in the folder, and the name itself has none.
TEST_F(DocumentsTest, SaveDialogsProposeTheFileNameUpToItsFirstFullStop) {
    const struct {
        const char* fileName;  // in the test's folder; empty: a new document, "Untitled"
        const char* proposed;
    } cases[] = {
        {"main.pas", "main"},
        {"a.b.pas", "a"},
        {"", ""},
        {"src.d/README", ""},
    };
    // The folder must exist before WriteFile can place README inside it.
    QDir(folder.path()).mkdir(QStringLiteral("src.d"));
    auto form = Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        ui.fileDialogs.clear();
        // New returns the form to Untitled before each case, so the empty case sees a new
        // document.
        Action(*form, "ActionFileNew")->trigger();
        // An empty fileName skips opening and leaves the document Untitled.
        if (*c.fileName)
            Open(*form, WriteFile(QString::fromLatin1(c.fileName), "unit A;\r\n"));
        ui.fileChoices = {std::nullopt};

        Action(*form, "ActionFileSaveAs")->trigger();

        ASSERT_EQ(ui.fileDialogs.size(), 1u);
        EXPECT_EQ(ui.fileDialogs[0].request.proposedName, QString::fromLatin1(c.proposed));
    }
}

TEST_F(DocumentsTest, SaveAsOffersTheFiltersOfTheTextItHolds) {
    const struct {
        bool converted;
        // A reference to one of the filter constants above.
        const QString& filter;
        const char* defaultExtension;
    } cases[] = {{false, kSourceFilter, "pas"}, {true, kHtmlFilter, "htm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.converted);
        ui.fileDialogs.clear();
        // Both cases expect this stored folder as the dialog's initial folder, whatever the text
        // is.
        SettingsSandbox::Store(QStringLiteral("settings/InitialDir"), QStringLiteral("/home/ann/src"));
        auto form = StartWith(QStringLiteral("unit A;"));
        if (c.converted)
            Convert(*form);
        ui.fileChoices = {std::nullopt};

        Action(*form, "ActionFileSaveAs")->trigger();

        ASSERT_EQ(ui.fileDialogs.size(), 1u);
        EXPECT_EQ(ui.fileDialogs[0].request.filter, c.filter);
        EXPECT_EQ(ui.fileDialogs[0].request.initialDir, QStringLiteral("/home/ann/src"));
        EXPECT_EQ(ui.fileDialogs[0].request.defaultExtension, QString::fromLatin1(c.defaultExtension));
    }
}

// The dialogs are recorded in order: [0] Save As, [1] Save (no file is named yet), and [2] the
// dialog behind the Yes to New's save question.
TEST_F(DocumentsTest, TheFilterOfTheLastSaveAsStaysForSaveAndTheSaveQuestion) {
    auto form = StartWith(QStringLiteral("unit Notes;"));
    Convert(*form);
    // Cancelled, so that no file is named for Save; the filter stays all the same.
    ui.fileChoices = {std::nullopt, std::nullopt, std::nullopt};
    Action(*form, "ActionFileSaveAs")->trigger();

    Action(*form, "ActionFileSave")->trigger();
    // Yes to New's save question has to save the page, and with no file named that opens a dialog.
    ui.answers = {Answer::Yes};
    Action(*form, "ActionFileNew")->trigger();

    ASSERT_EQ(ui.fileDialogs.size(), 3u);
    EXPECT_EQ(ui.fileDialogs[1].request.filter, kHtmlFilter);
    EXPECT_EQ(ui.fileDialogs[2].request.filter, kHtmlFilter);
    // The question's dialog opens in the document's own initial folder.
    EXPECT_EQ(ui.fileDialogs[2].request.initialDir, DocumentOf(*form).initialDir());
}

#ifdef Q_OS_UNIX
// While it lives, no file written can grow past a size, as on a full disk.
// SIGXFSZ is left as the window sets it: a write past the limit must fail,
// not end the program.
class FileSizeLimit {
public:
    // Only the soft limit is lowered and the hard limit is kept, so the destructor can raise it
    // back without privilege.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    // The limits in force before construction, restored on destruction.
    rlimit saved_{};
};

TEST_F(DocumentsTest, AFailedSaveLeavesTheFileThatWasThereIntact) {
    const struct {
        const char* name;
        std::function<void(TMainForm&)> save;
    } cases[] = {
        {"Save, disk full",
         [](TMainForm& form) {
             // 16 bytes is far below the page plus its 200-character line, so the write must fail
             // part way.
             FileSizeLimit full(16);
             Action(form, "ActionFileSave")->trigger();
         }},
        {"Save As, disk full",
         [this](TMainForm& form) {
             // Save As is pointed at the file the page already has, so it overwrites just as Save
             // does.
             ui.fileChoices = {Chosen(DocumentOf(form).htmlFileName())};
             FileSizeLimit full(16);
             Action(form, "ActionFileSaveAs")->trigger();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.errors.clear();
        auto form = StartConverted();
        const QString page = PathOf(QStringLiteral("page.htm"));
        ui.fileChoices = {Chosen(page)};
        // The first Save names page.htm, so that each case starts from a page with a file.
        Action(*form, "ActionFileSave")->trigger();
        // What an earlier save left there.
        WriteFile(QStringLiteral("page.htm"), "<HTML>old</HTML>\r\n");
        const QByteArray preview = ReadFile(DocumentOf(*form).codeHtmPath());
        // Makes the page modified and longer than any limit used here.
        AppendLine(*form, QString(200, u'x'));

        c.save(*form);

        ASSERT_EQ(ui.errors.size(), 1u);
        // The reason after the line break is the system's text for a write past the file size
        // limit.
        EXPECT_EQ(ui.errors[0].message, QStringLiteral("Cannot create file %1.\nFile too large").arg(page));
        EXPECT_EQ(ReadFile(page), QByteArray("<HTML>old</HTML>\r\n"));
        // Hidden files are listed too, so no leftover temporary file can escape notice. The
        // preview evidently lives outside this folder.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"main.pas", "page.htm"}));
        EXPECT_EQ(DocumentOf(*form).htmlFileName(), page);
        EXPECT_TRUE(EditorOf(*form)->isModified());
        // The preview file keeps its old content as well.
        EXPECT_EQ(ReadFile(DocumentOf(*form).codeHtmPath()), preview);
    }
}

// A file is read up to its first NUL and no further: a sparse file of 64 GB
// whose text ends on line 5 (the margin's 4) opens as its four lines.
TEST_F(DocumentsTest, AFileIsReadOnlyUpToItsFirstNul) {
    const QString path = WriteFile(QStringLiteral("huge.pas"), "unit A;\r\ninterface\r\nimplementation\r\nend.\r\n");
    // Extending the file to 64 << 30 = 68,719,476,736 bytes adds only zero bytes, and reading the
    // whole file would take far too long.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(64) << 30), 0);

    auto form = Start(path);

    EXPECT_EQ(EditorText(*form), QStringLiteral("unit A;\ninterface\nimplementation\nend.\n"));
    ASSERT_EQ(ui.errors.size(), 1u);
    // The notice about the NUL names the line where the text ends.
    EXPECT_TRUE(ui.errors[0].message.contains(QStringLiteral("on line 4"))) << ui.errors[0].message.toStdString();
}

// Save As onto a FIFO or a device is refused at once with the reason: the
// window never waits for a reader, and the FIFO stays one.
TEST_F(DocumentsTest, SaveAsOntoWhatIsNoRegularFileIsRefusedAtOnce) {
    const QString fifo = PathOf(QStringLiteral("pipe.htm"));
    // A named pipe that only the owner can read or write.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A window that waits for a reader gets one after some seconds, which
    // takes what is written, so that the test ends and fails instead of hanging.
    const Watchdog reader(std::chrono::seconds(5), [path = QFile::encodeName(fifo)] {
        // O_NONBLOCK lets open succeed even when no writer is there. The loop drains for about a
        // second (20 × 50 ms) and then closes.
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return;
        char buffer[4096];
        for (int i = 0; i < 20; ++i) {
            while (::read(fd, buffer, sizeof buffer) > 0) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::close(fd);
    });
    // /dev/null is a character device. It is refused just as the FIFO is.
    for (const QString& path : {fifo, QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(path.toStdString());
        ui.errors.clear();
        auto form = StartConverted();
        ui.fileChoices = {Chosen(path)};

        Action(*form, "ActionFileSaveAs")->trigger();

        ASSERT_EQ(ui.errors.size(), 1u);
        // The reason follows the line break, just as it does for a disk that is full.
        EXPECT_EQ(ui.errors[0].message, QStringLiteral("Cannot create file %1.\nNot a regular file").arg(path));
    }
    // The FIFO was not replaced by a regular file.
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}
#endif

TEST_F(DocumentsTest, SavingIntoAFolderThatVanishedIsReported) {
    auto form = StartConverted();
    // The page's first Save goes into this folder, which is then deleted, so the second Save has
    // nowhere to create its file.
    QDir(folder.path()).mkdir(QStringLiteral("gone"));
    const QString page = PathOf(QStringLiteral("gone/page.htm"));
    ui.fileChoices = {Chosen(page)};
    Action(*form, "ActionFileSave")->trigger();
    QDir(PathOf(QStringLiteral("gone"))).removeRecursively();
    const QByteArray preview = ReadFile(DocumentOf(*form).codeHtmPath());
    AppendLine(*form, QStringLiteral("<!-- edited -->"));

    Action(*form, "ActionFileSave")->trigger();

    ASSERT_EQ(ui.errors.size(), 1u);
    // Only the start of the message is fixed, because the reason that follows comes from the
    // system.
    EXPECT_TRUE(ui.errors[0].message.startsWith(QStringLiteral("Cannot create file %1.\n").arg(page)))
        << ui.errors[0].message.toStdString();
    EXPECT_TRUE(EditorOf(*form)->isModified());
    EXPECT_EQ(ReadFile(DocumentOf(*form).codeHtmPath()), preview);
}

TEST_F(DocumentsTest, PrintTitlesTheJobWithTheDocumentsPathAndKeepsTheColours) {
    const QString path = WriteFile(QStringLiteral("main.pas"), "unit Main;\r\nend.\r\n");
    const struct {
        const char* name;
        std::function<void(TMainForm&)> open;
        QString title;
        QString text;
        // looks holds one string for each line, with one character for each character of text.
        // "unit Typed;" has 11, "unit Main;" has 10, "end." has 4, and the empty last line has 0.
        std::vector<std::string> looks;
    } cases[] = {
        {"typed",
         [](TMainForm& form) { SetEditorText(form, QStringLiteral("unit Typed;")); },
         QStringLiteral("Untitled"),
         QStringLiteral("unit Typed;"),
         {"RRRR......."}},
        {"loaded",
         [&](TMainForm& form) { Open(form, path); },
         path,
         QStringLiteral("unit Main;\nend.\n"),
         {"RRRR......", "bbbb", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.printouts.clear();
        auto form = Start();
        c.open(*form);
        // Marks the first four characters, so the printed looks show their style apart from the
        // rest of the line.
        SelectRange(*form, 0, 4);
        Action(*form, "ActionEditMark")->trigger();

        Action(*form, "ActionFilePrint")->trigger();

        ASSERT_EQ(ui.printouts.size(), 1u);
        // The job title is the full path of a loaded file, or Untitled for typed text.
        EXPECT_EQ(ui.printouts[0].jobTitle, c.title);
        EXPECT_EQ(ui.printouts[0].text, c.text);
        EXPECT_EQ(ui.printouts[0].looks, c.looks);
        EXPECT_TRUE(ui.printouts[0].pdfPath.isEmpty());
        // Paper is white whatever the screen's theme.
        EXPECT_EQ(ui.printouts[0].background, QColor(Qt::white));
        EXPECT_EQ(ui.printouts[0].textColour, QColor(Qt::black));
    }
}

TEST_F(DocumentsTest, PrintKeepsTheBlueOfAConvertedPage) {
    auto form = StartConverted(QStringLiteral("main.pas"), "unit Main;\r\n");
    const auto screenColours = [&] {
        // Style 0's background and foreground as shown on screen. They are read before and after
        // printing.
        return std::pair(EditorOf(*form)->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, 0UL),
                         EditorOf(*form)->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, 0UL));
    };
    const auto before = screenColours();
    Action(*form, "ActionFilePrint")->trigger();
    ASSERT_EQ(ui.printouts.size(), 1u);
    // The printout keeps the converted page's blue text rather than turning it black.
    EXPECT_EQ(ui.printouts[0].textColour, QColor(0, 0, 0xD7));
    // The screen's colours come back.
    EXPECT_EQ(screenColours(), before);
}

// With no printer set up, Print says so and offers a PDF file, which holds
// the whole text over as many pages as it needs.
TEST_F(DocumentsTest, WithoutAPrinterPrintOffersAPdfFile) {
    // Records each printout as the scripted interface does, then prints for real through the Qt
    // interface, so that an actual PDF file is written.
    struct PdfPrinter : ScriptedUserInterface {
        void Print(QsciScintilla& editor, const QString& jobTitle, const QString& pdfPath) override {
            ScriptedUserInterface::Print(editor, jobTitle, pdfPath);
            QtUserInterface().Print(editor, jobTitle, pdfPath);
        }
    } printer;
    // No printer is set up, so Print must ask first.
    printer.hasPrinter = false;
    TMainForm form(printer, QString());
    QString text;
    // 300 lines, too many for one page.
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("  WriteLn(%1);\n").arg(i);
    SetEditorText(form, text);

    // No to the offer: no dialog and nothing printed.
    printer.answers = {Answer::No};
    Action(form, "ActionFilePrint")->trigger();
    ASSERT_EQ(printer.messages.size(), 1u);
    EXPECT_EQ(printer.messages[0].text, QStringLiteral("There is no printer set up.\nPrint to a PDF file instead?"));
    EXPECT_TRUE(printer.printouts.empty());

    const QString pdf = PathOf(QStringLiteral("printed.pdf"));
    printer.answers = {Answer::Yes};
    // Filter index 1 is picked in the PDF dialog.
    printer.fileChoices = {FileChoice{pdf, 1}};
    Action(form, "ActionFilePrint")->trigger();
    ASSERT_EQ(printer.fileDialogs.size(), 1u);
    EXPECT_EQ(printer.fileDialogs[0].request.filter, QStringLiteral("PDF file (*.pdf)|*.pdf"));
    ASSERT_EQ(printer.printouts.size(), 1u);
    EXPECT_EQ(printer.printouts[0].pdfPath, pdf);
    const QByteArray printed = ReadFile(pdf);
    EXPECT_TRUE(printed.startsWith("%PDF"));
    // Each "/Type /Pages" also contains "/Type /Page", so the page-tree entries are subtracted to
    // count only the pages.
    const qsizetype pages = printed.count("/Type /Page") - printed.count("/Type /Pages");
    EXPECT_GE(pages, 4);
    EXPECT_TRUE(printer.errors.empty());
}

// Files dragged from a file manager onto a part of the window and dropped.
class DropTest : public DocumentsTest {
protected:
    // Drags paths (files, folders or other addresses) over target and drops
    // them there; answers whether the drag was accepted.
    static bool DragAndDrop(QWidget* target, const QList<QUrl>& urls) {
        // The URLs become the drag's data, just as a file manager supplies them.
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A refused drag enter gets no drop, as in a real drag.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // Lets any work queued by the drop run before the result is checked.
        QApplication::processEvents();
        return drop.isAccepted();
    }
    // The parts of the window a file can be dropped on: the window itself
    // (its tool bar, status bar...) and the editor's text area.
    static std::vector<std::pair<const char*, QWidget*>> PartsOf(TMainForm& form) {
        // The editor takes drag events on its viewport rather than on the QsciScintilla widget
        // itself.
        return {{"window", &form}, {"editor", EditorOf(form)->viewport()}};
    }
    static QList<QUrl> Files(const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        return urls;
    }
};

TEST_F(DropTest, OnlyTheFirstOfThreeDroppedFilesIsLoaded) {
    const QString first = WriteFile(QStringLiteral("first.pas"), "unit First;\r\n");
    const QStringList dropped{first, WriteFile(QStringLiteral("second.pas"), "unit Second;\r\n"),
                              WriteFile(QStringLiteral("third.pas"), "unit Third;\r\n")};
    auto form = Start();
    for (const auto& [part, target] : PartsOf(*form)) {
        SCOPED_TRACE(part);
        // New resets the form between the two parts, so the second drop starts from Untitled as
        // well.
        Action(*form, "ActionFileNew")->trigger();

        EXPECT_TRUE(DragAndDrop(target, Files(dropped)));

        EXPECT_EQ(DocumentOf(*form).fileName(), first);
        EXPECT_EQ(EditorText(*form), QStringLiteral("unit First;\n"));
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano 1.1 [first.pas]"));
        // Only the first file enters the recent files list. The other two are neither loaded nor
        // listed.
        EXPECT_EQ(RecentFilesListed(*form), QStringList{first});
    }
}

TEST_F(DropTest, ADroppedFolderOnlyResetsTheDocument) {
    auto form = StartConverted();
    // Saved, so that nothing is asked.
    ui.fileChoices = {Chosen(PathOf(QStringLiteral("main.htm")))};
    // The page is saved to a file first, so the drop has no question to ask.
    Action(*form, "ActionFileSave")->trigger();

    // The folder drop is accepted. It leaves an empty Untitled document without a page and shows
    // no error.
    EXPECT_TRUE(DragAndDrop(form.get(), Files({folder.path()})));

    EXPECT_TRUE(EditorText(*form).isEmpty());
    EXPECT_EQ(DocumentOf(*form).fileName(), QStringLiteral("Untitled"));
    EXPECT_FALSE(ShowsPage(*form));
    EXPECT_TRUE(ui.errors.empty());
}

TEST_F(DropTest, NothingIsTakenWhileAConversionRuns) {
    const QString file = WriteFile(QStringLiteral("main.pas"), "unit Main;\r\n");
    auto form = StartWith(PascalLines(1000));
    const QString source = EditorText(*form);
    bool tried = false;
    AtLine(*form, 500, [&] {
        tried = true;
        for (const auto& [part, target] : PartsOf(*form)) {
            SCOPED_TRACE(part);

            // Every drag is refused mid-conversion, the text stays as it was, and the conversion
            // keeps running.
            EXPECT_FALSE(DragAndDrop(target, Files({file})));

            EXPECT_EQ(EditorText(*form), source);
            EXPECT_TRUE(DocumentOf(*form).isConverting());
        }
    });

    Convert(*form);

    // The conversion finished undisturbed, and the document is still Untitled.
    EXPECT_TRUE(tried);
    EXPECT_TRUE(ShowsPage(*form));
    EXPECT_EQ(DocumentOf(*form).fileName(), QStringLiteral("Untitled"));
}

TEST_F(DropTest, ADropOnUnsavedConvertedTextAsksFirstAndCancelKeepsIt) {
    const QString file = WriteFile(QStringLiteral("main.pas"), "unit Main;\r\n");
    auto form = StartWith(QStringLiteral("program Typed;"));
    Convert(*form);
    ui.answers = {Answer::Cancel};

    // The page is unsaved and has no file, so the question names Untitled. Cancel keeps the page
    // and adds nothing to the recent files list.
    DragAndDrop(form.get(), Files({file}));

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Save converted version of Untitled?"));
    EXPECT_TRUE(ShowsPage(*form));
    EXPECT_EQ(DocumentOf(*form).fileName(), QStringLiteral("Untitled"));
    EXPECT_TRUE(RecentFilesListed(*form).isEmpty());
}

#ifdef Q_OS_UNIX
// A FIFO or a device named as a file, in each way a file can be named: it is
// reported at once as a file that cannot be opened, and nothing is loaded.
TEST_F(DropTest, WhatIsNoRegularFileIsReportedAtOnce) {
    const QString fifo = PathOf(QStringLiteral("pipe.pas"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Whenever a reader has waited for a writer for some seconds, a writer
    // comes and goes: a window that waits gets an empty file, so that the
    // test ends and fails instead of hanging.
    const Watchdog writer(std::chrono::seconds(5), [path = QFile::encodeName(fifo)] {
        // A write-only, non-blocking open of a FIFO fails while no reader has it open, so this
        // only touches a window that is already waiting as a reader.
        const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    const struct {
        const char* way;
        // Each way builds a form that has tried to open the given path and returns it.
        std::function<std::unique_ptr<TMainForm>(const QString&)> open;
    } ways[] = {
        {"the command line", [&](const QString& path) { return Start(path); }},
        {"Open",
         [&](const QString& path) {
             auto form = Start();
             ui.fileChoices = {Chosen(path)};
             Action(*form, "ActionFileOpen")->trigger();
             return form;
         }},
        {"a recent file",
         [&](const QString& path) {
             StoreRecentFiles({path});
             auto form = Start();
             // Triggers the File menu action at that position, which this case takes to be the
             // stored recent file.
             Menu(*form, "MenuFile")->actions().at(7)->trigger();
             return form;
         }},
        {"a drop",
         [&](const QString& path) {
             auto form = Start();
             DragAndDrop(form.get(), Files({path}));
             return form;
         }},
    };
    // Each of the two paths is tried in each of the four ways: eight runs, each expecting exactly
    // one error.
    for (const QString& path : {fifo, QStringLiteral("/dev/null")}) {
        for (const auto& w : ways) {
            SCOPED_TRACE(path.toStdString() + " by " + w.way);
            ui.errors.clear();

            auto form = w.open(path);

            ASSERT_EQ(ui.errors.size(), 1u);
            EXPECT_EQ(ui.errors[0].message, QStringLiteral("Cannot open file %1.").arg(path));
            EXPECT_TRUE(EditorText(*form).isEmpty());
            EXPECT_EQ(DocumentOf(*form).fileName(), QStringLiteral("Untitled"));
            // The window title shows only the program's name and version, and no file.
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrano " VELTRANO_VERSION));
        }
    }
}
#endif

TEST_F(DropTest, AddressesThatAreNoFilesAreLeftToTheEditor) {
    auto form = Start();
    const QList<QUrl> web{QUrl(QStringLiteral("https://example.org/main.pas"))};

    // The window itself refuses a URL that is not a local file.
    EXPECT_FALSE(DragAndDrop(form.get(), web));

    QMimeData data;
    data.setUrls(web);
    // With the address also given as text, the editor's viewport accepts the drag enter to take it
    // as text, and the document stays Untitled.
    data.setText(web[0].toString());
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(EditorOf(*form)->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(DocumentOf(*form).fileName(), QStringLiteral("Untitled"));
}

}  // namespace
}  // namespace veltrano
