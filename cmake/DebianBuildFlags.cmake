# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's build flags for the packages (the package preset turns them on):
# what dpkg-buildflags gives with every hardening feature, so that the
# programs have stack protection, fortified libc calls, PIE, a read-only
# relocation table bound at start-up, stack clash and control-flow
# protection. Other builds keep their own flags.
option(VELTRANO_DEBIAN_BUILD_FLAGS "Build with dpkg-buildflags' hardened flags" OFF)

if(VELTRANO_DEBIAN_BUILD_FLAGS)
  function(_veltrano_dpkg_buildflags name out)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get ${name}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "dpkg-buildflags --get ${name} failed (package dpkg-dev)")
    endif()
    set(${out} "${flags}" PARENT_SCOPE)
  endfunction()
  _veltrano_dpkg_buildflags(CPPFLAGS cppflags)
  _veltrano_dpkg_buildflags(CXXFLAGS cxxflags)
  _veltrano_dpkg_buildflags(LDFLAGS ldflags)
  # Stack clash protection and control-flow protection are part of every
  # hardening feature from dpkg 1.22 on (on amd64); Debian 12's dpkg predates them.
  foreach(flag -fstack-clash-protection -fcf-protection)
    if(NOT cxxflags MATCHES "${flag}" AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
      string(APPEND cxxflags " ${flag}")
    endif()
  endforeach()
  string(APPEND CMAKE_CXX_FLAGS " ${cppflags} ${cxxflags}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${ldflags}")
  message(STATUS "Debian build flags: ${cppflags} ${cxxflags} | ${ldflags}")
endif()
