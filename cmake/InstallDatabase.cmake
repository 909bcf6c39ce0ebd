# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the book: PREFIX/Data/RECEITA.gdb made from SCHEMA with ISQL, never over an existing one.
# A book made for a system-wide install belongs to a group whose members may open it
# (MEXOLAR_GROUP in the environment, default users): the embedded engine reads and writes the file
# with the rights of whoever runs the program.
set(TARGET "${CMAKE_INSTALL_PREFIX}/Data/RECEITA.gdb")
if(EXISTS "${TARGET}")
  message(STATUS "Keeping the existing book ${TARGET}")
  return()
endif()
include("${MEXOLAR_SOURCE_DIR}/cmake/MakeDatabase.cmake")

include("${MEXOLAR_SOURCE_DIR}/cmake/InstallPlace.cmake")
if(NOT MEXOLAR_SYSTEM_WIDE)
  return()
endif()
set(_group users)
if(DEFINED ENV{MEXOLAR_GROUP})
  set(_group "$ENV{MEXOLAR_GROUP}")
endif()
get_filename_component(_data "${TARGET}" DIRECTORY)
execute_process(COMMAND chgrp "${_group}" "${_data}" "${TARGET}" RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "Could not give ${TARGET} to the group ${_group} (choose one with GROUP=)")
endif()
# The folder keeps its group for whatever the engine makes beside the book.
execute_process(COMMAND chmod 2770 "${_data}")
execute_process(COMMAND chmod 0660 "${TARGET}")
message(STATUS "The book ${TARGET} is for the group ${_group}")
