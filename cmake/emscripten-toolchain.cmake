# Toolchain for the web preset: Emscripten's own toolchain file, found beside the em++
# on PATH (Debian's /usr/bin/em++ links into /usr/share/emscripten) or under
# $EMSCRIPTEN, so `cmake --preset web` needs no emcmake wrapper.
if(DEFINED ENV{EMSCRIPTEN} AND EXISTS "$ENV{EMSCRIPTEN}/cmake/Modules/Platform/Emscripten.cmake")
  set(_tessary_em_root "$ENV{EMSCRIPTEN}")
else()
  find_program(_tessary_emxx em++)
  if(NOT _tessary_emxx)
    message(FATAL_ERROR "em++ not found: run scripts/install-deps.sh")
  endif()
  get_filename_component(_tessary_emxx "${_tessary_emxx}" REALPATH)
  get_filename_component(_tessary_em_root "${_tessary_emxx}" DIRECTORY)
endif()
include("${_tessary_em_root}/cmake/Modules/Platform/Emscripten.cmake")
