# Installing lays out one application folder, the same as the sample
# installation in the build tree, and the program's place on the desktop.
#
#   cmake --install build        the application folder /opt/tarbo (the
#                                prefix), the launcher /usr/bin/tarbo, the
#                                menu entry, the icons, the metainfo and the
#                                session bus's service file
#   cmake --install build --prefix <folder> --component application
#                                a private application folder, nothing else
#
# The program finds everything through the folder of its executable, so the
# application folder holds whatever it reads: data/ as it is (pictures,
# workbooks, help file) and the program beside it. Corporate editions and the
# calculator are the owner's to add there.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX /opt/tarbo CACHE PATH "The application folder" FORCE)
endif()
set(TARBO_DESKTOP_PREFIX /usr CACHE PATH "Where the launcher, the menu entry, the icons and the metainfo go")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS tarbo RUNTIME DESTINATION . COMPONENT application)
install(TARGETS tarbo_office_plugin LIBRARY DESTINATION plugins COMPONENT application)
install(DIRECTORY data/ DESTINATION . COMPONENT application PATTERN tarbo.ini EXCLUDE)
# The settings hold the workbooks' password: read-only even for their owner.
install(FILES data/tarbo.ini DESTINATION . COMPONENT application PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)

# The launcher on the PATH is a relative link to the executable, so that it
# also works in an unpacked package; the program sees its application folder
# through the link.
set(launcher_code [[
    set(bin "@TARBO_DESKTOP_PREFIX@/bin")
    file(RELATIVE_PATH executable "${bin}" "${CMAKE_INSTALL_PREFIX}/tarbo")
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${bin}")
    message(STATUS "Installing: $ENV{DESTDIR}${bin}/tarbo -> ${executable}")
    file(CREATE_LINK "${executable}" "$ENV{DESTDIR}${bin}/tarbo" SYMBOLIC)
]])
string(CONFIGURE "${launcher_code}" launcher_code @ONLY)
install(CODE "${launcher_code}" COMPONENT desktop)

set(share ${TARBO_DESKTOP_PREFIX}/share)
install(FILES desktop/${TARBO_APP_ID}.desktop DESTINATION ${share}/applications COMPONENT desktop)
install(FILES desktop/${TARBO_APP_ID}.metainfo.xml DESTINATION ${share}/metainfo COMPONENT desktop)
install(DIRECTORY desktop/icons/ DESTINATION ${share}/icons COMPONENT desktop)

# The session bus starts the program for a call to the menu entry's name
# (its D-Bus activation). The service file names the program where this
# installation puts it, known at install time only (--prefix, DESTDIR).
set(service_code [[
    set(service "@CMAKE_BINARY_DIR@/dbus-service/@TARBO_APP_ID@.service")
    file(WRITE "${service}" "[D-BUS Service]\nName=@TARBO_APP_ID@\nExec=${CMAKE_INSTALL_PREFIX}/tarbo --servicio-dbus\n")
    file(INSTALL DESTINATION "@TARBO_DESKTOP_PREFIX@/share/dbus-1/services" TYPE FILE FILES "${service}")
]])
string(CONFIGURE "${service_code}" service_code @ONLY)
install(CODE "${service_code}" COMPONENT desktop)
