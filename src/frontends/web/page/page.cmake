# The web page, built with Emscripten: the web front end with the pieces of
# the headless runner it shares (screen text, pictures, profiles), a glyph
# table made on the build machine from the console fonts, and the page's
# program, which with the page's own files goes into QX415_WEB_DIR.

set(QX415_WEB_DIR "${PROJECT_BINARY_DIR}/page" CACHE PATH "Folder the web page is built into")

qx415_layer(qx415_web web frontends/web)
target_sources(qx415_web PRIVATE
  frontends/scripted/screen_dump.cpp frontends/png/screen_picture.cpp
  frontends/headless/headless_options.cpp)
target_link_libraries(qx415_web PUBLIC qx415_core PRIVATE qx415_cli)

# The glyph table: a small program of the build machine's own compiler
# reads the fonts the PNG pictures use, with the same loader.
find_program(QX415_HOST_CXX NAMES c++ g++ clang++ REQUIRED
  DOC "The build machine's C++ compiler, for the glyph table")
set(glyph_tool ${CMAKE_CURRENT_BINARY_DIR}/make_glyph_table)
set(glyph_tool_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/frontends/web/glyph_table/make_glyph_table.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frontends/png/psf_font.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/shared/cp437.cpp)
add_custom_command(OUTPUT ${glyph_tool}
  COMMAND ${QX415_HOST_CXX} -std=c++20 -O1 -I${CMAKE_CURRENT_SOURCE_DIR} -I${PROJECT_SOURCE_DIR}/include
    "-DQX415_CONSOLE_FONT_DIR=\"${QX415_CONSOLE_FONT_DIR}\"" ${glyph_tool_sources} -lz -o ${glyph_tool}
  DEPENDS ${glyph_tool_sources}
  COMMENT "Building the glyph table generator with ${QX415_HOST_CXX}"
  VERBATIM)
set(glyph_table ${CMAKE_CURRENT_BINARY_DIR}/glyph_table.cpp)
add_custom_command(OUTPUT ${glyph_table}
  COMMAND ${glyph_tool} ${glyph_table}
  DEPENDS ${glyph_tool}
  COMMENT "Making the glyph table from the console fonts"
  VERBATIM)

add_executable(qx415_web_program frontends/web/page/main.cpp frontends/web/page/emscripten_port.cpp
  ${glyph_table})
set_target_properties(qx415_web_program PROPERTIES OUTPUT_NAME qx415 SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${QX415_WEB_DIR})
target_include_directories(qx415_web_program PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(qx415_web_program PRIVATE qx415_demo qx415_web)
qx415_warnings(qx415_web_program)

# Drive C: of the page, built into it.
set(web_source ${PROJECT_SOURCE_DIR}/web)
file(GLOB_RECURSE drive_files CONFIGURE_DEPENDS ${web_source}/drive/*)
set_target_properties(qx415_web_program PROPERTIES LINK_DEPENDS "${drive_files}")
# Blocking calls of the program give the browser its turn through
# Asyncify; the program's stack is saved and restored around each sleep.
target_link_options(qx415_web_program PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createQx415
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8
  --embed-file ${web_source}/drive@/c)

foreach(file index.html page.js)
  configure_file(${web_source}/${file} ${QX415_WEB_DIR}/${file} COPYONLY)
endforeach()
