# SPDX-License-Identifier: GPL-3.0-or-later
# Where an install goes besides its prefix, decided when installing (included by the install
# scripts): MEXOLAR_SYSTEM_WIDE when root installs outside its own home, and MEXOLAR_SHARE, the
# data folder for the desktop's files: MEXOLAR_SHARE_DIR in the environment, else /usr/local/share
# for a system-wide install, else the user's own ($XDG_DATA_HOME or ~/.local/share).
execute_process(COMMAND id -u OUTPUT_VARIABLE _uid OUTPUT_STRIP_TRAILING_WHITESPACE)
string(FIND "${CMAKE_INSTALL_PREFIX}/" "$ENV{HOME}/" _in_home)
if(_uid STREQUAL "0" AND NOT _in_home EQUAL 0)
  set(MEXOLAR_SYSTEM_WIDE TRUE)
else()
  set(MEXOLAR_SYSTEM_WIDE FALSE)
endif()
if(DEFINED ENV{MEXOLAR_SHARE_DIR})
  set(MEXOLAR_SHARE "$ENV{MEXOLAR_SHARE_DIR}")
elseif(MEXOLAR_SYSTEM_WIDE)
  set(MEXOLAR_SHARE /usr/local/share)
elseif(DEFINED ENV{XDG_DATA_HOME})
  set(MEXOLAR_SHARE "$ENV{XDG_DATA_HOME}")
else()
  set(MEXOLAR_SHARE "$ENV{HOME}/.local/share")
endif()
