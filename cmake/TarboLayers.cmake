# tarbo_layer(<folder> SOURCES <file>... QT <module>... [QT_PRIVATE <module>...] [LINK <target>...])
#
# Makes the library tarbo_<folder> from src/<folder>. Code includes headers by
# their folder ("desktop/desktop.h"), and each library's include root is a
# folder of the build that holds a link to its own source folder and nothing
# else. A library reaches its own headers and those of the libraries it links;
# a lower folder that includes a header of an upper one does not compile.
#
# QT names the Qt modules the layer's headers and code may use (Core, Gui,
# Widgets...); QT_PRIVATE those only its own sources may use, behind headers
# that need none of them. A header of any other module does not compile.
function(tarbo_layer folder)
    cmake_parse_arguments(ARG "" "" "SOURCES;QT;QT_PRIVATE;LINK" ${ARGN})
    if(NOT ARG_QT)
        message(FATAL_ERROR "tarbo_layer(${folder}): say which Qt modules it uses (QT Core ...)")
    endif()
    set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    list(TRANSFORM ARG_QT PREPEND Qt6::)
    list(TRANSFORM ARG_QT_PRIVATE PREPEND Qt6::)
    add_library(tarbo_${folder} STATIC ${ARG_SOURCES})
    target_include_directories(tarbo_${folder} PUBLIC ${root})
    target_link_libraries(tarbo_${folder} PUBLIC ${ARG_QT} ${ARG_LINK} PRIVATE ${ARG_QT_PRIVATE})
    target_compile_options(tarbo_${folder} PRIVATE -Wall -Wextra)
endfunction()
