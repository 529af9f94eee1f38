#include "platform/backends/web/web_gl.h"

#include <emscripten/html5.h>

#include <string>

#include "platform/core/log.h"

namespace platform::web {
namespace {

std::function<void()>& Restored() {
  static std::function<void()> restored;
  return restored;
}

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE g_context = 0;

EM_BOOL OnLost(int, const void*, void*) {
  Log::Warning("the WebGL context was lost; drawing stops until the browser gives it back");
  return EM_TRUE;  // asks the browser to restore it
}

EM_BOOL OnRestored(int, const void*, void*) {
  emscripten_webgl_make_context_current(g_context);
  Log::Info("the WebGL context is back");
  if (Restored()) Restored()();
  return EM_TRUE;
}

}  // namespace

bool OpenWebGl(std::function<void()> restored) {
  // index.html makes the context early with the same attributes (the first request
  // decides them): keep the two alike.
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;  // the page behind the canvas never shows through
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_TRUE;
  // The canvas keeps its picture until drawn again: a frame whose picture would be
  // the same draws nothing (GlRenderer::SkipStillFrames), and the page shows the kept
  // one. Without it a browser may show a cleared canvas when it composites again.
  attributes.preserveDrawingBuffer = EM_TRUE;
  // The renderer draws with WebGL2's core alone. Turning every extension on asks the
  // browser for each of them, a few dozen round trips to its GPU side at start-up.
  attributes.enableExtensionsByDefault = EM_FALSE;
  g_context = emscripten_webgl_create_context("#canvas", &attributes);
  if (g_context <= 0) {
    Log::Error("this browser has no WebGL2 (error " + std::to_string(static_cast<long>(g_context)) + ")");
    return false;
  }
  emscripten_webgl_make_context_current(g_context);
  Restored() = std::move(restored);
  emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, OnLost);
  emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, OnRestored);
  return true;
}

}  // namespace platform::web
