# Run by cpack once the package's files are staged: adds the Debian packages of the libraries the
# two programs link (as dpkg-shlibdeps names them, with their lowest versions) to the package's
# dependencies.
set(work "${CPACK_TOPLEVEL_DIRECTORY}/library-depends")
file(REMOVE_RECURSE "${work}")
# dpkg-shlibdeps reads the package's name from a Debian source folder's control file.
file(WRITE "${work}/debian/control"
     "Source: ${CPACK_PACKAGE_NAME}\n\nPackage: ${CPACK_PACKAGE_NAME}\nArchitecture: any\n")
set(programs "")
foreach(program IN LISTS CPACK_SPARKHOLLOW_PROGRAMS)
  list(APPEND programs "-e${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${program}")
endforeach()
execute_process(COMMAND "${CPACK_SPARKHOLLOW_DPKG_SHLIBDEPS}" -O ${programs}
                WORKING_DIRECTORY "${work}" OUTPUT_VARIABLE found ERROR_VARIABLE problems
                RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR NOT found MATCHES "shlibs:Depends=([^\n]*)")
  message(FATAL_ERROR "dpkg-shlibdeps could not name the programs' libraries: ${problems}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${CMAKE_MATCH_1}")
message(STATUS "Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
