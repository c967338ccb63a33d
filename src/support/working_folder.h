// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A running copy's own folder for its working files, in the system's folder
// for temporary files, named "veltrano-" and six random characters. A lock
// file inside names the process that uses it, so that a later copy can tell a
// folder left by a copy that no longer runs (killed, crashed) from one in use.
#include <QString>
#include <memory>

class QLockFile;
class QTemporaryDir;

namespace veltrano {

class WorkingFolder {
public:
    // Makes the folder in parent; isValid() tells whether that worked.
    explicit WorkingFolder(const QString& parent);
    // Removes the folder with everything in it.
    ~WorkingFolder();

    bool isValid() const { return FFolder != nullptr; }
    // Why the folder could not be made, as a message for the user; empty
    // when it was made.
    const QString& errorString() const { return FError; }
    // The path of the file name in the folder; empty when there is none.
    QString filePath(const QString& name) const;
    // Removes the folder now, with everything in it.
    void remove();

    // Removes the working folders in parent whose lock names a process that
    // no longer runs. A folder whose process runs, one without a lock (being
    // made, or not ours) and anything that is not a folder of this user's are
    // left alone.
    static void RemoveAbandoned(const QString& parent);

private:
    std::unique_ptr<QTemporaryDir> FFolder;
    std::unique_ptr<QLockFile> FLock;
    QString FError;
};

}  // namespace veltrano
