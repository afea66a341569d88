# Cross build for 64-bit ARM Linux with the GNU cross compilers that Debian
# ships (g++-aarch64-linux-gnu). Test executables run under qemu-user, so
# test discovery and CTest work as on the host:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-toolchain.cmake
# Libraries built for the target (GoogleTest, say) are found through
# CMAKE_PREFIX_PATH or <Package>_DIR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(ZIM_CROSS_TRIPLE aarch64-linux-gnu)
set(ZIM_CROSS_SYSROOT /usr/${ZIM_CROSS_TRIPLE})

set(CMAKE_C_COMPILER ${ZIM_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ZIM_CROSS_TRIPLE}-g++)

# Headers, libraries and packages come from the target's tree (and from any
# prefix given on the command line), programs from the host.
list(APPEND CMAKE_FIND_ROOT_PATH ${ZIM_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ZIM_QEMU_AARCH64 qemu-aarch64)
if(ZIM_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZIM_QEMU_AARCH64} -L ${ZIM_CROSS_SYSROOT})
endif()
