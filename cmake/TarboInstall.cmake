# Installing lays the program out as the filesystem standard wants it, with
# one application folder through which the program finds everything, as in
# the sample installation of the build tree.
#
#   cmake --install build   (the Debian package too, with the prefix /usr)
#       <prefix>/lib/tarbo/            the application folder: the program, its
#                                      plugin, and links to what follows
#       <prefix>/share/tarbo/          pictures, workbooks, help file
#       <sysconfdir>/tarbo/tarbo.ini   the settings (/etc/tarbo for /usr)
#       <prefix>/bin/tarbo             the launcher, a link to the program
#       <prefix>/share/...             menu entry, icons, metainfo, manual page,
#                                      the session bus's service files
#   cmake --install build --prefix <folder> --component application
#       a private application folder: all of it in <folder> itself, nothing
#       else (left out of the full installation)
#
# Corporate editions and the calculator are the owner's to add to the
# application folder.
include(GNUInstallDirs)

# The installed application folder, under the prefix: at install time it is
# ${CMAKE_INSTALL_PREFIX}/${TARBO_APPLICATION_FOLDER}. What the program runs
# from there goes in with tarbo_install_program().
set(TARBO_APPLICATION_FOLDER lib/tarbo)
set(TARBO_DATA_FOLDER ${CMAKE_INSTALL_DATADIR}/tarbo)
set(TARBO_SETTINGS_FOLDER ${CMAKE_INSTALL_SYSCONFDIR}/tarbo)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# A target of the build into the application folder, <subfolder> within it,
# in both installations.
function(tarbo_install_program target subfolder)
    install(TARGETS ${target} DESTINATION ${TARBO_APPLICATION_FOLDER}/${subfolder} COMPONENT system)
    install(TARGETS ${target} DESTINATION ${subfolder} COMPONENT application EXCLUDE_FROM_ALL)
endfunction()

tarbo_install_program(tarbo .)
tarbo_install_program(tarbo-search-provider .)
tarbo_install_program(tarbo_office_plugin plugins)

# The private folder takes data/ as it is.
install(DIRECTORY data/ DESTINATION . COMPONENT application EXCLUDE_FROM_ALL)

# The system's: the settings in their own folder, where the package keeps
# the administrator's changes to them (a conffile), the rest among the data.
install(DIRECTORY data/ DESTINATION ${TARBO_DATA_FOLDER} COMPONENT system PATTERN tarbo.ini EXCLUDE)
install(FILES data/tarbo.ini DESTINATION ${TARBO_SETTINGS_FOLDER} COMPONENT system)

