// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document the window shows and its commands work on: the editor's text
// and marks, the files it came from and goes to, whether it is source or a
// page a conversion made, and the snapshot through which a conversion is
// undone. The window listens to its signals; nothing here asks the user.
#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/line_list.h"
#include "convert/page_builder.h"
#include "convert/text_format.h"
#include "encoding/source_encoding.h"
#include "files/file_error.h"

namespace veltrano {

class SourceEditor;
class WorkingFolder;

// The name of a document that has no file of its own.
inline constexpr QLatin1String kUntitled("Untitled");

class Document : public QObject {
    Q_OBJECT
public:
    enum class State {
        Source,      // the editor holds source text
        Converting,  // a conversion run is working on it
        Converted,   // the editor holds the page the run made
    };

    // A file read as the document's text.
    struct ReadFile {
        LineList lines;
        // The line on which the text ends at a NUL, or 0.
        std::size_t nulLine = 0;
        // The lines that held bytes invalid in the encoding read.
        std::vector<std::size_t> invalidLines;
    };

    // The document of editor, named Untitled, its working files in folder.
    Document(SourceEditor& editor, const WorkingFolder& folder, QObject* parent);

    State state() const { return FState; }
    bool isConverted() const { return FState == State::Converted; }
    bool isConverting() const { return FState == State::Converting; }
    void setState(State state);

    // The source file's path as it was opened or last saved, or "Untitled".
    const QString& fileName() const { return FFileName; }
    void setFileName(const QString& path) { FFileName = path; }
    // The source has a file of its own, not "Untitled".
    bool hasSourceFile() const { return FFileName != kUntitled; }
    // The file the page was last written to; empty when none.
    const QString& htmlFileName() const { return FHtmlFileName; }
    void setHtmlFileName(const QString& path) { FHtmlFileName = path; }
    // The folder the Open and Save As dialogs show first.
    const QString& initialDir() const { return FInitialDir; }
    void setInitialDir(const QString& folder) { FInitialDir = folder; }
    // How the source file was read: Save writes it back the same way.
    const TextFormat& sourceFormat() const { return FSourceFormat; }
    void setSourceFormat(const TextFormat& format);
    // The options the last conversion made its page with.
    const PageOptions& convertedOptions() const { return FConvertedOptions; }
    void setConvertedOptions(const PageOptions& options) { FConvertedOptions = options; }
    // The source had unsaved changes when it was converted; Undo of the
    // conversion brings that back.
    bool sourceModified() const { return FSourceModified; }
    void setSourceModified(bool modified) { FSourceModified = modified; }

    // The line (1 first) up to which the source's file was shown, where it
    // holds a NUL; 0 when the whole file is shown. Saving over that file
    // would cut what follows.
    std::size_t shownUpToLine() const { return FShownUpToLine; }
    void setShownUpToLine(std::size_t line) { FShownUpToLine = line; }

    // Every file loaded or saved as source since the window started: no page
    // replaces one of them. Compared as files where both are there: a link to
    // the source, or another spelling of its path, is the source.
    bool isSourceFile(const QString& path) const;
    void addSourceFile(const QString& path);

    // The marked texts, in the order of marking (UTF-8); they go with the
    // snapshot.
    const std::vector<std::string>& marks() const { return FMarks; }
    void addMark(const std::string& mark) { FMarks.push_back(mark); }
    // Takes the oldest marking of mark away.
    void removeMark(const std::string& mark);

    // The document as a new one: Untitled, source, no marks, no page file.
    void clear();

    // ---- the text (document_text.cpp) ----
    // The editor's text in UTF-8, its line breaks as LF (none after the last
    // line).
    QByteArray editorText() const;
    std::vector<std::string> editorLines() const;
    // The editor's whole text := utf8 (lines ending in LF or CR LF), as one
    // change that leaves nothing to undo, with the caret at the start;
    // emptied, when given, runs once the old text is gone and before the new
    // one comes in. A large text shows the wait cursor.
    void setEditorText(std::string_view utf8, const std::function<void()>& emptied = {});
    // The file at path, read in encoding when given (else as its bytes tell);
    // its format becomes the source's once the whole text is read. Raises
    // "Cannot open file" when it cannot be read.
    ReadFile readLinesFrom(const QString& path, const std::optional<SourceEncoding>& encoding);
    // Writes the editor's lines to path, each followed by CR LF; a failed
    // write raises "Cannot create file" and leaves what was at path as it was.
    void writeLines(const QString& path) const;

    // ---- the working files and the snapshot (document_snapshot.cpp) ----
    // The preview page, and the snapshot's text and marks; empty paths when
    // there is no working folder.
    const QString& codeHtmPath() const { return FCodeHtmPath; }
    const QString& linesTmpPath() const { return FLinesTmpPath; }
    const QString& markedTmpPath() const { return FMarkedTmpPath; }
    // Raises the reason when the working folder could not be made: the
    // commands that write working files cannot work then.
    void requireWorkingFolder() const;
    // Writes the snapshot of the editor's text and marks; Save runs it while
    // the text is not converted.
    void writeSnapshot();
    // Writes it beside a conversion run, from copies of the editor's text and
    // marks: on a large document writing takes a while, and the window
    // answers meanwhile.
    void startSnapshot();
    // Whether that has ended, waiting up to waitMilliseconds for it.
    bool snapshotWritten(int waitMilliseconds);
    // Waits for it; raises the reason when the files could not be written.
    void finishSnapshot();
    // Waits for it, whatever came of it: before the files are written again
    // or removed.
    void waitForSnapshot();
    // The editor takes the snapshot's text and red, and the document its
    // marks; raises "Cannot open file" when a file of it cannot be read.
    void restoreSnapshot();

signals:
    void stateChanged(veltrano::Document::State state);
    void sourceFormatChanged();

private:
    SourceEditor& FEditor;
    const WorkingFolder& FFolder;
    State FState = State::Source;
    QString FFileName = kUntitled;
    QString FHtmlFileName;
    QString FInitialDir;
    TextFormat FSourceFormat;
    PageOptions FConvertedOptions;
    bool FSourceModified = false;
    std::size_t FShownUpToLine = 0;
    std::vector<QString> FSourceFiles;
    std::vector<std::string> FMarks;
    QString FCodeHtmPath;
    QString FLinesTmpPath;
    QString FMarkedTmpPath;
    // The reason the snapshot written beside the run failed, or nothing.
    std::future<std::optional<FileError>> FSnapshotWrite;
};

}  // namespace veltrano
