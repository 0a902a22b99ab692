# The browser build: emscripten's compilers and sysroot (Debian's emscripten), and node to run
# what the build runs of its own output.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# emcc's optimising link runs its JavaScript tools with node; they need acorn from Debian's
# shared node modules.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
# Node's own fetch would take the module's path for a URL; without it emscripten reads the
# .wasm from disk.
find_program(TDK_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TDK_NODE} --no-experimental-fetch)
# The engine's step routines and the driver catch exceptions; emscripten's default aborts on
# any throw.
# Its libc++ has the coroutines only as std::experimental (platform/engine/coroutine.h), which
# clang 14 warns of.
# The engine's web transfers and the push provider's check run on threads of their own: wasm
# threads, so every object is built for shared memory, with a few workers ready at start (a
# page cannot wait for one to load).
set(CMAKE_C_FLAGS_INIT "-pthread")
set(CMAKE_CXX_FLAGS_INIT "-pthread -fexceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-pthread -sPTHREAD_POOL_SIZE=2 -fexceptions")
