// The canvas's WebGL2 context, which the GL renderer (platform/backends/gl) draws with
// unchanged. Browsers may take the context away (a phone short of memory, a GPU
// reset); when they give it back, every GL object must be made again, so the page
// is told to build a new renderer.
#pragma once

#include <functional>

namespace platform::web {

// Makes the context current; false when the browser has no WebGL2.
bool OpenWebGl(std::function<void()> restored);

}  // namespace platform::web
