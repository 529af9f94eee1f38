// The three AdMob ad unit identifiers: what the remote configuration delivers, what the
// ads service keeps under "AdConfigurationKey", and what the default asset supplies.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Framework::Model::Ads {

class AdConfigurationData {
 public:
  // None until set: a fresh record holds no text (written as JSON null).
  std::optional<std::string> Admob_Banner_AUID;
  std::optional<std::string> Admob_Interstitial_AUID;
  std::optional<std::string> Admob_Rewarded_AUID;

  // {"Admob_Banner_AUID":..,"Admob_Interstitial_AUID":..,"Admob_Rewarded_AUID":..}, in
  // that order, each a string or null. Logs "To Json: {text}".
  std::string ToJsonString() const;

  // Fills the three fields from stored text. Empty text changes nothing; otherwise a
  // member that is absent, null, or not found because the text is no JSON object
  // becomes empty text, and a member that is no string becomes its value's text form.
  // Never raises. Logs "banner: .., interstitial: .., reward: ..".
  void LoadFromJson(std::string_view json);

  // The asset at a resource path (stored-text form), or none when there is no such
  // resource.
  static std::shared_ptr<AdConfigurationData> LoadAsset(std::string_view path);
};

}  // namespace Framework::Model::Ads
