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
execute_process(COMMAND "${ISQL}" -q -b -i "${_script}"
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
file(REMOVE "${_script}")
if(NOT _rc EQUAL 0)
  file(REMOVE "${TARGET}")
  message(FATAL_ERROR "Could not create ${TARGET}:\n${_out}${_err}")
endif()
message(STATUS "Created ${TARGET}")
