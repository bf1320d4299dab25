# What `cmake --install` puts where, the check of the manual page, and the Debian package
# (`make deb`: CPack's DEB generator on a build configured with CRIB_DEBIAN=ON).
#
# Installed under a prefix of the user's choosing, the game goes to bin/ and its page, as it
# is, to share/man/man6/. With CRIB_DEBIAN the layout is a Debian game's: the game in games/,
# the page compressed, the README, the copyright, the changelog and an example of the config
# file in share/doc/crib/.

option(CRIB_DEBIAN "Install as the Debian package lays the files out" OFF)
set(CRIB_MAINTAINER "The crib developers <crib@example.org>" CACHE STRING
    "The maintainer named in the Debian package")

set(CRIB_DOC ${CMAKE_CURRENT_SOURCE_DIR}/doc)
set(CRIB_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/crib)

if(CRIB_DEBIAN)
  install(TARGETS crib RUNTIME DESTINATION games)
  # Compressed as Debian has them: the most, and without the time of the build in the file.
  set(CRIB_GZIPPED ${CMAKE_CURRENT_BINARY_DIR}/gzipped)
  foreach(file crib.6 changelog)
    add_custom_command(OUTPUT ${CRIB_GZIPPED}/${file}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CRIB_GZIPPED}
      COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${CRIB_DOC}/${file} ${CRIB_GZIPPED}/${file}.gz
      DEPENDS ${CRIB_DOC}/${file} VERBATIM)
  endforeach()
  add_custom_target(crib-gzipped ALL DEPENDS ${CRIB_GZIPPED}/crib.6.gz ${CRIB_GZIPPED}/changelog.gz)
  install(FILES ${CRIB_GZIPPED}/crib.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${CRIB_GZIPPED}/changelog.gz DESTINATION ${CRIB_DOCDIR})
else()
  install(TARGETS crib RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CRIB_DOC}/crib.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
install(FILES README.md ${CRIB_DOC}/copyright DESTINATION ${CRIB_DOCDIR})
install(FILES ${CRIB_DOC}/config.example DESTINATION ${CRIB_DOCDIR}/examples RENAME config)

# The page as man shows it at 80 columns: no warning and no line too wide.
if(CRIB_TESTS)
  add_test(NAME doc.manual COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-manual
    ${CRIB_DOC}/crib.6)
  if(NOT "$ENV{CI}" STREQUAL "true")
    set_tests_properties(doc.manual PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME crib)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${CRIB_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-handed cribbage against the computer")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Cribbage for two at a character terminal of 80 columns and 24 rows: you
against the computer, to 121 or once round the board to 61, under the game's
own house rules or the standard rules of six-card cribbage. The board pegs
every point; you count your own hand and box, and the computer takes what you
claim wrongly. Every game is saved key by key and goes on where it stood;
finished games are kept for a table of results and a review of the last one.")
# The libraries the game is linked with, as dpkg-shlibdeps finds them; the sound library is
# loaded only when there is sound to play, and the game plays silent without it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libpulse0)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
