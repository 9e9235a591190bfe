# Cross build for 64-bit Windows with Debian's mingw-w64:
#   cmake -S . -B build-win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-win64.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(STRATUM_MINGW_TRIPLET x86_64-w64-mingw32)
set(STRATUM_WIN_TARGET win64)
set(STRATUM_MINGW_MODULE_LINK_FLAGS "")
set(STRATUM_WINE_RUNNER wine-run.sh)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
