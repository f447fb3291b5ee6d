# Cross build for 64-bit Windows with Debian's mingw-w64:
#   cmake -S . -B build-windows -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake
# Test programs run under Wine, in a prefix of the build tree's own (tests/wine/wine-run).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLE x86_64-w64-mingw32)
# The -posix compilers by their full names: the -win32 thread model has no std::mutex or std::thread,
# and when both are installed the plain names point to -win32.
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)

# Headers and libraries come from the mingw-w64 tree only; build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: the executables need no libstdc++, libgcc or winpthread DLL beside them, only what
# Windows itself ships.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Every test program (add_test with a target, gtest_discover_tests) runs through Wine in the build
# tree's own prefix, created on first use. try_compile projects read this file too; they never run
# anything.
set(RULEDCHART_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
get_filename_component(_ruledchart_wine_run ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/wine-run ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${_ruledchart_wine_run} ${RULEDCHART_WINE_PREFIX})
