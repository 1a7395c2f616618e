# tarbo_layer(<folder> SOURCES <file>... [LINK <target>...] [QT <module>...])
#
# Makes the library tarbo_<folder> from src/<folder>. Code includes headers by
# their folder ("platform/desktop.h"), and each library's include root is a
# folder of the build that holds a link to its own source folder and nothing
# else. A library reaches its own headers and those of the libraries it links;
# a lower folder that includes a header of an upper one does not compile. A
# layer uses Qt Widgets unless it names the Qt modules it keeps to (QT Core).
function(tarbo_layer folder)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK;QT" ${ARGN})
    if(NOT ARG_QT)
        set(ARG_QT Widgets)
    endif()
    list(TRANSFORM ARG_QT PREPEND Qt6::)
    set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    add_library(tarbo_${folder} STATIC ${ARG_SOURCES})
    target_include_directories(tarbo_${folder} PUBLIC ${root})
    target_link_libraries(tarbo_${folder} PUBLIC ${ARG_QT} ${ARG_LINK})
    target_compile_options(tarbo_${folder} PRIVATE -Wall -Wextra)
endfunction()
