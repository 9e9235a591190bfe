# What the Windows cross builds share; cmake/toolchain-win64.cmake and
# cmake/toolchain-win32.cmake set STRATUM_MINGW_TRIPLET, the target's
# processor, its prefix of built libraries and its Wine runner, then include
# this file. Debian's mingw-w64 posix-thread compilers are used: their C++
# library has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${STRATUM_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${STRATUM_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${STRATUM_MINGW_TRIPLET}-windres)

# Libraries built by tools/build-windows-deps.sh (libpng) sit in a prefix in
# the checkout; the rest (zlib, the C++ run-time) in the mingw sysroot.
get_filename_component(STRATUM_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(STRATUM_WIN_DEPS_PREFIX ${STRATUM_SOURCE_ROOT}/build-deps/${STRATUM_WIN_TARGET} CACHE PATH
    "Prefix of the libraries built for this target")
set(CMAKE_FIND_ROOT_PATH /usr/${STRATUM_MINGW_TRIPLET} ${STRATUM_WIN_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config sees only the libraries built for this target, never the build
# machine's own.
set(ENV{PKG_CONFIG_LIBDIR} ${STRATUM_WIN_DEPS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Modules and programs carry their run-time with them: each one imports only
# Windows system DLLs. zlib too: the sysroot has both libz.a and the import
# library libz.dll.a, which find_package would otherwise pick.
set(ZLIB_USE_STATIC_LIBS ON)
set(stratum_static_runtime "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${stratum_static_runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${stratum_static_runtime} ${STRATUM_MINGW_MODULE_LINK_FLAGS}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${stratum_static_runtime} ${STRATUM_MINGW_MODULE_LINK_FLAGS}")

# Test programs run under Wine (the runner keeps a private prefix).
set(CMAKE_CROSSCOMPILING_EMULATOR ${STRATUM_SOURCE_ROOT}/tools/${STRATUM_WINE_RUNNER})