# The links, made at install time, when the prefix is known: relative within
# one top-level folder, absolute from one to another, as Debian's policy has
# them. The program reads its settings and data through them.
file(GLOB data_entries CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/data ${CMAKE_CURRENT_SOURCE_DIR}/data/*)
list(REMOVE_ITEM data_entries tarbo.ini)
set(links_code [[
    function(tarbo_folder folder result)
        if(IS_ABSOLUTE "${folder}")
            set(${result} "${folder}" PARENT_SCOPE)
        else()
            set(${result} "${CMAKE_INSTALL_PREFIX}/${folder}" PARENT_SCOPE)
        endif()
    endfunction()
    function(tarbo_link target link)
        string(REGEX MATCH "^/[^/]*" target_top "${target}")
        string(REGEX MATCH "^/[^/]*" link_top "${link}")
        if(target_top STREQUAL link_top)
            get_filename_component(folder "${link}" DIRECTORY)
            file(RELATIVE_PATH target "${folder}" "${target}")
        endif()
        get_filename_component(folder "$ENV{DESTDIR}${link}" DIRECTORY)
        file(MAKE_DIRECTORY "${folder}")
        message(STATUS "Installing: $ENV{DESTDIR}${link} -> ${target}")
        file(CREATE_LINK "${target}" "$ENV{DESTDIR}${link}" SYMBOLIC)
    endfunction()
    tarbo_folder("@TARBO_APPLICATION_FOLDER@" application)
    tarbo_folder("@TARBO_DATA_FOLDER@" data)
    tarbo_folder("@TARBO_SETTINGS_FOLDER@" settings)
    tarbo_folder("@CMAKE_INSTALL_BINDIR@" bin)
    foreach(entry @data_entries@)
        tarbo_link("${data}/${entry}" "${application}/${entry}")
    endforeach()
    tarbo_link("${settings}/tarbo.ini" "${application}/tarbo.ini")
    tarbo_link("${application}/tarbo" "${bin}/tarbo")
]])
string(CONFIGURE "${links_code}" links_code @ONLY)
install(CODE "${links_code}" COMPONENT system)

set(share ${CMAKE_INSTALL_DATADIR})
install(FILES desktop/${TARBO_APP_ID}.desktop DESTINATION ${share}/applications COMPONENT desktop)
install(FILES desktop/${TARBO_APP_ID}.metainfo.xml DESTINATION ${share}/metainfo COMPONENT desktop)
install(DIRECTORY desktop/icons/ DESTINATION ${share}/icons COMPONENT desktop)

# The session bus starts the program for a call to the menu entry's name
# (its D-Bus activation), from its service file, which names the program in
# the application folder being installed.
set(service_code [[
    set(TARBO_APPLICATION_FOLDER "${CMAKE_INSTALL_PREFIX}/@TARBO_APPLICATION_FOLDER@")
    configure_file("@CMAKE_SOURCE_DIR@/desktop/dbus/@TARBO_APP_ID@.service.in"
                   "@CMAKE_BINARY_DIR@/installed/@TARBO_APP_ID@.service" @ONLY)
    file(INSTALL "@CMAKE_BINARY_DIR@/installed/@TARBO_APP_ID@.service"
         DESTINATION "${CMAKE_INSTALL_PREFIX}/@share@/dbus-1/services")
]])
string(CONFIGURE "${service_code}" service_code @ONLY)
install(CODE "${service_code}" COMPONENT desktop)

# The desktop's search: GNOME Shell and KRunner find it by these files, and
# the session bus starts it from its service file, which names the program
# in the application folder being installed.
install(FILES desktop/${TARBO_APP_ID}.search-provider.ini DESTINATION ${share}/gnome-shell/search-providers
        COMPONENT desktop)
install(FILES desktop/krunner/${TARBO_APP_ID}.desktop DESTINATION ${share}/krunner/dbusplugins COMPONENT desktop)
set(search_service_code [[
    set(TARBO_APPLICATION_FOLDER "${CMAKE_INSTALL_PREFIX}/@TARBO_APPLICATION_FOLDER@")
    configure_file("@CMAKE_SOURCE_DIR@/desktop/dbus/@TARBO_APP_ID@.SearchProvider.service.in"
                   "@CMAKE_BINARY_DIR@/installed/@TARBO_APP_ID@.SearchProvider.service" @ONLY)
    file(INSTALL "@CMAKE_BINARY_DIR@/installed/@TARBO_APP_ID@.SearchProvider.service"
         DESTINATION "${CMAKE_INSTALL_PREFIX}/@share@/dbus-1/services")
]])
string(CONFIGURE "${search_service_code}" search_service_code @ONLY)
install(CODE "${search_service_code}" COMPONENT desktop)

# The manual page, in Spanish, written by help2man from the program's own
# --help and --version, so that the two cannot drift apart; desktop/tarbo.h2m
# adds what --help leaves out (the files, the environment). help2man takes
# its headings from the Spanish locale, compiled here into the build folder
# rather than asked of the system. Run without a display, the program shows
# that neither needs one.
find_program(TARBO_HELP2MAN help2man REQUIRED)
find_program(TARBO_LOCALEDEF localedef REQUIRED)
set(manual_folder ${CMAKE_BINARY_DIR}/manual)
file(MAKE_DIRECTORY ${manual_folder}/locale)
add_custom_command(
    OUTPUT ${manual_folder}/tarbo.1
    COMMAND ${TARBO_LOCALEDEF} -i es_ES -f UTF-8 ${manual_folder}/locale/es_ES.UTF-8
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY LOCPATH=${manual_folder}/locale
            ${TARBO_HELP2MAN} --locale=es_ES.UTF-8 --no-info --include=${CMAKE_CURRENT_SOURCE_DIR}/desktop/tarbo.h2m
            --output=${manual_folder}/tarbo.1 $<TARGET_FILE:tarbo>
    DEPENDS tarbo desktop/tarbo.h2m
    COMMENT "Writing the manual page from tarbo --help")
add_custom_target(manual_page ALL DEPENDS ${manual_folder}/tarbo.1)
install(FILES ${manual_folder}/tarbo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT desktop)
