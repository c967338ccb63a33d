# Installation (cmake --install) and the Debian package (cpack -G DEB).
# Besides the programs it puts the help page, the icon, the desktop entry, the
# man pages and the uninstaller unins000 beside the programs; unins000 is
# written last, from the list of everything installed before it.
include(GNUInstallDirs)

set(VELTRANO_PACKAGING ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(VELTRANO_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/veltrano)
set(VELTRANO_MIMEDIR ${CMAKE_INSTALL_DATAROOTDIR}/mime)
set(VELTRANO_DESKTOP_DIRS
  ${CMAKE_INSTALL_DATAROOTDIR}/applications
  ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps
  ${VELTRANO_MIMEDIR}/packages
  ${CMAKE_INSTALL_MANDIR}/man1)

if(UNIX AND NOT APPLE)
  install(CODE "
    include(\"${CMAKE_CURRENT_LIST_DIR}/Uninstaller.cmake\")
    veltrano_uninstaller_begin(\"${CMAKE_INSTALL_BINDIR};${VELTRANO_DOCDIR};${VELTRANO_DESKTOP_DIRS}\"
                               \"${CMAKE_INSTALL_BINDIR}\" \"${VELTRANO_MIMEDIR}\")")
endif()

install(TARGETS veltrano-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET veltrano)
  install(TARGETS veltrano RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES resources/help/index.html DESTINATION ${VELTRANO_DOCDIR} RENAME help.html)

if(UNIX AND NOT APPLE)
  install(FILES resources/icons/mainicon.svg
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps RENAME veltrano.svg)
  install(FILES ${VELTRANO_PACKAGING}/veltrano.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${VELTRANO_PACKAGING}/veltrano-mime.xml
          DESTINATION ${VELTRANO_MIMEDIR}/packages RENAME veltrano.xml)

  # Debian wants man pages compressed; man reads them either way.
  set(manPages "")
  foreach(page veltrano.1 veltrano-convert.1)
    configure_file(${VELTRANO_PACKAGING}/${page}.in ${CMAKE_CURRENT_BINARY_DIR}/man/${page} @ONLY)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${compressed}
      COMMAND gzip -9 -n -c ${CMAKE_CURRENT_BINARY_DIR}/man/${page} > ${compressed}
      DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/man/${page} VERBATIM)
    list(APPEND manPages ${compressed})
  endforeach()
  add_custom_target(veltrano_man_pages ALL DEPENDS ${manPages})
  install(FILES ${manPages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # Last: everything above is in the manifest by now.
  install(CODE "
    veltrano_uninstaller_write(\"${VELTRANO_PACKAGING}/unins000.in\" \"${PROJECT_VERSION}\"
                               \"${CMAKE_INSTALL_BINDIR}\" \"${VELTRANO_MIMEDIR}\")")
endif()

# The Debian package. Its dependencies are those of the programs' shared
# libraries (dpkg-shlibdeps), the SVG plugins that draw the icons and glyphs,
# and xdg-open, through which the window opens pages and help in the browser.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltrano)
set(CPACK_PACKAGE_VENDOR Tamsworth)
set(CPACK_PACKAGE_CONTACT "Tamsworth <veltrano@tamsworth.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tamsworth <veltrano@tamsworth.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pascal source to HTML pages coloured like a code editor")
set(CPACK_PACKAGE_DESCRIPTION "Veltrano turns Pascal source code into an HTML page that shows it
the way a Pascal code editor does: reserved words in bold, comments in navy
italics, marked passages in red, and optional line numbers. It comes as a
desktop window (veltrano) and a command-line converter (veltrano-convert).")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, xdg-utils")
# The desktop's event sounds for the window's minimize, maximize and restore.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sound-theme-freedesktop")
include(CPack)
