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
include(GNUInstallDirs)
install(TARGETS zim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
