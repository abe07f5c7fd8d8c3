# The target tovi_libopenmpt: libopenmpt for the sound library on every
# platform. Linux links Debian's binary package; Windows and the web, which
# have none, link a static build of Debian's source package of the same
# version, made once per target and kept in the cache folder by version,
# target and build recipe, so that every later build (a fresh build folder
# included) takes it as it is.

function(tovi_libopenmpt_target)
  if(NOT WIN32 AND NOT EMSCRIPTEN)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET GLOBAL libopenmpt)
    add_library(tovi_libopenmpt INTERFACE)
    target_link_libraries(tovi_libopenmpt INTERFACE PkgConfig::OPENMPT)
    return()
  endif()

  if(EMSCRIPTEN)
    set(tovi_libopenmpt_platform web)
  elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(tovi_libopenmpt_platform windows-x86)
  else()
    set(tovi_libopenmpt_platform windows-x64)
  endif()

  execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/tools/fetch-libopenmpt.sh --print-dir
    OUTPUT_VARIABLE tovi_libopenmpt_source
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT EXISTS ${tovi_libopenmpt_source}/libopenmpt/libopenmpt.h)
    message(FATAL_ERROR "libopenmpt's source is needed for the ${tovi_libopenmpt_platform} build: "
                        "tools/fetch-libopenmpt.sh failed (see above)")
  endif()
  get_filename_component(tovi_libopenmpt_top ${tovi_libopenmpt_source} DIRECTORY)
  get_filename_component(tovi_libopenmpt_version ${tovi_libopenmpt_top} NAME)

  # What makes one build differ from another: a change to any of these builds
  # anew into a folder of its own.
  set(tovi_libopenmpt_recipe ${PROJECT_SOURCE_DIR}/cmake/libopenmpt/CMakeLists.txt)
  file(SHA256 ${tovi_libopenmpt_recipe} recipe_hash)
  # The toolchain file's flags are part of the recipe too; it counts by what
  # it says, not where it lies, so that every clone of the tree shares one
  # build.
  set(toolchain_hash "")
  if(CMAKE_TOOLCHAIN_FILE)
    file(SHA256 ${CMAKE_TOOLCHAIN_FILE} toolchain_hash)
  endif()
  string(SHA256 tovi_libopenmpt_key
    "${recipe_hash};${toolchain_hash};${CMAKE_CXX_COMPILER};${CMAKE_CXX_COMPILER_VERSION};${CMAKE_SYSTEM_PROCESSOR}")
  string(SUBSTRING ${tovi_libopenmpt_key} 0 12 tovi_libopenmpt_key)
  set(prefix ${tovi_libopenmpt_top}/${tovi_libopenmpt_platform}-${tovi_libopenmpt_key})
  set(tovi_libopenmpt_archive ${prefix}/lib/libopenmpt.a)

  if(NOT EXISTS ${tovi_libopenmpt_archive})
    # Two configures of the same target wait for one build.
    file(LOCK ${tovi_libopenmpt_top}/${tovi_libopenmpt_platform}.lock GUARD FUNCTION TIMEOUT 3600)
  endif()
  if(NOT EXISTS ${tovi_libopenmpt_archive})
    include(ProcessorCount)
    ProcessorCount(jobs)
    if(jobs EQUAL 0)
      set(jobs 2)
    endif()
    set(work ${prefix}.build)
    file(REMOVE_RECURSE ${work} ${prefix})
    set(launcher)
    if(CMAKE_CXX_COMPILER_LAUNCHER)
      set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
    endif()
    message(STATUS "Building ${tovi_libopenmpt_version} for ${tovi_libopenmpt_platform} into ${prefix} (once; a minute or more)")
    string(TIMESTAMP started "%s")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR}/cmake/libopenmpt -B ${work} -G ${CMAKE_GENERATOR}
              -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_INSTALL_PREFIX=${prefix}
              -DLIBOPENMPT_SOURCE_DIR=${tovi_libopenmpt_source} ${launcher}
      OUTPUT_FILE ${work}.log ERROR_FILE ${work}.log
      RESULT_VARIABLE result)
    if(result EQUAL 0)
      execute_process(COMMAND ${CMAKE_COMMAND} --build ${work} -j ${jobs}
                      OUTPUT_FILE ${work}.log ERROR_FILE ${work}.log RESULT_VARIABLE result)
    endif()
    if(result EQUAL 0)
      execute_process(COMMAND ${CMAKE_COMMAND} --install ${work} OUTPUT_QUIET RESULT_VARIABLE result)
    endif()
    if(NOT result EQUAL 0 OR NOT EXISTS ${tovi_libopenmpt_archive})
      file(REMOVE_RECURSE ${prefix})
      message(FATAL_ERROR "Building libopenmpt for ${tovi_libopenmpt_platform} failed; the log is ${work}.log")
    endif()
    string(TIMESTAMP finished "%s")
    math(EXPR seconds "${finished} - ${started}")
    message(STATUS "Built ${tovi_libopenmpt_version} for ${tovi_libopenmpt_platform} in ${seconds} s")
    file(REMOVE_RECURSE ${work})
    file(REMOVE ${work}.log)
  endif()

  add_library(tovi_libopenmpt STATIC IMPORTED GLOBAL)
  set_target_properties(tovi_libopenmpt PROPERTIES
    IMPORTED_LOCATION ${tovi_libopenmpt_archive}
    INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include)
  if(WIN32)
    # Its random numbers and UUIDs come from these system libraries.
    set_target_properties(tovi_libopenmpt PROPERTIES INTERFACE_LINK_LIBRARIES "ole32;rpcrt4")
  endif()
endfunction()

if(NOT TARGET tovi_libopenmpt)
  tovi_libopenmpt_target()
endif()
