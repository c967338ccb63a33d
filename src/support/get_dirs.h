// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folders the program works in. Paths come in the platform's own form
// ("/" on Linux, "\" on Windows), without a final separator unless they are a
// root.
#include <QStandardPaths>
#include <QString>

namespace veltrano {

// The folder of the running program's file.
QString GetProgramDir();

// The file-system path of a standard folder; empty when it has none.
QString GetSpecialFolder(QStandardPaths::StandardLocation folder);

// The user's desktop folder.
QString GetDesktopDir();

}  // namespace veltrano
