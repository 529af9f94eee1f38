/*
 * Checks two kinds of ad settings: three ad unit identifiers kept as a small JSON text, and the
 * network lists read from a larger JSON document. The identifier tests write and read the text in
 * both directions, then load the shipped asset through a temporary resource provider. The network
 * tests parse text through Read, look at what became of its numbers, lists and malformed entries,
 * and then merge the two lists. Loading identifiers is lenient and leaves empty text where nothing
 * is found, while parsing networks throws on a malformed entry.
 */
#include <gtest/gtest.h>

#include "ads/ad_configuration_data.h"
#include "ads/ad_network_data.h"
#include "levels/generics_json_parser.h"
#include "platform/core/log.h"
#include "platform/data/resources.h"
#include "util/errors.h"

using namespace Framework::Model::Ads;

namespace {

// Each member gets a different letter, so a swapped or stale member shows up in a comparison.
AdConfigurationData Filled() {
  AdConfigurationData data;
  data.Admob_Banner_AUID = "b";
  data.Admob_Interstitial_AUID = "i";
  data.Admob_Rewarded_AUID = "r";
  return data;
}

TEST(AdConfigurationDataTest, StoredTextHasTheThreeMembersInOrderAndNullForNoText) {
  platform::LogCapture log;
  AdConfigurationData fresh;
  // A fresh object holds no text at all, which is written as null and not as an empty string.
  EXPECT_EQ(fresh.ToJsonString(),
            R"({"Admob_Banner_AUID":null,"Admob_Interstitial_AUID":null,"Admob_Rewarded_AUID":null})");
  EXPECT_TRUE(log.Contains("To Json: {\"Admob_Banner_AUID\":null"));

  AdConfigurationData quoted = Filled();
  // The inner quote has to be escaped on writing and restored on reading; otherwise the string
  // would end after its first letter and break the rest of the text.
  quoted.Admob_Banner_AUID = "a\"b";
  AdConfigurationData back;
  back.LoadFromJson(quoted.ToJsonString());
  EXPECT_EQ(back.Admob_Banner_AUID, "a\"b");
  EXPECT_EQ(back.Admob_Interstitial_AUID, "i");
  EXPECT_EQ(back.Admob_Rewarded_AUID, "r");
  EXPECT_TRUE(log.Contains("banner: a\"b, interstitial: i, reward: r"));
}

TEST(AdConfigurationDataTest, LoadFromJsonNeverFailsAndFillsWhatItCannotFindWithEmptyText) {
  AdConfigurationData unchanged = Filled();
  // Empty input changes nothing, unlike the texts below, which overwrite all three members even
  // when they cannot be parsed.
  unchanged.LoadFromJson("");
  EXPECT_EQ(unchanged.Admob_Banner_AUID, "b");
  EXPECT_EQ(unchanged.Admob_Rewarded_AUID, "r");

  // There is no rewarded column because none of the texts names that member, so it has to come out
  // empty each time.
  struct Case {
    const char* text;
    const char* banner;
    const char* interstitial;
  };
  // Values that are not strings are turned into text: 12 becomes "12" and true becomes "True" with
  // a capital, while null counts as empty.
  const Case cases[] = {
      {"{}", "", ""},
      {"not json at all", "", ""},
      {"[1,2]", "", ""},
      {R"({"Admob_Banner_AUID":null,"Admob_Interstitial_AUID":12})", "", "12"},
      {R"({"Admob_Banner_AUID":true,"Admob_Interstitial_AUID":"x"})", "True", "x"},
  };
  for (const Case& c : cases) {
    // Starting from filled data proves that a member the text lacks is cleared and does not keep
    // its old letter.
    AdConfigurationData data = Filled();
    data.LoadFromJson(c.text);
    EXPECT_EQ(data.Admob_Banner_AUID, c.banner) << c.text;
    EXPECT_EQ(data.Admob_Interstitial_AUID, c.interstitial) << c.text;
    EXPECT_EQ(data.Admob_Rewarded_AUID, "") << c.text;
  }
}

TEST(AdConfigurationDataTest, TheShippedDefaultAssetHoldsThreeIdentifiers) {
  // The provider is shared by the whole process, so the previous one is kept here and put back at
  // the end.
  auto previous = platform::Resources::SetProvider(std::make_shared<platform::FolderResourceProvider>(TESSARY_ASSETS_DIR));
  auto asset = AdConfigurationData::LoadAsset("Ads/androidAdConfigurationData");
  ASSERT_NE(asset, nullptr);
  for (const auto* id : {&asset->Admob_Banner_AUID, &asset->Admob_Interstitial_AUID, &asset->Admob_Rewarded_AUID}) {
    ASSERT_TRUE(id->has_value());
    EXPECT_FALSE((*id)->empty());
  }
  EXPECT_EQ(AdConfigurationData::LoadAsset("Ads/no_such_asset"), nullptr);
  platform::Resources::SetProvider(previous);
}

TEST(AdNetworkDataTest, GetAdTypeMatchesHostNamesExactly) {
  // Matching is case sensitive and the accepted spelling is not uniform: Facebook needs its
  // capital and admob must not have one. Unknown and empty hosts give Invalid instead of an error.
  const std::pair<const char*, IAdType> cases[] = {
      {"admob", IAdType::Admob},       {"Facebook", IAdType::Facebook}, {"vungle", IAdType::Vungle},
      {"adcolony", IAdType::AdColony}, {"applovin", IAdType::Applovin}, {"AdMob", IAdType::Invalid},
      {"facebook", IAdType::Invalid},  {"", IAdType::Invalid},          {"unityads", IAdType::Invalid},
  };
  for (const auto& [host, type] : cases) {
    AdNetworkData network;
    network.ad_host = host;
    EXPECT_EQ(network.GetAdType(), type) << host;
  }
}

std::shared_ptr<AdMediationData> Read(const char* text) {
  // The decoded document dies when this function returns, so the result has to own whatever it
  // took from it.
  const Json::Value doc = GenericsJSONParser::JsonDecode(text);
  return AdMediationData::FromJson(&doc);
}

TEST(AdMediationDataTest, RatiosRoundHalfToEvenAndListsMayBeAbsent) {
  // Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -0.5 becomes 0. Rounding
  // halves up would give 3 for the first. The unknown key extra is ignored.
  auto doc = Read(R"({"adnetwork_nonincentive":[{"ad_host":"admob","ad_ratio":2.5,"ad_banners":[
      {"ad_unit_id":"u1","ad_unit_ratio":2.5},{"ad_unit_id":"u2","ad_unit_ratio":3.5},
      {"ad_unit_id":"u3","ad_unit_ratio":-0.5}],"ad_interstitials":[],"extra":1}]})");
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(doc->adnetwork_incentive.has_value());
  ASSERT_TRUE(doc->adnetwork_nonincentive.has_value());
  const AdNetworkData& admob = *doc->adnetwork_nonincentive->at(0);
  EXPECT_EQ(admob.ad_ratio, 2);
  ASSERT_TRUE(admob.ad_banners.has_value());
  EXPECT_EQ(admob.ad_banners->at(0).ad_unit_ratio, 2);
  EXPECT_EQ(admob.ad_banners->at(1).ad_unit_ratio, 4);
  EXPECT_EQ(admob.ad_banners->at(2).ad_unit_ratio, 0);
  EXPECT_FALSE(admob.ad_interstitials.has_value()) << "an empty list reads as absent";
  EXPECT_FALSE(admob.ad_video_list.has_value());
  // These weights stay 0 after parsing; MergeNetworkData derives them from ad_ratio.
  EXPECT_EQ(admob.ad_banner_ratio, 0) << "per-format weights are never read";

  EXPECT_EQ(AdMediationData::FromJson(nullptr), nullptr);
}

