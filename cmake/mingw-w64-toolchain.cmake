# Cross build for 64-bit Windows with Debian's mingw-w64 compilers, the
# POSIX-threads variant (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-toolchain.cmake
# The C++ runtime, libgcc and winpthread are linked in statically, so the
# program needs no DLL beyond Windows' own. The test executables built this
# way are run under wine from the host's build (tests/wine). Libraries built
# for the target (GoogleTest, say) are found through CMAKE_PREFIX_PATH or
# <Package>_DIR.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZIM_CROSS_TRIPLE x86_64-w64-mingw32)
set(ZIM_CROSS_SYSROOT /usr/${ZIM_CROSS_TRIPLE})

set(CMAKE_C_COMPILER ${ZIM_CROSS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZIM_CROSS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZIM_CROSS_TRIPLE}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH ${ZIM_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every executable (the tests too) without the runtime DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
