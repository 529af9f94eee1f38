# The renderer and the desktop window.
#
# The font is baked at build time from Debian's DejaVu Sans (fonts-dejavu-core) by
# tools/fontbake; the font itself is never part of the sources. A cross build (the web)
# cannot run a tool it builds: it compiles one with the host's compiler, or takes a
# host-built one from -DTESSARY_FONTBAKE=<path>.
set(TESSARY_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf")
set(TESSARY_FONTBAKE "" CACHE FILEPATH "A fontbake built for the host, for cross builds")

set(_font_regular ${TESSARY_FONT_DIR}/DejaVuSans.ttf)
set(_font_bold ${TESSARY_FONT_DIR}/DejaVuSans-Bold.ttf)
set(_baked_font ${CMAKE_BINARY_DIR}/generated/baked_font.cpp)
if(EXISTS ${_font_regular} AND EXISTS ${_font_bold})
  if(TESSARY_FONTBAKE)
    set(_fontbake ${TESSARY_FONTBAKE})
    set(_fontbake_dep ${TESSARY_FONTBAKE})
  elseif(NOT CMAKE_CROSSCOMPILING)
    add_executable(fontbake ${CMAKE_SOURCE_DIR}/tools/fontbake/main.cpp)
    target_include_directories(fontbake PRIVATE ${CMAKE_SOURCE_DIR})
    set(_fontbake $<TARGET_FILE:fontbake>)
    set(_fontbake_dep fontbake)
  else()
    # The web build makes one with this machine's compiler (one file over stb).
    find_program(TESSARY_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
    set(_fontbake ${CMAKE_BINARY_DIR}/host/fontbake)
    add_custom_command(OUTPUT ${_fontbake}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
      COMMAND ${TESSARY_HOST_CXX} -std=c++17 -O2 -I${CMAKE_SOURCE_DIR} -o ${_fontbake}
        ${CMAKE_SOURCE_DIR}/tools/fontbake/main.cpp
      DEPENDS ${CMAKE_SOURCE_DIR}/tools/fontbake/main.cpp
      COMMENT "Building fontbake for this machine")
    set(_fontbake_dep ${_fontbake})
  endif()
  if(_fontbake)
    add_custom_command(OUTPUT ${_baked_font}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
      COMMAND ${_fontbake} ${_baked_font} ${_font_regular} ${_font_bold}
      DEPENDS ${_fontbake_dep} ${_font_regular} ${_font_bold}
      COMMENT "Baking the DejaVu Sans glyph atlas")
    add_library(tessary_font STATIC ${_baked_font})
    target_link_libraries(tessary_font PUBLIC tessary_platform)
  endif()
else()
  message(STATUS "DejaVu Sans not found in ${TESSARY_FONT_DIR}: no renderer (install fonts-dejavu-core)")
endif()

if(TARGET tessary_font)
  file(GLOB _gl_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/backends/gl/*.cpp)
  add_library(tessary_gl STATIC ${_gl_srcs})
  target_link_libraries(tessary_gl PUBLIC tessary_platform tessary_font)
  if(EMSCRIPTEN)
    # The page's bundle has every picture as an indexed picture (apps/web/make_page.mjs):
    # the web build leaves the PNG reader out.
    target_compile_definitions(tessary_gl PRIVATE TESSARY_NO_PNG=1)
  endif()
  if(NOT EMSCRIPTEN)
    find_library(TESSARY_GLES_LIB GLESv2)
    if(TESSARY_GLES_LIB)
      target_link_libraries(tessary_gl PUBLIC ${TESSARY_GLES_LIB})
    else()
      message(STATUS "libGLESv2 not found: no desktop window (install libgles-dev)")
    endif()
  endif()
endif()

if(NOT EMSCRIPTEN AND TARGET tessary_gl AND TESSARY_GLES_LIB)
  find_package(SDL2 QUIET)
  if(SDL2_FOUND)
    file(GLOB _sdl_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/backends/sdl/*.cpp)
    file(GLOB _desktop_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/apps/desktop/*.cpp)
    if(NOT TARGET levelkit_lib)  # --autoplay solves levels with levelkit
      list(FILTER _desktop_srcs EXCLUDE REGEX "/autoplay\\.cpp$")
    endif()
    add_executable(tessary_desktop ${_desktop_srcs} ${_sdl_srcs})
    target_include_directories(tessary_desktop PRIVATE ${SDL2_INCLUDE_DIRS})
    target_link_libraries(tessary_desktop PRIVATE tessary_game tessary_gl ${SDL2_LIBRARIES})
    if(TARGET levelkit_lib)
      target_link_libraries(tessary_desktop PRIVATE levelkit_lib)
      target_compile_definitions(tessary_desktop PRIVATE TESSARY_AUTOPLAY=1)
    endif()
  else()
    message(STATUS "SDL2 not found: no desktop window (install libsdl2-dev)")
  endif()
endif()
