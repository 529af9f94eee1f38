// The floor the web page's figures are read against: the smallest page that makes a
// WebGL2 context and draws frames (it only clears the canvas to the backdrop's colour),
// built with the game's compiler and link settings. What the game adds to its bytes
// and start-up is the difference (tests/web/measure.mjs).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

// The browser's animation frames, as the game's page takes them.
EM_JS(void, start_frames, (void), {
  var run = function() {
    _floor_frame();
    requestAnimationFrame(run);
  };
  requestAnimationFrame(run);
});

namespace {
bool g_first = true;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void floor_frame() {
  glClearColor(0.925f, 0.914f, 0.949f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (g_first) {
    g_first = false;
    EM_ASM(performance.mark("tessary-first-frame"));
  }
}

int main() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.alpha = EM_FALSE;
  attributes.enableExtensionsByDefault = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0) return 1;
  emscripten_webgl_make_context_current(context);
  start_frames();
  return 0;
}
