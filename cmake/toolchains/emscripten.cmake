# The web build with Debian's emscripten. Its own platform file does the work;
# this file only fixes what Debian's node needs around it.

# Programs built for the web run under node: for the tests and for the
# generator of the music module. Node's own fetch would be taken by the
# loader for the .wasm file and fails on a local path, so it is switched off.
set(CMAKE_CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch" CACHE STRING "Runs the web build's programs")

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# C++ exceptions caught as in the native build: libopenmpt reports a damaged
# module by throwing, and the sound library answers with a null handle.
# emcc's default drops every catch, and a bad file would end the page.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# emcc's JavaScript optimiser, run at link time, needs acorn, which Debian
# keeps among node's system modules.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
