# zim.exe built for size (MinSizeRel with mingw-w64, as `make windows` and
# the wine tests build it): a download, held within 400,000 bytes stripped
# (tests/wine, windows_size). Each option below keeps the program's
# behaviour and was chosen by measuring the stripped zim.exe:
# - whole-program optimisation at link time (-flto): about 50 KB less;
# - -fno-declone-ctor-dtor: GCC's shared "unified" constructors and
#   destructors are not merged by the PE linker but kept once in every
#   object that uses them (about 29 KB), and with -flto they make this GCC
#   fail with an internal compiler error;
# - no interprocedural constant propagation or scalar replacement clones,
#   no early inlining, no inlining of small functions: each a copy of code
#   that -Os does not pay back here (about 24 KB);
# - no compiler identification string in every object (about 5 KB);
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
set(ZIM_SIZE_OPTIONS -fno-declone-ctor-dtor -fno-ipa-cp -fno-ipa-sra -fno-early-inlining
                     -fno-inline-small-functions -fno-ident -fno-threadsafe-statics)
add_compile_options("$<$<CONFIG:MinSizeRel>:${ZIM_SIZE_OPTIONS}>")
include(CheckIPOSupported)
check_ipo_supported(RESULT ZIM_LTO_SUPPORTED OUTPUT ZIM_LTO_OUTPUT LANGUAGES CXX)
if(ZIM_LTO_SUPPORTED)
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_MINSIZEREL ON)
  # The link optimises for size as the compiles do.
  add_link_options("$<$<CONFIG:MinSizeRel>:-Os>")
else()
  message(WARNING "zim: no link-time optimisation with this compiler: zim.exe is larger (${ZIM_LTO_OUTPUT})")
endif()
