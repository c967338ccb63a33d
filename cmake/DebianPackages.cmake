# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages, one per install component: veltrano-convert (the
# converter, which needs only the C and C++ libraries) and veltrano (the
# window, depending on the very same version of veltrano-convert).
# Dependencies on shared libraries come from dpkg-shlibdeps; veltrano also
# needs the SVG plugins that draw the icons and glyphs, and xdg-open, through
# which the window opens pages and help in the browser.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltrano)
set(CPACK_PACKAGE_VENDOR Tamsworth)
set(CPACK_PACKAGE_CONTACT "Tamsworth <veltrano@tamsworth.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tamsworth <veltrano@tamsworth.invalid>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tamsworth.invalid/veltrano/)
set(CPACK_DEBIAN_PACKAGE_SOURCE veltrano)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Folders root-owned 0755 and files 0644 or 0755, whatever the umask of the
# build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL convert)
if(TARGET veltrano)
  list(APPEND CPACK_COMPONENTS_ALL window)
endif()
# The window's package depends on the converter's of the same version.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_CONVERT_PACKAGE_NAME veltrano-convert)
set(CPACK_DEBIAN_CONVERT_DESCRIPTION "Pascal source to HTML pages coloured like a code editor
veltrano-convert turns Pascal source files into HTML pages that show the
code the way a Pascal code editor does: reserved words in bold, comments in
navy italics, marked passages in red, and optional line numbers. It reads
UTF-8, Windows-1252 and UTF-16 files and streams large files, so it suits
build machines and scripts.
.
This package holds the command-line converter alone; the package veltrano
adds the desktop window.")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME veltrano)
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "libqt6svg6, xdg-utils")
# The desktop's event sounds for the window's minimize, maximize and restore;
# Qt's own texts (buttons, file dialogs) in the window's other languages.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "sound-theme-freedesktop, qt6-translations-l10n")
set(CPACK_COMPONENT_WINDOW_DEPENDS convert)
set(CPACK_DEBIAN_WINDOW_DESCRIPTION "Pascal source to HTML pages coloured like a code editor (window)
Veltrano turns Pascal source code into an HTML page that shows it the way a
Pascal code editor does: reserved words in bold, comments in navy italics,
marked passages in red, and optional line numbers.
.
This package holds the desktop window, in which the source is shown
coloured as the page will show it while you edit and mark passages, and from
which a page is viewed in the browser, saved, printed or copied into a mail
or a document. The command-line converter comes with veltrano-convert.")

include(CPack)
