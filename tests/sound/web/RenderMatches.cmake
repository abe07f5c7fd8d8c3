# Renders MODULE with the web build's RENDERER under node and checks the
# samples against the native build's render with MATCHER (sound_match).
# With CUT, the first half of MODULE must be refused instead.
#   cmake -DNODE=... -DRENDERER=....js -DMATCHER=... -DMODULE=... -DSECONDS=... -DOUTPUT=... [-DCUT=ON] -P RenderMatches.cmake
if(CUT)
  file(SIZE "${MODULE}" size)
  math(EXPR half "${size} / 2")
  execute_process(COMMAND head -c ${half} "${MODULE}" OUTPUT_FILE "${OUTPUT}.cut")
  execute_process(
    COMMAND ${NODE} --no-experimental-fetch "${RENDERER}" "${OUTPUT}.cut" 32000 ${SECONDS} "${OUTPUT}"
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  file(REMOVE "${OUTPUT}.cut" "${OUTPUT}")
  # The library's own refusal: node also ends with status 1 when it cannot
  # run the renderer at all.
  if(NOT status EQUAL 1 OR NOT errors MATCHES "the library refuses")
    message(FATAL_ERROR "half of ${MODULE}: status ${status}, not refused (1): ${errors}")
  endif()
  return()
endif()
if(NOT EXISTS "${MATCHER}")
  message(FATAL_ERROR "${MATCHER} is missing: build the linux preset first (its sound_match renders the reference)")
endif()
execute_process(
  COMMAND ${NODE} --no-experimental-fetch "${RENDERER}" "${MODULE}" 32000 ${SECONDS} "${OUTPUT}"
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the web build's render of ${MODULE} failed (${status}): ${errors}")
endif()
execute_process(
  COMMAND "${MATCHER}" "${MODULE}" 32000 "${OUTPUT}" ${SECONDS}
  RESULT_VARIABLE status OUTPUT_VARIABLE match)
file(REMOVE "${OUTPUT}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${MODULE}: ${match}")
endif()
message(STATUS "${MODULE}: ${match}")
