# The Debian package, made by CPack from the install rules (scripts/package.sh):
# the application folder in /opt/tarbo and the desktop's files in /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarbo)
set(CPACK_PACKAGE_VENDOR "Estudio Técnico Arbor")
set(CPACK_PACKAGE_CONTACT "Estudio Técnico Arbor <tarbo@tarbo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TARBO - Manual de Diseño y Cálculo Estructural (Edición Básica)")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Handbook of mechanical and structural design for engineers, architects and
students: browse its index of themes, chapters and topics, read each topic's
description and open the topic's workbook in LibreOffice Calc.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tarbo.example/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# The libraries the program links come from dpkg-shlibdeps, run on the
# program and the desktop's search (TarboPackageDepends.cmake); the rest is
# what it reads at run time. The office is recommended: without it the
# program runs and says how to install LibreOffice Calc. Its Spanish language
# pack makes the office speak the handbook's language on a Spanish desktop,
# and its desktop look (GTK 3, or KDE's) makes it look like the desktop and
# start lighter on the X server.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
set(CPACK_TARBO_PROGRAMS ${TARBO_INSTALL_DIR}/tarbo ${TARBO_INSTALL_DIR}/tarbo-search-provider)
set(CPACK_TARBO_SHLIBDEPS_DIR ${CMAKE_BINARY_DIR}/package-depends)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/TarboPackageDepends.cmake)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-calc, libreoffice-gtk3 | libreoffice-kf5, libreoffice-l10n-es")

# The install rules put the desktop's files at absolute places: they are
# staged under DESTDIR, never installed on the building machine.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/tarbo)
set(CPACK_INSTALL_PREFIX /opt/tarbo)
set(CPACK_STRIP_FILES ON)
# Packaging takes what the build made (scripts/package.sh builds first); it
# builds nothing itself, so that a test may package the build it runs in.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
