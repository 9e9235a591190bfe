# Cross build for 32-bit Windows with Debian's mingw-w64:
#   cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-win32.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(STRATUM_MINGW_TRIPLET i686-w64-mingw32)
set(STRATUM_WIN_TARGET win32)
# 32-bit __stdcall functions are decorated (_GetPluginFactory@0); hosts look
# module entry points up by their plain names, so modules export them
# undecorated.
set(STRATUM_MINGW_MODULE_LINK_FLAGS "-Wl,--kill-at")
# 32-bit programs run under Wine's 32-bit loader (emulated where the machine
# cannot run 32-bit code itself).
set(STRATUM_WINE_RUNNER wine32-run.sh)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
