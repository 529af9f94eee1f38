// Feeds arbitrary text to the ad configuration's readers, as it may arrive in the
// stored "AdConfigurationKey" entry or as a mediation document.
//   Stored record: reading never raises; any non-empty text sets all three unit ids;
//   what is written back reads to the same ids; the ads service starts from the text,
//   takes an update made of it and stores a record that reads back with the update's
//   non-empty ids and the earlier ids elsewhere.
//   Mediation document: the reader and the merge raise only the game's errors; a merge
//   lists each host once, non-incentive networks first, with the weights the
//   document gives (video weight and units from a host's last incentive entry, a
//   non-incentive network's own units otherwise); a second merge gives the same list.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_configuration_data.h"
#include "ads/ad_network_data.h"
#include "ads/ads_service.h"
#include "app/constants.h"
#include "levels/generics_json_parser.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "util/errors.h"
#include "quiet_log.h"

namespace {

using Framework::Model::Ads::AdConfigurationData;
using Framework::Model::Ads::AdMediationData;
using Framework::Model::Ads::AdNetworkList;

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

bool SameIds(const AdConfigurationData& a, const AdConfigurationData& b) {
  return a.Admob_Banner_AUID == b.Admob_Banner_AUID && a.Admob_Interstitial_AUID == b.Admob_Interstitial_AUID &&
         a.Admob_Rewarded_AUID == b.Admob_Rewarded_AUID;
}

// The ids as stored and read again.
AdConfigurationData RoundTrip(const AdConfigurationData& record) {
  AdConfigurationData back;
  back.LoadFromJson(record.ToJsonString());
  return back;
}

void StoredRecord(std::string_view text) {
  AdConfigurationData record;
  record.LoadFromJson(text);
  if (!text.empty()) {
    Check(record.Admob_Banner_AUID && record.Admob_Interstitial_AUID && record.Admob_Rewarded_AUID);
    Check(SameIds(RoundTrip(record), record));
  }

  platform::PlayerPrefs::UseMemory();
  platform::PlayerPrefs::SetString(Framework::C::AdConfigurationKey, std::string(text));
  Framework::Service::Ads::AdsService service;
  const AdConfigurationData before = service.GetConfiguration();
  service.OnUpdateData(record);
  const AdConfigurationData after = service.GetConfiguration();
  auto expect = [](const std::optional<std::string>& update, const std::optional<std::string>& was,
                   const std::optional<std::string>& now) {
    Check(update && !update->empty() ? now == update : now.value_or("") == was.value_or(""));
  };
  expect(record.Admob_Banner_AUID, before.Admob_Banner_AUID, after.Admob_Banner_AUID);
  expect(record.Admob_Interstitial_AUID, before.Admob_Interstitial_AUID, after.Admob_Interstitial_AUID);
  expect(record.Admob_Rewarded_AUID, before.Admob_Rewarded_AUID, after.Admob_Rewarded_AUID);
}

struct Weights {
  std::string host;
  std::int32_t banner, interstitial, video;
  std::size_t videoUnits;
  bool operator==(const Weights&) const = default;
};

std::vector<Weights> WeightsOf(const AdNetworkList& networks) {
  std::vector<Weights> out;
  for (const auto& n : networks) {
    out.push_back({n->ad_host, n->ad_banner_ratio, n->ad_interstitial_ratio, n->ad_video_ratio,
                   n->ad_video_list ? n->ad_video_list->size() : 0});
  }
  return out;
}

// The merged list as the document describes it, worked out from the document alone.
std::vector<Weights> Expected(const AdMediationData& doc) {
  std::vector<Weights> out;
  auto find = [&out](const std::string& host) -> Weights* {
    for (Weights& w : out) {
      if (w.host == host) return &w;
    }
    return nullptr;
  };
  if (doc.adnetwork_nonincentive) {
    // A non-incentive network keeps the video units it lists itself, at a video weight
    // of 0, until an incentive entry of its host replaces them.
    for (const auto& n : *doc.adnetwork_nonincentive) {
      out.push_back({n->ad_host, n->ad_ratio, n->ad_ratio, 0, n->ad_video_list ? n->ad_video_list->size() : 0});
    }
  }
  if (doc.adnetwork_incentive) {
    for (const auto& n : *doc.adnetwork_incentive) {
      const std::size_t units = n->ad_video_list ? n->ad_video_list->size() : 0;
      if (Weights* w = find(n->ad_host)) {
        w->video = n->ad_ratio;
        w->videoUnits = units;
      } else {
        out.push_back({n->ad_host, 0, 0, n->ad_ratio, units});
      }
    }
  }
  return out;
}

bool RepeatedHost(const std::optional<AdNetworkList>& list) {
  if (!list) return false;
  std::map<std::string, int> seen;
  for (const auto& n : *list) {
    if (++seen[n->ad_host] > 1) return true;
  }
  return false;
}

void MediationDocument(std::string_view text) {
  const Json::Value value = GenericsJSONParser::JsonDecode(text);
  std::shared_ptr<AdMediationData> doc;
  try {
    doc = AdMediationData::FromJson(&value);
  } catch (const Utils::GameError&) {
    return;
  }
  if (!doc) {
    Check(value.IsNone());
    return;
  }
  const bool repeated = RepeatedHost(doc->adnetwork_nonincentive);
  const std::vector<Weights> expected = Expected(*doc);
  AdNetworkList merged;
  try {
    merged = doc->MergeNetworkData();
  } catch (const Utils::InvalidOperationError&) {
    Check(repeated);
    return;
  }
  Check(!repeated);
  Check(WeightsOf(merged) == expected);
  Check(WeightsOf(doc->MergeNetworkData()) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  StoredRecord(text);
  MediationDocument(text);
  return 0;
}
