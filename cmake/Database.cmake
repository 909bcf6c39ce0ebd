# SPDX-License-Identifier: GPL-3.0-or-later
# The user's book, build/Data/RECEITA.gdb, is made from db/RECEITA.sql only when it does not exist:
# a rebuild must never replace a book that holds recipes. Tests copy a template that is remade
# whenever the schema changes.
set(MEXOLAR_SCHEMA ${CMAKE_SOURCE_DIR}/db/RECEITA.sql)
set(MEXOLAR_TEMPLATE_DB ${CMAKE_BINARY_DIR}/testdata/RECEITA.gdb)

add_custom_target(database ALL
  COMMAND ${CMAKE_COMMAND} -DISQL=${ISQL_FB} -DSCHEMA=${MEXOLAR_SCHEMA}
          -DTARGET=${MEXOLAR_DATA_DIR}/RECEITA.gdb -P ${CMAKE_SOURCE_DIR}/cmake/MakeDatabase.cmake
  COMMENT "Creating Data/RECEITA.gdb when absent"
  VERBATIM)

add_custom_command(OUTPUT ${MEXOLAR_TEMPLATE_DB}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${MEXOLAR_TEMPLATE_DB}
  COMMAND ${CMAKE_COMMAND} -DISQL=${ISQL_FB} -DSCHEMA=${MEXOLAR_SCHEMA}
          -DTARGET=${MEXOLAR_TEMPLATE_DB} -P ${CMAKE_SOURCE_DIR}/cmake/MakeDatabase.cmake
  DEPENDS ${MEXOLAR_SCHEMA} ${CMAKE_SOURCE_DIR}/cmake/MakeDatabase.cmake
  COMMENT "Creating the test template database"
  VERBATIM)
add_custom_target(template_database ALL DEPENDS ${MEXOLAR_TEMPLATE_DB})

install(CODE "
  set(ISQL \"${ISQL_FB}\")
  set(SCHEMA \"${MEXOLAR_SCHEMA}\")
  set(MEXOLAR_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/InstallDatabase.cmake\")
")
