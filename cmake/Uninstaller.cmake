# SPDX-License-Identifier: GPL-3.0-or-later
# Install-time half of the uninstaller: included by cmake_install.cmake, so
# it sees CMAKE_INSTALL_PREFIX, DESTDIR and the files installed so far.
#
# veltrano_uninstaller_begin() runs before the first file is installed and
# remembers which folders already exist; veltrano_uninstaller_write() runs
# after the last one and writes unins000 into its folder (lib/veltrano, off
# the command search path) with the installed files, the folders the
# installation created and what it generated in the MIME database.
cmake_policy(VERSION 3.25)

function(_veltrano_root out)
  set(${out} "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" PARENT_SCOPE)
endfunction()

# The lines between "<<'name'" and "name" of an earlier unins000.
function(_veltrano_heredoc script name out)
  set(lines "")
  if(EXISTS "${script}")
    file(STRINGS "${script}" all)
    set(inside FALSE)
    foreach(line IN LISTS all)
      if(line MATCHES "<<'${name}'$")
        set(inside TRUE)
      elseif(inside AND line STREQUAL name)
        break()
      elseif(inside AND NOT line STREQUAL "")
        list(APPEND lines "${line}")
      endif()
    endforeach()
  endif()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# planned_dirs: the destination folders, relative to the prefix.
function(veltrano_uninstaller_begin planned_dirs uninsdir mimedir)
  _veltrano_root(root)
  set(existing "")
  foreach(dir IN LISTS planned_dirs)
    while(NOT dir STREQUAL "")
      if(IS_DIRECTORY "${root}/${dir}")
        list(APPEND existing "${dir}")
      endif()
      get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
  endforeach()
  set(mimeBefore "")
  if(IS_DIRECTORY "${root}/${mimedir}")
    file(GLOB_RECURSE mimeBefore LIST_DIRECTORIES true RELATIVE "${root}" "${root}/${mimedir}/*")
  endif()
  list(APPEND existing ${mimeBefore})

  # Installing again over an earlier installation: what that one created is
  # still ours to remove.
  _veltrano_heredoc("${root}/${uninsdir}/unins000" FOLDERS earlierFolders)
  _veltrano_heredoc("${root}/${uninsdir}/unins000" GENERATED earlierGenerated)
  if(earlierFolders OR earlierGenerated)
    list(REMOVE_ITEM existing ${earlierFolders} ${earlierGenerated})
  endif()
  set(VELTRANO_EXISTING_BEFORE "${existing}" PARENT_SCOPE)
endfunction()

function(veltrano_uninstaller_write template version uninsdir mimedir)
  _veltrano_root(root)
  set(files "")
  # The manifest names files by their place under the prefix, without DESTDIR.
  foreach(path IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    foreach(base "${root}/" "${CMAKE_INSTALL_PREFIX}/")
      string(FIND "${path}" "${base}" at)
      if(at EQUAL 0)
        string(LENGTH "${base}" cut)
        string(SUBSTRING "${path}" ${cut} -1 path)
        break()
      endif()
    endforeach()
    list(APPEND files "${path}")
  endforeach()
  list(APPEND files "${uninsdir}/unins000")
  list(REMOVE_DUPLICATES files)

  # A package's database is brought up to date by the package manager; an
  # installation straight onto this system does it itself.
  set(refreshed no)
  set(generated "")
  find_program(VELTRANO_UPDATE_MIME update-mime-database)
  if("$ENV{DESTDIR}" STREQUAL "" AND VELTRANO_UPDATE_MIME AND IS_DIRECTORY "${root}/${mimedir}/packages")
    execute_process(COMMAND "${VELTRANO_UPDATE_MIME}" "${root}/${mimedir}" RESULT_VARIABLE failed
                    OUTPUT_QUIET ERROR_QUIET)
    if(NOT failed)
      set(refreshed yes)
      file(GLOB_RECURSE mimeNow RELATIVE "${root}" "${root}/${mimedir}/*")
      foreach(path IN LISTS mimeNow)
        if(NOT path MATCHES "^${mimedir}/packages/" AND NOT path IN_LIST VELTRANO_EXISTING_BEFORE)
          list(APPEND generated "${path}")
        endif()
      endforeach()
    endif()
  endif()

  set(folders "")
  foreach(path IN LISTS files generated)
    if(IS_ABSOLUTE "${path}")
      continue()
    endif()
    get_filename_component(dir "${path}" DIRECTORY)
    while(NOT dir STREQUAL "")
      if(NOT dir IN_LIST VELTRANO_EXISTING_BEFORE)
        list(APPEND folders "${dir}")
      endif()
      get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  # A parent sorts before its children; reversed, children come first.
  list(SORT folders ORDER DESCENDING)

  # The prefix as seen from the folder of unins000 ("lib/veltrano" gives "../..").
  string(REGEX REPLACE "[^/]+" ".." up "${uninsdir}")

  file(READ "${template}" script)
  list(JOIN files "\n" filesText)
  list(JOIN generated "\n" generatedText)
  list(JOIN folders "\n" foldersText)
  foreach(pair "VERSION;${version}" "PREFIX_FROM_UNINSTALLER;${up}" "MIME_DIR;${mimedir}"
               "MIME_REFRESHED;${refreshed}" "INSTALLED_FILES;${filesText}"
               "GENERATED_FILES;${generatedText}" "CREATED_FOLDERS;${foldersText}")
    list(GET pair 0 key)
    list(SUBLIST pair 1 -1 value)
    string(REPLACE "@${key}@" "${value}" script "${script}")
  endforeach()

  set(uninstaller "${root}/${uninsdir}/unins000")
  message(STATUS "Installing: ${uninstaller}")
  file(WRITE "${uninstaller}" "${script}")
  file(CHMOD "${uninstaller}" FILE_PERMISSIONS
       OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES}
      "${CMAKE_INSTALL_PREFIX}/${uninsdir}/unins000" PARENT_SCOPE)
endfunction()
