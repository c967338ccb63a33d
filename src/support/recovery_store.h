// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recovery copies: a running copy of the program keeps the unsaved text of
// its document, with its marks, in a file of its own in the user's data
// folder (Tamsworth/Veltrano/recovery under XDG_DATA_HOME, readable by the
// user alone), so that a crash, a kill or the end of the desktop session
// loses no edit. An owner file beside each copy names the process that keeps
// it: a copy whose process no longer runs is abandoned, and a later start
// offers it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "support/text_runs.h"

namespace veltrano {

// What a recovery copy holds: the document as the window had it.
struct RecoveryCopy {
    QString fileName;  // the document's file, or its name when it has none
    QByteArray text;   // UTF-8
    TextRuns marks;
    QStringList markTexts;  // the document's marked texts, in marking order
    // How the file was read, for Save: encoding number, its name, line break,
    // final line break.
    int encoding = 0;
    QByteArray encodingName;
    int lineBreak = 0;
    bool finalLineBreak = true;
    friend bool operator==(const RecoveryCopy&, const RecoveryCopy&) = default;
};

class RecoveryStore {
public:
    // This running copy's place in the folder; nothing is written yet.
    RecoveryStore();
    // The copy stays: a store that goes without Remove is one whose document
    // was not saved (the desktop session ended).
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // The folder of every copy.
    static QString Folder();

    // Writes (or replaces) this running copy's recovery copy; false when it
    // cannot be written.
    bool Write(const RecoveryCopy& copy);
    // Removes it: the document was saved, discarded or closed.
    void Remove();
    bool HasCopy() const;

    // The copies whose process no longer runs, the newest first.
    static QStringList Abandoned();
    static std::optional<RecoveryCopy> Read(const QString& path);
    // Removes an abandoned copy with its owner file.
    static void Discard(const QString& path);

private:
    QString FPath;
};

}  // namespace veltrano
