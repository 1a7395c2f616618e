# Read by cpack as it packages (CPACK_PROJECT_CONFIG_FILE): the package
# depends on the libraries the program and the desktop's search link, as
# dpkg-shlibdeps finds them.
# The office plugin is left out on purpose: the program loads it only where
# LibreOffice is installed, and the package recommends LibreOffice Calc.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
set(work "${CPACK_TARBO_SHLIBDEPS_DIR}")
file(MAKE_DIRECTORY "${work}/debian")
file(WRITE "${work}/debian/control" "")
list(TRANSFORM CPACK_TARBO_PROGRAMS PREPEND "-e" OUTPUT_VARIABLE executables)
execute_process(COMMAND dpkg-shlibdeps -O ${executables}
                WORKING_DIRECTORY "${work}"
                OUTPUT_VARIABLE found ERROR_VARIABLE problem RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT found MATCHES "^shlibs:Depends=")
    message(FATAL_ERROR "dpkg-shlibdeps could not read ${CPACK_TARBO_PROGRAMS}: ${problem}")
endif()
string(REGEX REPLACE "^shlibs:Depends=" "" libraries "${found}")
string(STRIP "${libraries}" libraries)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${libraries}")
