# Installing lays out one application folder, the same as the sample
# installation in the build tree, and the program's place on the desktop.
#
#   cmake --install build        the application folder /opt/tarbo (the
#                                prefix), the launcher /usr/bin/tarbo, the
#                                menu entry, the icons and the metainfo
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

install(TARGETS tarbo tarbo-search-provider RUNTIME DESTINATION . COMPONENT application)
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

# The desktop's search: GNOME Shell and KRunner find it by these files, and
# the session bus starts it from its service file, which names the program
# in the application folder being installed.
install(FILES desktop/${TARBO_APP_ID}.search-provider.ini DESTINATION ${share}/gnome-shell/search-providers
        COMPONENT desktop)
install(FILES desktop/krunner/${TARBO_APP_ID}.desktop DESTINATION ${share}/krunner/dbusplugins COMPONENT desktop)
set(search_service_code [[
    set(TARBO_APPLICATION_FOLDER "${CMAKE_INSTALL_PREFIX}")
    configure_file("@CMAKE_SOURCE_DIR@/desktop/dbus/@TARBO_APP_ID@.SearchProvider.service.in"
                   "@CMAKE_BINARY_DIR@/installed/@TARBO_APP_ID@.SearchProvider.service" @ONLY)
    file(INSTALL "@CMAKE_BINARY_DIR@/installed/@TARBO_APP_ID@.SearchProvider.service"
         DESTINATION "@share@/dbus-1/services")
]])
string(CONFIGURE "${search_service_code}" search_service_code @ONLY)
install(CODE "${search_service_code}" COMPONENT desktop)
