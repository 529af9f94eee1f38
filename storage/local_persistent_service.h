// One object of the program's own type kept in a local file as JSON text, optionally
// enciphered with EncryptionUtil. Main loop only; saves are synchronous.
// Enciphering conceals the content but does not authenticate it: a changed file may
// load as other values without any error (see encryption_util.h), so what Load
// gives is untrusted input like any file.
#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/data/prefs.h"
#include "storage/encryption_util.h"
#include "storage/errors.h"
#include "storage/json_service.h"

namespace ZUserData {

template <typename T>
class ILocalPersistentService {
 public:
  virtual ~ILocalPersistentService() = default;
  virtual void Load() = 0;
  virtual void Save() = 0;
  virtual void Renew() = 0;
  virtual T& Get() = 0;
  virtual std::string ToRaw() const = 0;
  virtual void SetRaw(std::string_view content) = 0;
};

namespace detail {
// The file's text (a leading byte-order mark dropped), or none when there is no
// file. A file that exists but cannot be read raises StoreIoError: treating it as
// missing would overwrite it with defaults.
std::optional<std::string> ReadStoreFile(const std::string& fullPath);
// Replaces the file atomically; on failure the previous file stays whole and
// StoreIoError is raised.
void WriteStoreFile(const std::string& fullPath, std::string_view text);
}  // namespace detail

template <typename T>
  requires std::default_initializable<T>
class LocalPersistentService : public ILocalPersistentService<T> {
 public:
  LocalPersistentService(std::string fullPath, bool useEncrypt)
      : _fullPath(std::move(fullPath)), _useEncrypt(useEncrypt) {}
  explicit LocalPersistentService(std::string fullPath) : LocalPersistentService(std::move(fullPath), true) {}
  // Writes the file at once.
  LocalPersistentService(std::string fullPath, std::string_view content, bool useEncypt)
      : LocalPersistentService(std::move(fullPath), useEncypt) {
    SetRaw(content);
  }
  // A text literal would otherwise turn into the bool flag.
  LocalPersistentService(std::string, const char*) = delete;

  // Fills a freshly made object with default values (Renew).
  std::function<void(T&)> OnInitDefaultValue;

  T& Get() override {
    if (!_obj) throw InvalidOperationError("load or renew first");
    return *_obj;
  }
  const T& Get() const {
    if (!_obj) throw InvalidOperationError("load or renew first");
    return *_obj;
  }

  // Reads the file once; a missing file is renewed (and written). Errors while
  // deciphering or decoding reach the caller and leave both the object and the file
  // as they were.
  void Load() override {
    if (_obj) return;
    std::optional<std::string> text = detail::ReadStoreFile(_fullPath);
    if (!text) {
      Renew();
      return;
    }
    if (_useEncrypt) *text = EncryptionUtil::Decrypt(*text);
    _obj.emplace(JsonService::ToObject<T>(*text));
  }

  // Before anything is loaded this raises InvalidOperationError: writing "null"
  // over the file would lose what it holds.
  void Save() override {
    std::string text = ToRaw();
    if (_useEncrypt) text = EncryptionUtil::Encrypt(text);
    detail::WriteStoreFile(_fullPath, text);
  }

  void Renew() override {
    _obj.emplace();
    if (OnInitDefaultValue) OnInitDefaultValue(*_obj);
    Save();
  }

  // Compact JSON, never enciphered.
  std::string ToRaw() const override { return JsonService::ToJson(Get(), false); }

  void SetRaw(std::string_view content) override {
    _obj.emplace(JsonService::ToObject<T>(content));
    Save();
  }

  // Only a record in the preference store that the file was excluded from cloud
  // backup; the file itself is not marked.
  bool isSetNoBackupFlagInICloud() const { return platform::PlayerPrefs::GetInt(_fullPath, 0) > 0; }
  void setNoBackupFlagInICloud() {
    platform::PlayerPrefs::SetInt(_fullPath, 9999);
    platform::PlayerPrefs::Save();
  }

  const std::string& FullPath() const { return _fullPath; }
  bool UseEncrypt() const { return _useEncrypt; }

 private:
  std::optional<T> _obj;  // none until loaded or renewed
  std::string _fullPath;
  bool _useEncrypt;
};

}  // namespace ZUserData
