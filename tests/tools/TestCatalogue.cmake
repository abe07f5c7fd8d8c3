# Checks the catalogue of tests a build offers against the README:
# every label the README names for `ctest -L` finds tests, every test has a
# label, and no test name carries the bytes of a parameter instead of a name.
#   cmake -DCTEST=... -DBUILD_DIR=... -DREADME=... -P TestCatalogue.cmake
foreach(name IN ITEMS CTEST BUILD_DIR README)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${name} not given")
  endif()
endforeach()

file(READ "${README}" readme)
string(REGEX MATCH "Test labels, for `ctest -L`:[^\n]*(\n[^\n]+)*" paragraph "${readme}")
string(REGEX MATCHALL "`[a-z0-9]+`" quoted "${paragraph}")
set(labels "")
foreach(word IN LISTS quoted)
  string(REPLACE "`" "" word "${word}")
  list(APPEND labels "${word}")
endforeach()
if(labels STREQUAL "")
  message(FATAL_ERROR "no test labels found in ${README}")
endif()

set(failures "")
foreach(label IN LISTS labels)
  execute_process(COMMAND "${CTEST}" --test-dir "${BUILD_DIR}" -N -L "^${label}$"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  string(REGEX MATCH "Total Tests: ([0-9]+)" total "${listing}")
  if(NOT status EQUAL 0 OR CMAKE_MATCH_1 EQUAL 0)
    string(APPEND failures "label ${label} finds no test\n")
  endif()
endforeach()

execute_process(COMMAND "${CTEST}" --test-dir "${BUILD_DIR}" -N -LE "."
                OUTPUT_VARIABLE unlabelled)
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*" unlabelledTests "${unlabelled}")
foreach(test IN LISTS unlabelledTests)
  string(APPEND failures "no label: ${test}\n")
endforeach()

execute_process(COMMAND "${CTEST}" --test-dir "${BUILD_DIR}" -N OUTPUT_VARIABLE all)
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*(GetParam|-byte object)[^\n]*" unnamed "${all}")
foreach(test IN LISTS unnamed)
  string(APPEND failures "named by bytes: ${test}\n")
endforeach()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
list(JOIN labels ", " joined)
message(STATUS "labels ${joined}: each finds tests; every test is labelled and named")
