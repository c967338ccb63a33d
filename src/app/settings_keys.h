// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every section and value name of the window's settings, each written once.
// The store matches names without regard to case, so a value stored by an
// older version under another spelling is still found.
#include <QLatin1String>

namespace veltrano::SettingsKeys {

inline constexpr QLatin1String Settings("settings");
inline constexpr QLatin1String Mru("mru");

// Section "settings".
inline constexpr QLatin1String InitialDir("InitialDir");
inline constexpr QLatin1String Toolbar("Toolbar");
inline constexpr QLatin1String WordWrap("WordWrap");
inline constexpr QLatin1String ShowLineNumbers("ShowLineNumbers");
inline constexpr QLatin1String LineNumbering("LineNumbering");
inline constexpr QLatin1String ColourSource("ColourSource");
inline constexpr QLatin1String PageStyle("PageStyle");  // "Classic" or "Modern"
// "Classic", "Pascal", or "Default" (the page style's: Classic for Classic)
inline constexpr QLatin1String ColouringRules("ColouringRules");
inline constexpr QLatin1String NumberFrom("NumberFrom");  // 0 or 1
inline constexpr QLatin1String FrmLeft("FrmLeft");
inline constexpr QLatin1String FrmTop("FrmTop");
inline constexpr QLatin1String FrmWidth("FrmWidth");
inline constexpr QLatin1String FrmHeight("FrmHeight");
inline constexpr QLatin1String FrmWindowState("FrmWindowState");
inline constexpr QLatin1String AppVersion("AppVersion");
inline constexpr QLatin1String FindDlgXpos("FindDlgXpos");
inline constexpr QLatin1String FindDlgYpos("FindDlgYpos");
inline constexpr QLatin1String FindDlgMatchCase("FindDlgMatchCase");
inline constexpr QLatin1String FindDlgWholeWord("FindDlgWholeWord");
inline constexpr QLatin1String FindDlgFindDown("FindDlgFindDown");

// Section "mru": "count", then one value per entry named by its index in
// decimal, 0 the newest.
inline constexpr QLatin1String MruCount("count");

}  // namespace veltrano::SettingsKeys
