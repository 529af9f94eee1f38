#include "platform/data/prefs.h"

#include <nlohmann/json.hpp>

#include "platform/core/application.h"
#include "platform/data/atomic_file.h"
#include "platform/core/log.h"

namespace platform {

PrefMap FilePrefsBackend::Decode(const std::string& text) {
  const nlohmann::json doc = nlohmann::json::parse(text);  // throws on damage
  if (!doc.is_object()) throw std::runtime_error("not an object");
  PrefMap values;
  auto read = [&](const char* section, auto convert) {
    auto it = doc.find(section);
    if (it == doc.end()) return;
    if (!it->is_object()) throw std::runtime_error(std::string(section) + " is not an object");
    for (auto& [key, value] : it->items()) values[key] = convert(value);
  };
  read("ints", [](const nlohmann::json& v) -> PrefValue { return v.get<int>(); });
  read("floats", [](const nlohmann::json& v) -> PrefValue { return v.get<float>(); });
  read("strings", [](const nlohmann::json& v) -> PrefValue { return v.get<std::string>(); });
  return values;
}

std::string FilePrefsBackend::Encode(const PrefMap& values) {
  nlohmann::json doc = {{"ints", nlohmann::json::object()},
                        {"floats", nlohmann::json::object()},
                        {"strings", nlohmann::json::object()}};
  for (const auto& [key, value] : values) {
    if (auto* i = std::get_if<int>(&value)) doc["ints"][key] = *i;
    if (auto* f = std::get_if<float>(&value)) doc["floats"][key] = *f;
    if (auto* s = std::get_if<std::string>(&value)) doc["strings"][key] = *s;
  }
  // Replace, not throw, on invalid UTF-8: a store that cannot be saved loses progress.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

PrefMap FilePrefsBackend::Load() {
  auto text = ReadWholeFile(_file);
  if (!text) return {};
  try {
    return Decode(*text);
  } catch (const std::exception& e) {
    auto aside = MoveAside(_file);
    Log::Error("preferences in " + _file.string() + " could not be read (" + e.what() + "); " +
               (aside ? "kept as " + aside->string() : std::string("left in place")) +
               "; starting from defaults");
    return {};
  }
}

bool FilePrefsBackend::Save(const PrefMap& values) { return WriteFileAtomically(_file, Encode(values)); }

PrefsStore::PrefsStore(std::shared_ptr<PrefsBackend> backend) : _backend(std::move(backend)) {
  _values = _backend->Load();
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

bool PrefsStore::Save() {
  if (_backend->Save(_values)) return true;
  Log::Error("preferences could not be saved");
  return false;
}

namespace PlayerPrefs {
namespace {
std::shared_ptr<PrefsStore>& Current() {
  static std::shared_ptr<PrefsStore> store =
      std::make_shared<PrefsStore>(std::make_shared<MemoryPrefsBackend>());
  return store;
}
}  // namespace

std::shared_ptr<PrefsStore> Use(std::shared_ptr<PrefsStore> store) {
  auto previous = Current();
  Current() = std::move(store);
  return previous;
}

std::shared_ptr<PrefsStore> UseMemory() {
  auto store = std::make_shared<PrefsStore>(std::make_shared<MemoryPrefsBackend>());
  Use(store);
  return store;
}

PrefsStore& Store() { return *Current(); }

std::filesystem::path DefaultFile() { return std::filesystem::path(Application::DataFolder()) / "prefs.json"; }

}  // namespace PlayerPrefs
}  // namespace platform
