/*
 * Keeps named texts in localStorage by passing zero-terminated copies of the string views to the
 * glue and casting its codes straight to Status, so the two numberings must stay equal.
 */
#include <cstdlib>
#include <string>

#include "platform/backends/web/web_glue.h"
#include "platform/backends/web/web_host.h"

namespace platform::web {
namespace {

class LocalStorage final : public TextStorage {
 public:
  Status Get(std::string_view key, std::string& text) override {
    char* value = nullptr;
    const auto status = static_cast<Status>(web_storage_get(std::string(key).c_str(), &value));
    // With no value handed back, `text` keeps what the caller had in it.
    if (value) {
      text.assign(value);
      std::free(value);
    }
    return status;
  }
  Status Set(std::string_view key, std::string_view text) override {
    return static_cast<Status>(web_storage_set(std::string(key).c_str(), std::string(text).c_str()));
  }
  Status Remove(std::string_view key) override {
    return static_cast<Status>(web_storage_remove(std::string(key).c_str()));
  }
};

}  // namespace

std::shared_ptr<TextStorage> MakeLocalStorage() { return std::make_shared<LocalStorage>(); }

}  // namespace platform::web
