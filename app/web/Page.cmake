# The browser build of lanternfall: its script, the module and the data the game reads from its own
# file system (the designers' files, the kit's resources and two fonts). The page around them, its
# icons, manifest and service worker are put together by app/web/assemble.py (scripts/web).
set(LF_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(LF_FONT_DIR /usr/share/fonts/truetype/dejavu)
set_target_properties(lanternfall PROPERTIES SUFFIX ".js")
set_property(TARGET lanternfall APPEND PROPERTY LINK_DEPENDS ${LF_WEB_DIR}/pre.js)
target_link_options(lanternfall PRIVATE
    "--pre-js=${LF_WEB_DIR}/pre.js"
    "--preload-file=${CMAKE_SOURCE_DIR}/content/data@/content/data"
    -lidbfs.js
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sMIN_WEBGL_VERSION=1
    # The runtime's JavaScript helpers that SDL's own browser code calls (a list file: the names
    # start with "$", which no shell or make may see), and those pre.js and the probe call.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${LF_WEB_DIR}/sdl-library-functions.txt"
    -sEXPORTED_RUNTIME_METHODS=[addRunDependency,removeRunDependency,UTF8ToString,allocateUTF8OnStack,stackSave,stackRestore]
)
if(EXISTS ${CMAKE_SOURCE_DIR}/content/resources)
    target_link_options(lanternfall PRIVATE "--preload-file=${CMAKE_SOURCE_DIR}/content/resources@/content/resources")
endif()

# The fonts go in at the path the game opens them from, cut down to the scripts and symbols its
# texts use (Latin, Greek, Cyrillic, punctuation and symbols), which halves the download.
find_program(LF_PYFTSUBSET pyftsubset REQUIRED)
set(LF_WEB_FONTS ${CMAKE_BINARY_DIR}/web-fonts)
set(LF_FONT_RANGES "U+0020-024F,U+0370-03FF,U+0400-052F,U+1E00-1EFF,U+2000-2BFF,U+FB00-FB06,U+FFFD")
set(LF_FONT_FILES)
foreach(face DejaVuSans DejaVuSans-Bold)
    set(out ${LF_WEB_FONTS}/${face}.ttf)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${LF_WEB_FONTS}
        COMMAND ${LF_PYFTSUBSET} ${LF_FONT_DIR}/${face}.ttf --unicodes=${LF_FONT_RANGES} "--layout-features=*" --drop-tables+=FFTM
                --output-file=${out}
        DEPENDS ${LF_FONT_DIR}/${face}.ttf VERBATIM)
    list(APPEND LF_FONT_FILES ${out})
    target_link_options(lanternfall PRIVATE "--preload-file=${out}@${LF_FONT_DIR}/${face}.ttf")
endforeach()
add_custom_target(lanternfall_web_fonts DEPENDS ${LF_FONT_FILES})
add_dependencies(lanternfall lanternfall_web_fonts)
set_property(TARGET lanternfall APPEND PROPERTY LINK_DEPENDS ${LF_FONT_FILES})
