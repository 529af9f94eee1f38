// OpenGL ES 3.0 as both front ends see it: the desktop links Mesa's GLES library, the
// web build gets WebGL2 through Emscripten's same header.
#pragma once

#include <GLES3/gl3.h>
