# The browser build of lanternfall: one page (our shell), its script, the module and the data the
# game reads from its own file system (the designers' files, the kit's resources and two fonts).
set(LF_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(LF_FONT_DIR /usr/share/fonts/truetype/dejavu)
set_target_properties(lanternfall PROPERTIES SUFFIX ".html")
set_property(TARGET lanternfall APPEND PROPERTY LINK_DEPENDS ${LF_WEB_DIR}/shell.html ${LF_WEB_DIR}/pre.js)
target_link_options(lanternfall PRIVATE
    "--shell-file=${LF_WEB_DIR}/shell.html"
    "--pre-js=${LF_WEB_DIR}/pre.js"
    "--preload-file=${CMAKE_SOURCE_DIR}/content/data@/content/data"
    "--preload-file=${LF_FONT_DIR}/DejaVuSans.ttf@${LF_FONT_DIR}/DejaVuSans.ttf"
    "--preload-file=${LF_FONT_DIR}/DejaVuSans-Bold.ttf@${LF_FONT_DIR}/DejaVuSans-Bold.ttf"
    -lidbfs.js
    -sENVIRONMENT=web
    # Its HTML minifier step is broken in this emscripten; the page is small anyway.
    -sMINIFY_HTML=0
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
