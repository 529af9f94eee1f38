/*
 * Turns a decoded mediation document into networks with weighted ad units, then merges its two
 * network lists into one with a weight per format. Reading goes top-down from document to networks
 * to units, and the Require helpers raise on a bad member, so one malformed unit means that no
 * part of the document is returned. Lists are more lenient: absent, null and empty all become
 * none. Merging works on the same shared network objects that reading made, so its changes show in
 * the document as well.
 */
#include "ads/ad_network_data.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "util/errors.h"
#include "util/rounding.h"

namespace Framework::Model::Ads {
namespace {

const Json::Map& RequireMap(const Json::Value& value, std::string_view what) {
  const Json::Map* map = Json::AsMap(value);
  if (!map) throw Utils::InvalidCastError(std::string(what) + " is not a JSON object");
  return *map;
}

// The reference points into the caller's map and must not outlive it. Only presence is tested
// here; a member that holds JSON null is left to the caller's type check.
const Json::Value& RequireMember(const Json::Map& map, std::string_view name) {
  auto it = map.find(name);
  if (it == map.end()) throw Utils::KeyNotFoundError("missing member \"" + std::string(name) + "\"");
  return it->second;
}

std::string RequireString(const Json::Map& map, std::string_view name) {
  const std::string* text = Json::AsString(RequireMember(map, name));
  if (!text) throw Utils::InvalidCastError("\"" + std::string(name) + "\" is not a string");
  return *text;
}

std::int32_t RequireRatio(const Json::Map& map, std::string_view name) {
  const std::optional<double> number = Json::AsNumber(RequireMember(map, name));
  if (!number) throw Utils::InvalidCastError("\"" + std::string(name) + "\" is not a number");
  // A small fraction can vanish: 0.5 rounds to 0, which takes the unit or network out of the draw,
  // while 1.5 becomes 2.
  return Utils::RoundToInt32(*number);
}

const Json::Value* Member(const Json::Map& map, std::string_view name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

// The elements of a JSON list member: none when absent, null or empty.
const Json::List* NonEmptyList(const Json::Value* list) {
  // Folding the empty cases into a null pointer leaves callers a single test. A value of another
  // kind, such as text, raises below instead of passing as empty.
  if (!list || list->is_null()) return nullptr;
  const Json::List* elements = Json::AsList(*list);
  if (!elements) throw Utils::InvalidCastError("value is not a JSON array");
  return elements->empty() ? nullptr : elements;
}

}  // namespace

AdUnitData AdUnitData::FromJson(const Json::Value& map) {
  const Json::Map& m = RequireMap(map, "ad unit");
  return AdUnitData{RequireString(m, "ad_unit_id"), RequireRatio(m, "ad_unit_ratio")};
}

std::optional<std::vector<AdUnitData>> AdUnitData::ArrayFromJson(const Json::Value* list) {
  const Json::List* elements = NonEmptyList(list);
  if (!elements) return std::nullopt;
  std::vector<AdUnitData> units;
  units.reserve(elements->size());
  for (const Json::Value& element : *elements) units.push_back(FromJson(element));
  return units;
}

// The comparison is exact, so "facebook" gives Invalid while "Facebook" is found. UnityAds has no
// host text in the table and is never returned.
IAdType AdNetworkData::GetAdType() const {
  static constexpr std::pair<std::string_view, IAdType> kHosts[] = {{"admob", IAdType::Admob},
                                                                     {"Facebook", IAdType::Facebook},
                                                                     {"vungle", IAdType::Vungle},
                                                                     {"adcolony", IAdType::AdColony},
                                                                     {"applovin", IAdType::Applovin}};
  for (const auto& [host, type] : kHosts) {
    if (ad_host == host) return type;
  }
  return IAdType::Invalid;
}

std::shared_ptr<AdNetworkData> AdNetworkData::FromJson(const Json::Value& map) {
  const Json::Map& m = RequireMap(map, "ad network");
  // The per-format weights stay 0 after reading, so a network takes part in no draw until a later
  // step sets them.
  auto network = std::make_shared<AdNetworkData>();
  network->ad_host = RequireString(m, "ad_host");
  network->ad_ratio = RequireRatio(m, "ad_ratio");
  network->ad_banners = AdUnitData::ArrayFromJson(Member(m, "ad_banners"));
  network->ad_interstitials = AdUnitData::ArrayFromJson(Member(m, "ad_interstitials"));
  network->ad_video_list = AdUnitData::ArrayFromJson(Member(m, "ad_video_list"));
  return network;
}

std::optional<AdNetworkList> AdNetworkData::ArrayFromJson(const Json::Value* list) {
  const Json::List* elements = NonEmptyList(list);
  if (!elements) return std::nullopt;
  AdNetworkList networks;
  networks.reserve(elements->size());
  for (const Json::Value& element : *elements) networks.push_back(FromJson(element));
  return networks;
}

std::shared_ptr<AdMediationData> AdMediationData::FromJson(const Json::Value* map) {
  // Null means there is no document. A document with neither list still gives an object, and its
  // merge returns an empty list.
  if (!map || map->is_null()) return nullptr;
  const Json::Map& m = RequireMap(*map, "mediation document");
  auto data = std::make_shared<AdMediationData>();
  data->adnetwork_nonincentive = AdNetworkData::ArrayFromJson(Member(m, "adnetwork_nonincentive"));
  data->adnetwork_incentive = AdNetworkData::ArrayFromJson(Member(m, "adnetwork_incentive"));
  return data;
}

// Example: admob with ratio 70 in the first list and 30 in the second ends as one network with
// weight 70 for banners and interstitials and 30 for video. If vungle appears only in the second
// list with 50, it follows with video weight 50 and the other two at 0.
AdNetworkList AdMediationData::MergeNetworkData() const {
  AdNetworkList merged;  // insertion order; hosts are few, a linear search is enough
  auto find = [&](const std::string& host) {
    return std::find_if(merged.begin(), merged.end(), [&](const auto& n) { return n->ad_host == host; });
  };
  if (adnetwork_nonincentive) {
    for (const auto& network : *adnetwork_nonincentive) {
      // The weights are set before the duplicate check, so when the merge raises, the networks
      // walked so far have already been changed.
      network->ad_banner_ratio = network->ad_ratio;
      network->ad_interstitial_ratio = network->ad_ratio;
      if (find(network->ad_host) != merged.end()) {
        throw Utils::InvalidOperationError("ad_host \"" + network->ad_host + "\" is listed twice");
      }
      merged.push_back(network);
    }
  }
  if (adnetwork_incentive) {
    for (const auto& network : *adnetwork_incentive) {
      // The search also sees networks added earlier in this loop, so a host repeated among the
      // incentive networks does not raise: the later entry overwrites the earlier weight and
      // units. The units are replaced even when the new entry has none.
      if (auto it = find(network->ad_host); it != merged.end()) {
        (*it)->ad_video_ratio = network->ad_ratio;
        (*it)->ad_video_list = network->ad_video_list;
      } else {
        network->ad_video_ratio = network->ad_ratio;
        merged.push_back(network);
      }
    }
  }
  return merged;
}

}  // namespace Framework::Model::Ads
