# Web pages, built with Emscripten: the web front end with the pieces of
# the headless runner it shares (screen text, pictures, profiles), a glyph
# table made on the build machine from the console fonts, the page's side
# of the program (its main and the browser port), and
# qx415_add_web_page, which makes a page of any program on the toolkit.
# The demonstration's page goes into QX415_WEB_DIR.

set(QX415_WEB_DIR "${PROJECT_BINARY_DIR}/page" CACHE PATH "Folder the demonstration's web page is built into")
# The page's own files (HTML, JavaScript), for every page made here.
set(QX415_WEB_SOURCE_DIR "${PROJECT_SOURCE_DIR}/web" CACHE INTERNAL "")

qx415_layer(qx415_web web frontends/web)
target_sources(qx415_web PRIVATE
  frontends/scripted/screen_dump.cpp frontends/png/screen_picture.cpp
  frontends/headless/headless_options.cpp)
target_link_libraries(qx415_web PUBLIC qx415_core)

# The glyph table: a small program of the build machine's own compiler
# reads the fonts the PNG pictures use, with the same loader.
find_program(QX415_HOST_CXX NAMES c++ g++ clang++ REQUIRED
  DOC "The build machine's C++ compiler, for the glyph table")
set(glyph_tool ${CMAKE_CURRENT_BINARY_DIR}/make_glyph_table)
set(glyph_tool_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/frontends/web/glyph_table/make_glyph_table.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frontends/png/psf_font.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/shared/cp437.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/shared/utf8.cpp)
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

# What every page's program has besides its own code: main, the browser
# port and the glyphs.
add_library(qx415_web_page OBJECT frontends/web/page/main.cpp frontends/web/page/emscripten_port.cpp
  ${glyph_table})
target_include_directories(qx415_web_page PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(qx415_web_page PUBLIC qx415_web)
qx415_warnings(qx415_web_page)

# qx415_add_web_page(<target> PROGRAM <function> SOURCES <file>...
#                    [LIBRARIES <library>...] [TITLE <text>] [DRIVE <folder>]
#                    [OUTPUT_DIRECTORY <folder>])
#
# A web page of its own for a program on the toolkit, in an Emscripten
# build (emcmake cmake ...): the program's entry <function> (a `void()`
# function with external linkage, which may be qualified: myapp::Run),
# compiled from SOURCES (without a main: the page has its own) and linked
# with LIBRARIES (either may hold it), runs on the same front end as the demonstration's page,
# with the same window.qx415 hooks. TITLE names the page (default: the
# target's name). DRIVE is the folder that becomes its drive C: (default:
# an empty drive); C:\UPLOADS is added for the visitor's files. The page
# (index.html, page.js, js/, qx415.js, qx415.wasm) goes into
# OUTPUT_DIRECTORY (default: <current binary dir>/<target>); serve that
# folder, for instance with web/serve <folder>.
function(qx415_add_web_page target)
  cmake_parse_arguments(PARSE_ARGV 1 page "" "PROGRAM;TITLE;DRIVE;OUTPUT_DIRECTORY" "SOURCES;LIBRARIES")
  if(NOT page_PROGRAM OR NOT (page_SOURCES OR page_LIBRARIES))
    message(FATAL_ERROR "qx415_add_web_page(${target}): give the PROGRAM function and its SOURCES or LIBRARIES")
  endif()
  if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "qx415_add_web_page(${target}): web pages are built with Emscripten (emcmake cmake)")
  endif()
  if(NOT page_TITLE)
    set(page_TITLE ${target})
  endif()
  if(NOT page_OUTPUT_DIRECTORY)
    set(page_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${target})
  endif()

  # The page's PageProgram: the function given, declared in its namespace.
  if(NOT page_PROGRAM MATCHES "^((.+)::)?([A-Za-z_][A-Za-z0-9_]*)$")
    message(FATAL_ERROR "qx415_add_web_page(${target}): PROGRAM ${page_PROGRAM} is no function name")
  endif()
  if(CMAKE_MATCH_2)
    set(declaration "namespace ${CMAKE_MATCH_2} { void ${CMAKE_MATCH_3}(); }")
  else()
    set(declaration "void ${CMAKE_MATCH_3}();")
  endif()
  set(program_source ${CMAKE_CURRENT_BINARY_DIR}/${target}_program.cpp)
  file(CONFIGURE OUTPUT ${program_source} @ONLY CONTENT
"// Made by qx415_add_web_page: the program of the page ${target}.
#include <qx415/program/program_run.h>
@declaration@
namespace qx415 {
Program PageProgram() { return &::@page_PROGRAM@; }
}  // namespace qx415
")

  add_executable(${target} ${page_SOURCES} ${program_source})
  target_link_libraries(${target} PRIVATE qx415_web_page ${page_LIBRARIES})
  # The toolkit ends a program by throwing through the program's own code.
  target_compile_options(${target} PRIVATE -fexceptions)
  target_link_options(${target} PRIVATE -fexceptions)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME qx415 SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${page_OUTPUT_DIRECTORY})
  # Blocking calls of the program give the browser its turn through
  # Asyncify; the program's stack is saved and restored around each sleep.
  target_link_options(${target} PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createQx415
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8)
  if(page_DRIVE)
    get_filename_component(drive ${page_DRIVE} ABSOLUTE)
    file(GLOB_RECURSE drive_files CONFIGURE_DEPENDS ${drive}/*)
    set_target_properties(${target} PROPERTIES LINK_DEPENDS "${drive_files}")
    target_link_options(${target} PRIVATE "SHELL:--embed-file ${drive}@/c")
  endif()

  # The page's own files, the same for every page; the title goes into
  # the HTML.
  set(QX415_PAGE_TITLE ${page_TITLE})
  configure_file(${QX415_WEB_SOURCE_DIR}/index.html ${page_OUTPUT_DIRECTORY}/index.html @ONLY)
  configure_file(${QX415_WEB_SOURCE_DIR}/page.js ${page_OUTPUT_DIRECTORY}/page.js COPYONLY)
  file(GLOB modules CONFIGURE_DEPENDS ${QX415_WEB_SOURCE_DIR}/js/*.js)
  foreach(module IN LISTS modules)
    get_filename_component(name ${module} NAME)
    configure_file(${module} ${page_OUTPUT_DIRECTORY}/js/${name} COPYONLY)
  endforeach()
endfunction()

# The demonstration's page, with the built-in drive of web/drive.
if(PROJECT_IS_TOP_LEVEL)
  qx415_add_web_page(qx415_web_program PROGRAM qx415::DemoMain LIBRARIES qx415_demo TITLE QX415
    DRIVE ${QX415_WEB_SOURCE_DIR}/drive OUTPUT_DIRECTORY ${QX415_WEB_DIR})
  qx415_warnings(qx415_web_program)
endif()
