/*
 * Converts the three ad unit ids to and from one flat JSON object, using the same key constants on
 * both sides so that stored text reads back. A resource asset goes through the same reading path
 * as stored text. The round trip is not exact: an unset id is written as null and comes back as
 * empty text.
 */
#include "ads/ad_configuration_data.h"

#include "levels/generics_json_parser.h"
#include "levels/json_object_extensions.h"
#include "platform/core/log.h"
#include "platform/data/resources.h"

namespace Framework::Model::Ads {
namespace {
constexpr char kBanner[] = "Admob_Banner_AUID";
constexpr char kInterstitial[] = "Admob_Interstitial_AUID";
constexpr char kRewarded[] = "Admob_Rewarded_AUID";

Json::Value TextOrNull(const std::optional<std::string>& text) { return text ? Json::Value(*text) : Json::Value(); }
}  // namespace

std::string AdConfigurationData::ToJsonString() const {
  // The encoder writes members in name order, which is the stored order here.
  const std::string text = GenericsJSONParser::JsonEncode(Json::Map{{kBanner, TextOrNull(Admob_Banner_AUID)},
                                                                    {kInterstitial, TextOrNull(Admob_Interstitial_AUID)},
                                                                    {kRewarded, TextOrNull(Admob_Rewarded_AUID)}});
  platform::Log::Info("To Json: " + text);
  return text;
}

void AdConfigurationData::LoadFromJson(std::string_view json) {
  // Returning before the decode keeps ids that were set earlier; any other text overwrites all
  // three.
  if (json.empty()) return;
  const Json::Value doc = GenericsJSONParser::JsonDecode(json);
  Admob_Banner_AUID = JsonObjectExtensions::parseJsonString(doc, kBanner);
  Admob_Interstitial_AUID = JsonObjectExtensions::parseJsonString(doc, kInterstitial);
  Admob_Rewarded_AUID = JsonObjectExtensions::parseJsonString(doc, kRewarded);
  // The dereferences rely on the three assignments above, which leave text even for an absent
  // member.
  platform::Log::Info("banner: " + *Admob_Banner_AUID + ", interstitial: " + *Admob_Interstitial_AUID +
                      ", reward: " + *Admob_Rewarded_AUID);
}

std::shared_ptr<AdConfigurationData> AdConfigurationData::LoadAsset(std::string_view path) {
  const std::optional<std::string> text = platform::Resources::LoadText(path);
  // A missing resource gives null, while an empty one gives a record whose ids are all unset, so a
  // non-null result does not prove that ids are present.
  if (!text) return nullptr;
  auto data = std::make_shared<AdConfigurationData>();
  data->LoadFromJson(*text);
  return data;
}

}  // namespace Framework::Model::Ads