TEST(AdMediationDataTest, MalformedNetworksAndUnitsFail) {
  // Each text has one fault: a missing or numeric host, a missing or quoted ratio, a network or
  // unit that is not an object, a unit without its ratio, and 1e12, which is above the 32-bit
  // limit of 2147483647.
  const char* bad[] = {
      R"({"adnetwork_nonincentive":[{"ad_ratio":1}]})",
      R"({"adnetwork_nonincentive":[{"ad_host":5,"ad_ratio":1}]})",
      R"({"adnetwork_nonincentive":[{"ad_host":"admob"}]})",
      R"({"adnetwork_nonincentive":[{"ad_host":"admob","ad_ratio":"1"}]})",
      R"({"adnetwork_nonincentive":["admob"]})",
      R"({"adnetwork_incentive":[{"ad_host":"admob","ad_ratio":1,"ad_video_list":[{"ad_unit_id":"v"}]}]})",
      R"({"adnetwork_incentive":[{"ad_host":"admob","ad_ratio":1,"ad_video_list":[7]}]})",
      R"({"adnetwork_incentive":[{"ad_host":"admob","ad_ratio":1e12}]})",
  };
  for (const char* text : bad) EXPECT_THROW(Read(text), Utils::GameError) << text;
}

TEST(AdMediationDataTest, MergeKeepsNonIncentiveOrderAndTakesVideoDataFromIncentiveEntries) {
  auto doc = Read(R"({
    "adnetwork_nonincentive":[
      {"ad_host":"admob","ad_ratio":70,"ad_banners":[{"ad_unit_id":"b","ad_unit_ratio":1}],
       "ad_video_list":[{"ad_unit_id":"old","ad_unit_ratio":1}]},
      {"ad_host":"vungle","ad_ratio":30}],
    "adnetwork_incentive":[
      {"ad_host":"applovin","ad_ratio":5,"ad_video_list":[{"ad_unit_id":"a1","ad_unit_ratio":1}]},
      {"ad_host":"admob","ad_ratio":40,"ad_video_list":[{"ad_unit_id":"v1","ad_unit_ratio":1}]},
      {"ad_host":"vungle","ad_ratio":9},
      {"ad_host":"applovin","ad_ratio":6}]})");
  // Five distinct steps of merging show in one result. admob and vungle keep their order, with 70
  // and 30 as banner and interstitial weights, and take 40 and 9 as video weights. applovin is
  // appended because only the incentive list names it; its second entry replaces 5 with 6 and,
  // having no list, drops a1.
  const AdNetworkList merged = doc->MergeNetworkData();
  ASSERT_EQ(merged.size(), 3u);
  // The weights are written into objects the document still shares, so merging changes doc as
  // well.
  EXPECT_EQ(merged[0], doc->adnetwork_nonincentive->at(0)) << "the document's own objects are returned";

  const AdNetworkData& admob = *merged[0];
  EXPECT_EQ(admob.ad_host, "admob");
  EXPECT_EQ(admob.ad_banner_ratio, 70);
  EXPECT_EQ(admob.ad_interstitial_ratio, 70);
  EXPECT_EQ(admob.ad_video_ratio, 40);
  ASSERT_TRUE(admob.ad_video_list.has_value());
  EXPECT_EQ(admob.ad_video_list->at(0).ad_unit_id, "v1");
  EXPECT_EQ(admob.ad_banners->at(0).ad_unit_id, "b");

  const AdNetworkData& vungle = *merged[1];
  EXPECT_EQ(vungle.ad_video_ratio, 9);
  EXPECT_FALSE(vungle.ad_video_list.has_value()) << "an absent incentive list replaces too";

  const AdNetworkData& applovin = *merged[2];
  EXPECT_EQ(applovin.ad_host, "applovin");
  EXPECT_EQ(applovin.ad_banner_ratio, 0);
  EXPECT_EQ(applovin.ad_interstitial_ratio, 0);
  EXPECT_EQ(applovin.ad_video_ratio, 6) << "the last occurrence decides";
  EXPECT_FALSE(applovin.ad_video_list.has_value());
}

