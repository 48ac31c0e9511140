# Installing the suite (cmake --install BUILD --prefix DIR) and its Debian
# package (cpack -G DEB in the build folder): the six programs, their manual
# pages, the README with the pictures it shows, the licence and the
# changelog.
set(splane_programs timeresp gainphase complex rootfind factmul colpick)
install(TARGETS ${splane_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README links its pictures as docs/images/NAME.png; they sit there
# beside the installed copy too, so its links hold.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/images DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The changelog, in the Debian format, compressed as the README's neighbours
# are read. Its latest entry must be this version: a package whose
# changelog names another release misleads whoever installs it.
set(splane_changelog ${CMAKE_SOURCE_DIR}/cmake/debian/changelog)
file(STRINGS ${splane_changelog} splane_changelog_top LIMIT_COUNT 1)
if(NOT splane_changelog_top MATCHES "^splane \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog starts with '${splane_changelog_top}', "
                      "not with an entry for splane ${PROJECT_VERSION}")
endif()
find_program(GZIP_COMMAND gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${GZIP_COMMAND} -9 -n -c ${splane_changelog} > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${splane_changelog}
  COMMENT "Compressed changelog"
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(SPLANE_PACKAGE_CONTACT "splane maintainers <maintainers@splane.invalid>"
    CACHE STRING "Maintainer named in the Debian package")
set(CPACK_PACKAGE_NAME splane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive programs for control engineering with transfer functions in s")
set(CPACK_PACKAGE_DESCRIPTION
    "Six small keyboard dialogues: timeresp (partial fractions and time response),\n"
    "gainphase (gain and phase against frequency), complex (the locus of G(jw)),\n"
    "rootfind (roots of a polynomial), factmul (factored form to polynomial form)\n"
    "and colpick (two columns out of a data file).")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT ${SPLANE_PACKAGE_CONTACT})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The package's programs carry no debugging symbols (the build tree's keep
# theirs).
set(CPACK_STRIP_FILES ON)
# The libraries the programs link (the C library, libm, ...) become the
# package's dependencies, read off the programs by dpkg-shlibdeps. The ALSA
# library is loaded only when a tone is played, and libpng and zlib only when
# a picture needs them, so dpkg-shlibdeps does not see them; they are named
# here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libasound2, libpng16-16, zlib1g")
include(CPack)
