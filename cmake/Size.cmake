# zim.exe built for size (MinSizeRel with mingw-w64, as `make windows` and
# the wine tests build it): a download, held within 400,000 bytes stripped
# (tests/wine, windows_size). Each option below keeps the program's
# behaviour and was chosen by measuring the stripped zim.exe:
# - whole-program optimisation at link time (-flto): about 50 KB less, and
#   for zim.exe done as one partition (-flto-partition=one), so that code in
#   every part of the program is weighed against all its callers at once:
#   about 4 KB (ZIM_PROGRAM_LINK_OPTIONS, platform/windows; the unit tests'
#   program, which is not shipped, is linked without it, as this GCC fails
#   on it as one partition);
# - -Oz, which favours size even where -Os would still trade a few bytes
#   for speed, with GCC's full interprocedural passes (constant
#   propagation, scalar replacement, early inlining), which under -Oz make
#   the program smaller instead of larger: together about 15 KB;
# - -fno-declone-ctor-dtor: GCC's shared "unified" constructors and
#   destructors are not merged by the PE linker but kept once in every
#   object that uses them (about 29 KB), and with -flto they make this GCC
#   fail with an internal compiler error;
# - a switch as a chain of comparisons rather than a table of addresses
#   (-fno-jump-tables): about 0.5 KB;
# - no compiler identification string in every object (about 5 KB);
# - the linker drops the sections of the static libraries that nothing
#   calls (--gc-sections): about 3.5 KB;
# - function-local statics without the guards that make their first use
#   safe from two threads at once: the guards, like the runtime's store of
#   the exceptions being handled (platform/windows/exception_globals.cc),
#   link a threads library (together about 25 KB). zim reaches its
#   function-local statics on its main thread only; the pipe reader's
#   thread touches none, and the console control handler's thread gives the
#   console back under the lock that drawing holds (platform/windows).
# The command layer, the number layer and the terminal encoding are built
# without exceptions (CMakeLists.txt): nothing in them throws or catches,
# and the screens' stops never pass through them, so the only exception
# that could (memory exhausted) ends the program as before: nothing catches
# around the command layer, and the session's last resort still catches it
# around the others. Their cleanup code, about 45 KB, is left out.
if(NOT MINGW OR EMSCRIPTEN)
  return()
endif()
# -Oz came with GCC 12; an older cross compiler keeps -Os (a larger zim.exe).
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-Oz ZIM_HAS_OZ)
if(ZIM_HAS_OZ)
  set(ZIM_SIZE_LEVEL -Oz)
else()
  set(ZIM_SIZE_LEVEL -Os)
endif()
set(ZIM_SIZE_OPTIONS ${ZIM_SIZE_LEVEL} -fno-declone-ctor-dtor -fno-jump-tables -fno-ident -fno-threadsafe-statics)
add_compile_options("$<$<CONFIG:MinSizeRel>:${ZIM_SIZE_OPTIONS}>")
include(CheckIPOSupported)
check_ipo_supported(RESULT ZIM_LTO_SUPPORTED OUTPUT ZIM_LTO_OUTPUT LANGUAGES CXX)
if(ZIM_LTO_SUPPORTED)
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_MINSIZEREL ON)
  # The link optimises for size as the compiles do.
  add_link_options("$<$<CONFIG:MinSizeRel>:${ZIM_SIZE_LEVEL};-fno-jump-tables>")
  set(ZIM_PROGRAM_LINK_OPTIONS "$<$<CONFIG:MinSizeRel>:-flto-partition=one>")
else()
  message(WARNING "zim: no link-time optimisation with this compiler: zim.exe is larger (${ZIM_LTO_OUTPUT})")
endif()
add_link_options("$<$<CONFIG:MinSizeRel>:-Wl,--gc-sections>")
