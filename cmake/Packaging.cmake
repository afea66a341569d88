# Install rules for the manual page and the README, and the Debian package:
#
#   cmake --install build            zim in bin, zim.1 in share/man/man1
#   cmake --build build --target package    (or: cd build && cpack -G DEB)
#
# The package installs under /usr: /usr/bin/zim, /usr/share/man/man1/zim.1.gz.
include(GNUInstallDirs)

# The manual page, compressed as Debian installs manual pages when gzip is
# there, as written otherwise.
set(ZIM_MANPAGE ${CMAKE_CURRENT_SOURCE_DIR}/doc/zim.1)
find_program(ZIM_GZIP gzip)
if(ZIM_GZIP)
  set(ZIM_MANPAGE_INSTALLED ${CMAKE_CURRENT_BINARY_DIR}/zim.1.gz)
  add_custom_command(
    OUTPUT ${ZIM_MANPAGE_INSTALLED}
    COMMAND ${ZIM_GZIP} -9 -n -c ${ZIM_MANPAGE} > ${ZIM_MANPAGE_INSTALLED}
    DEPENDS ${ZIM_MANPAGE}
    COMMENT "Compressing the manual page"
    VERBATIM)
  add_custom_target(zim_manpage ALL DEPENDS ${ZIM_MANPAGE_INSTALLED})
else()
  set(ZIM_MANPAGE_INSTALLED ${ZIM_MANPAGE})
endif()
install(FILES ${ZIM_MANPAGE_INSTALLED} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- The Debian package -----------------------------------------------------

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zim)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "zim project")
set(CPACK_PACKAGE_CONTACT "zim project <zim@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Russian-language text-mode calculator for oscillator circuits")
# The summary is the package's synopsis, the description its extended text.
set(CPACK_PACKAGE_DESCRIPTION
    "zim computes the frequency and period of the oscillator circuits that radio
amateurs build: RC oscillators on CMOS logic gates (NAND, NOR, inverters),
the NE555 timer oscillator and the symmetric two-transistor multivibrator.
It draws each schematic in box-drawing characters on an 80x25 colour text
screen, asks for R1 and C1 and prints the results. Its screens are in
Russian; it runs in any UTF-8 terminal.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "zim project <zim@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# A statically linked zim needs nothing; a dynamically linked one the C and
# C++ runtimes, which dpkg-shlibdeps names exactly when it is installed.
if(NOT ZIM_LINKED_STATICALLY)
  find_program(ZIM_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(ZIM_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
  endif()
endif()

include(CPack)
