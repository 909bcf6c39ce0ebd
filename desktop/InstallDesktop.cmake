# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the desktop's files into MEXOLAR_SHARE (see cmake/InstallPlace.cmake): the icon in
# every size, the menu entry that starts the installed program by its full path, the AppStream
# description. Set by the caller: MEXOLAR_SOURCE_DIR, MEXOLAR_APP_ID, MEXOLAR_ICON_DIR (the drawn
# sizes), MEXOLAR_ICON_SIZES.
include("${MEXOLAR_SOURCE_DIR}/cmake/InstallPlace.cmake")
set(_desktop "${MEXOLAR_SOURCE_DIR}/desktop")
set(_icons "${MEXOLAR_SHARE}/icons/hicolor")
foreach(_size IN LISTS MEXOLAR_ICON_SIZES)
  file(INSTALL "${MEXOLAR_ICON_DIR}/${_size}x${_size}/apps/${MEXOLAR_APP_ID}.png"
       DESTINATION "${_icons}/${_size}x${_size}/apps")
endforeach()
file(INSTALL "${_desktop}/mexolar.svg" DESTINATION "${_icons}/scalable/apps" RENAME "${MEXOLAR_APP_ID}.svg")
file(INSTALL "${_desktop}/${MEXOLAR_APP_ID}.metainfo.xml" DESTINATION "${MEXOLAR_SHARE}/metainfo")
set(MEXOLAR_PROGRAM "${CMAKE_INSTALL_PREFIX}/Bin/Mexolar")
if(MEXOLAR_PROGRAM MATCHES " ")
  set(MEXOLAR_PROGRAM "\"${MEXOLAR_PROGRAM}\"")
endif()
set(_entry "${MEXOLAR_SHARE}/applications/${MEXOLAR_APP_ID}.desktop")
configure_file("${_desktop}/${MEXOLAR_APP_ID}.desktop.in" "${_entry}" @ONLY)
message(STATUS "Installing: ${_entry}")
# Written, not copied: the manifest learns of it here, so that make uninstall removes it too.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_entry}")
