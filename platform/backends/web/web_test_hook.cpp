#include "platform/backends/web/web_test_hook.h"

#include <emscripten.h>

#include "platform/backends/web/web_glue.h"

namespace platform::web {
namespace {

struct HookState {
  TestHook hook;
  std::string answer;  // the last answer, alive until the next query
};

HookState& Hook() {
  static HookState state;
  return state;
}

}  // namespace

void InstallTestHook(TestHook hook) {
  Hook().hook = std::move(hook);
  web_install_test_hook();
}

}  // namespace platform::web

// Called by window.tessary (web_glue.cpp).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessary_test_query(const char* query) {
  auto& state = platform::web::Hook();
  state.answer = state.hook ? state.hook(query ? query : "") : "null";
  return state.answer.c_str();
}