// Only an incentive entry of the same host replaces a network's video units: one listed
// among the non-incentive networks alone keeps its own, at a video weight of 0.
TEST(AdMediationDataTest, ANonIncentiveNetworkKeepsItsOwnVideoUnitsAtNoWeight) {
  auto doc = Read(R"({
    "adnetwork_nonincentive":[{"ad_host":"admob","ad_ratio":3,"ad_video_list":[{"ad_unit_id":"own","ad_unit_ratio":1}]}],
    "adnetwork_incentive":[{"ad_host":"vungle","ad_ratio":1}]})");
  // vungle is appended after admob because only the incentive list names it, which makes two
  // entries.
  const AdNetworkList merged = doc->MergeNetworkData();
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0]->ad_video_ratio, 0);
  ASSERT_TRUE(merged[0]->ad_video_list.has_value());
  EXPECT_EQ(merged[0]->ad_video_list->at(0).ad_unit_id, "own");
}

TEST(AdMediationDataTest, AnEmptyIncentiveListMergesAsAbsentAndRepeatedNonIncentiveHostsFail) {
  auto doc = Read(R"({"adnetwork_nonincentive":[{"ad_host":"admob","ad_ratio":1}],"adnetwork_incentive":[]})");
  EXPECT_FALSE(doc->adnetwork_incentive.has_value());
  const AdNetworkList merged = doc->MergeNetworkData();
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0]->ad_video_ratio, 0);

  // A repeated host is accepted by the parser and fails only on merging. Repeats among incentive
  // entries are allowed, and there the last one wins.
  auto twice = Read(R"({"adnetwork_nonincentive":[{"ad_host":"admob","ad_ratio":1},{"ad_host":"admob","ad_ratio":2}]})");
  EXPECT_THROW(twice->MergeNetworkData(), Utils::InvalidOperationError);
}

}  // namespace
