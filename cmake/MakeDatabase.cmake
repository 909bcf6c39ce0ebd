# SPDX-License-Identifier: GPL-3.0-or-later
# Creates the database TARGET from SCHEMA with ISQL, unless TARGET already exists.
if(EXISTS "${TARGET}")
  return()
endif()
get_filename_component(_dir "${TARGET}" DIRECTORY)
file(MAKE_DIRECTORY "${_dir}")
set(_script "${TARGET}.create.sql")
file(READ "${SCHEMA}" _schema)
file(WRITE "${_script}"
  "SET SQL DIALECT 3;\nCREATE DATABASE '${TARGET}' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;\n${_schema}\n")

# The engine's default lock folder, /tmp/firebird, belongs to Debian's firebird group (0770), so an
# ordinary user's isql cannot lock there. Nobody else touches the new file while it is made, so a
# fresh folder of our own (mktemp makes it 0700) serves, and goes away afterwards. A client
# configuration (FIREBIRD) could send the path to a server: the book is always made embedded here.
execute_process(COMMAND mktemp -d -t mexolar-isql.XXXXXXXX
  RESULT_VARIABLE _lock_rc OUTPUT_VARIABLE _lock OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _lock_rc EQUAL 0)
  file(REMOVE "${_script}")
  message(FATAL_ERROR "Could not make a lock folder for ${ISQL}")
endif()
unset(ENV{FIREBIRD})
execute_process(COMMAND ${CMAKE_COMMAND} -E env FIREBIRD_LOCK=${_lock} "${ISQL}" -q -b -i "${_script}"
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
file(REMOVE_RECURSE "${_lock}")
file(REMOVE "${_script}")
if(NOT _rc EQUAL 0)
  file(REMOVE "${TARGET}")
  message(FATAL_ERROR "Could not create ${TARGET}:\n${_out}${_err}")
endif()
message(STATUS "Created ${TARGET}")
