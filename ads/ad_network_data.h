// The mediation model: networks with a weight per ad format and weighted ad units per
// format, and the reader of a mediation document that merges its two network lists.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_types.h"
#include "levels/json_value.h"

namespace Framework::Model::Ads {

// One ad unit of one network and format.
struct AdUnitData {
  std::string ad_unit_id;
  std::int32_t ad_unit_ratio = 0;  // weight among the network's units of the format; <= 0 never drawn

  // Raises when "ad_unit_id" is missing or no string, or "ad_unit_ratio" missing or no
  // number. The ratio is rounded half to even.
  static AdUnitData FromJson(const Json::Value& map);
  // One unit per element, in order; none for an absent or empty list.
  static std::optional<std::vector<AdUnitData>> ArrayFromJson(const Json::Value* list);
};

using AdUnitList = std::optional<std::vector<AdUnitData>>;  // none: the format is absent

struct AdNetworkData;
using AdNetworkList = std::vector<std::shared_ptr<AdNetworkData>>;

// One network. The per-format weights are never read from JSON: the merge or the ads
// service sets them; a weight <= 0 keeps the network out of that format's draw.
struct AdNetworkData {
  std::string ad_host;  // mapped to an IAdType by GetAdType
  std::int32_t ad_ratio = 0;
  AdUnitList ad_banners;
  std::int32_t ad_banner_ratio = 0;
  AdUnitList ad_interstitials;
  std::int32_t ad_interstitial_ratio = 0;
  AdUnitList ad_video_list;
  std::int32_t ad_video_ratio = 0;

  // "admob", "Facebook", "vungle", "adcolony", "applovin" (exact case); else Invalid.
  IAdType GetAdType() const;

  // Raises when "ad_host" is missing or no string, "ad_ratio" missing or no number, or
  // a unit list or unit is malformed.
  static std::shared_ptr<AdNetworkData> FromJson(const Json::Value& map);
  static std::optional<AdNetworkList> ArrayFromJson(const Json::Value* list);
};

// A mediation document: networks for banners and interstitials, and for rewarded video.
struct AdMediationData {
  std::optional<AdNetworkList> adnetwork_nonincentive;
  std::optional<AdNetworkList> adnetwork_incentive;

  // None when `map` is absent (null pointer or JSON null).
  static std::shared_ptr<AdMediationData> FromJson(const Json::Value* map);

  // One list: the non-incentive networks (banner and interstitial weights := ad_ratio)
  // in order, then the incentive-only ones. A host in both lists keeps its position and
  // takes the video weight and video units of its (last) incentive entry. The very
  // network objects of this document are modified and returned. Raises
  // InvalidOperationError for a host repeated among the non-incentive networks.
  AdNetworkList MergeNetworkData() const;
};

}  // namespace Framework::Model::Ads
