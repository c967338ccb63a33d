# SPDX-License-Identifier: GPL-3.0-or-later
# Installation (cmake --install) and the Debian packages (cpack -G DEB), in
# two components: "convert", the command-line converter on its own, and
# "window", the window with its desktop files and the uninstaller. unins000 is
# written last, from the list of everything installed before it, into
# lib/veltrano, where the window looks for it and where it is off the
# command search path.
include(GNUInstallDirs)

set(VELTRANO_PACKAGING ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
# The id of the desktop entry and of the AppStream metadata.
set(VELTRANO_APP_ID invalid.tamsworth.veltrano)
set(VELTRANO_UNINSTALLER_DIR lib/veltrano)
set(VELTRANO_MIMEDIR ${CMAKE_INSTALL_DATAROOTDIR}/mime)
set(VELTRANO_COMPLETIONS_DIR ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
set(VELTRANO_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/veltrano)
set(VELTRANO_CONVERT_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/veltrano-convert)
set(VELTRANO_INSTALL_DIRS
  ${CMAKE_INSTALL_BINDIR}
  ${VELTRANO_UNINSTALLER_DIR}
  ${VELTRANO_DOCDIR}
  ${VELTRANO_CONVERT_DOCDIR}
  ${VELTRANO_COMPLETIONS_DIR}
  ${CMAKE_INSTALL_DATAROOTDIR}/doc-base
  ${CMAKE_INSTALL_DATAROOTDIR}/applications
  ${CMAKE_INSTALL_DATAROOTDIR}/metainfo
  ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps
  ${VELTRANO_MIMEDIR}/packages
  ${CMAKE_INSTALL_MANDIR}/man1)

if(UNIX AND NOT APPLE)
  install(CODE "
    include(\"${CMAKE_CURRENT_LIST_DIR}/Uninstaller.cmake\")
    veltrano_uninstaller_begin(\"${VELTRANO_INSTALL_DIRS}\"
                               \"${VELTRANO_UNINSTALLER_DIR}\" \"${VELTRANO_MIMEDIR}\")"
    COMPONENT window)
endif()

# A stripped program (cmake --install --strip, the packages) also loses the
# compilers' names in .comment, as Debian's own packages do.
function(veltrano_install_program target component)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
  if(CMAKE_OBJCOPY)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\")
      endif()" COMPONENT ${component})
  endif()
endfunction()
veltrano_install_program(veltrano-convert convert)
if(TARGET veltrano)
  veltrano_install_program(veltrano window)
endif()
install(FILES resources/help/index.html DESTINATION ${VELTRANO_DOCDIR} RENAME help.html COMPONENT window)

if(UNIX AND NOT APPLE)
  install(FILES resources/icons/mainicon.svg
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps RENAME veltrano.svg
          COMPONENT window)
  install(FILES ${VELTRANO_PACKAGING}/${VELTRANO_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT window)
  install(FILES ${VELTRANO_PACKAGING}/${VELTRANO_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo COMPONENT window)
  install(FILES ${VELTRANO_PACKAGING}/veltrano-mime.xml
          DESTINATION ${VELTRANO_MIMEDIR}/packages RENAME veltrano.xml COMPONENT window)
  # The help page in the system's documentation index (doc-base reads
  # /usr/share/doc-base; elsewhere the file stays unread).
  install(FILES ${VELTRANO_PACKAGING}/veltrano.doc-base
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc-base RENAME veltrano COMPONENT window)
  install(FILES ${VELTRANO_PACKAGING}/veltrano-convert.bash-completion
          DESTINATION ${VELTRANO_COMPLETIONS_DIR} RENAME veltrano-convert COMPONENT convert)

  # Debian wants man pages and changelogs compressed; man and zless read
  # them either way.
  set(compressedFiles "")
  function(veltrano_gzip source name)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
      COMMAND gzip -9 -n -c ${source} > ${compressed}
      DEPENDS ${source} VERBATIM)
    set(compressedFiles ${compressedFiles} ${compressed} PARENT_SCOPE)
  endfunction()
  foreach(page veltrano.1 veltrano-convert.1)
    configure_file(${VELTRANO_PACKAGING}/${page}.in ${CMAKE_CURRENT_BINARY_DIR}/man/${page} @ONLY)
    veltrano_gzip(${CMAKE_CURRENT_BINARY_DIR}/man/${page} ${page})
  endforeach()
  veltrano_gzip(${VELTRANO_PACKAGING}/changelog changelog)
  add_custom_target(veltrano_compressed_docs ALL DEPENDS ${compressedFiles})
  set(gz ${CMAKE_CURRENT_BINARY_DIR}/packaging)

  install(FILES ${gz}/veltrano-convert.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT convert)
  install(FILES ${gz}/veltrano.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT window)
  foreach(component convert window)
    if(component STREQUAL convert)
      set(docdir ${VELTRANO_CONVERT_DOCDIR})
    else()
      set(docdir ${VELTRANO_DOCDIR})
    endif()
    install(FILES ${VELTRANO_PACKAGING}/copyright ${gz}/changelog.gz DESTINATION ${docdir} COMPONENT ${component})
  endforeach()

  # Last: everything above is in the manifest by now.
  install(CODE "
    veltrano_uninstaller_write(\"${VELTRANO_PACKAGING}/unins000.in\" \"${PROJECT_VERSION}\"
                               \"${VELTRANO_UNINSTALLER_DIR}\" \"${VELTRANO_MIMEDIR}\")"
    COMPONENT window)
endif()

include(cmake/DebianPackages.cmake)
