// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/get_dirs.h"

#include <QCoreApplication>
#include <QDir>

namespace veltrano {

// Qt gives "/" separators everywhere; this turns them into "\" on Windows.
QString GetProgramDir() { return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()); }

QString GetSpecialFolder(QStandardPaths::StandardLocation folder) {
    // An empty location, Qt's answer when none is known, stays empty.
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(folder));
}

QString GetDesktopDir() { return GetSpecialFolder(QStandardPaths::DesktopLocation); }

}  // namespace veltrano
