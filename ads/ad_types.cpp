/*
 * Maps each network value to a string literal, so the returned view stays valid for the whole run.
 */
#include "ads/ad_types.h"

namespace Framework::Model::Ads {

std::string_view ToString(IAdType type) {
  switch (type) {
    case IAdType::Invalid: return "Invalid";
    case IAdType::Admob: return "Admob";
    case IAdType::Facebook: return "Facebook";
    case IAdType::Vungle: return "Vungle";
    case IAdType::AdColony: return "AdColony";
    case IAdType::Applovin: return "Applovin";
    case IAdType::UnityAds: return "UnityAds";
  }
  // Reached by a value outside 0 to 6, for instance one cast from an integer.
  return "Invalid";
}

}  // namespace Framework::Model::Ads
