# Installing the suite (cmake --install BUILD --prefix DIR) and its Debian
# package (cpack -G DEB in the build folder): the six programs, their manual
# pages and the README.
set(splane_programs timeresp gainphase complex rootfind factmul colpick)
install(TARGETS ${splane_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
# The libraries the programs link (the C library, libm, ...) become the
# package's dependencies, read off the programs by dpkg-shlibdeps. The ALSA
# library is loaded only when a tone is played, and libpng and zlib only when
# a picture needs them, so dpkg-shlibdeps does not see them; they are named
# here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libasound2, libpng16-16, zlib1g")
include(CPack)
