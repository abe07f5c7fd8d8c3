# Runs PROGRAM in the empty folder FOLDER and checks that it prints exactly
# the line LINE on standard output and ends with status STATUS. With
# CUT_MODULE, the folder holds the first half of that file as the module.
#   cmake -DPROGRAM=... -DFOLDER=... -DLINE=... -DSTATUS=... [-DCUT_MODULE=...] -P ExpectStartupLine.cmake
foreach(name IN ITEMS PROGRAM FOLDER LINE STATUS)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${name} not given")
  endif()
endforeach()

# Start from nothing, so a module left there by hand cannot be found.
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
if(CUT_MODULE)
  file(SIZE "${CUT_MODULE}" size)
  math(EXPR half "${size} / 2")
  execute_process(COMMAND head -c ${half} "${CUT_MODULE}" OUTPUT_FILE "${FOLDER}/rezov_ud_ari.mod")
endif()

execute_process(
  COMMAND "${PROGRAM}"
  WORKING_DIRECTORY "${FOLDER}"
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 30)

set(expected "${LINE}\n")
if(NOT output STREQUAL expected OR NOT status STREQUAL STATUS)
  message(FATAL_ERROR "${PROGRAM}\n"
                      "expected status ${STATUS} and output [${expected}]\n"
                      "got status ${status} and output [${output}]\n"
                      "standard error: [${errors}]")
endif()
