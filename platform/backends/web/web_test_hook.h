// The page's test hook, window.tessary (apps/web/README.md): browser tests read the
// game's state through it. It only answers questions, so it is harmless in production.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform::web {

// Turns a query ("state", "find <name>", "trace on") into JSON text.
using TestHook = std::function<std::string(std::string_view query)>;

// Installs the answerer and defines window.tessary.
void InstallTestHook(TestHook hook);

}  // namespace platform::web
