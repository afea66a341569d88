# How the program zim is linked and installed, whichever front end built the
# target (platform/posix, platform/windows).
#
# Linked statically, zim starts without the dynamic loader's work: a whole
# session costs about as much as starting /bin/true (bench/). Sanitizer and
# fuzzing runtimes need dynamic linking, so those builds link dynamically.
option(ZIM_STATIC "Link zim statically, for the cheapest start" ON)
set(ZIM_LINKED_STATICALLY OFF)
if(ZIM_STATIC AND NOT ZIM_SANITIZE AND NOT ZIM_FUZZ)
  target_link_options(zim PRIVATE -static)
  set(ZIM_LINKED_STATICALLY ON)
endif()
# Each function and object of the program in a section of its own, and the
# link keeping only the sections that something uses (zim.exe has its own
# size options, cmake/Size.cmake): the static zim is about 145 KB smaller
# (of which 30 KB the program's own code, the rest the C and C++ libraries'),
# a session touches two pages of code fewer, and it starts and runs about
# 4% quicker (zim_session_bench, against the same build without them). The
# linker options that matter for a dynamic link (-Wl,-O1, --as-needed,
# --hash-style=gnu, -z now against lazy binding) change nothing measurable
# in either build: the static one has no dynamic symbols to look up, and the
# dynamic one's time goes to loading the C++ library itself.
if(NOT MINGW AND NOT ZIM_SANITIZE AND NOT ZIM_FUZZ)
  foreach(target zim zim_posix zim_ansi zim_command zim_program zim_screen zim_number)
    target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
  endforeach()
  target_link_options(zim PRIVATE -Wl,--gc-sections)
endif()
include(GNUInstallDirs)
install(TARGETS zim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
