// The small enumerations the whole advertising layer shares.
#pragma once

#include <cstdint>
#include <string_view>

namespace Framework::Model::Ads {

// An advertising network.
enum class IAdType : std::int32_t { Invalid = 0, Admob = 1, Facebook = 2, Vungle = 3, AdColony = 4, Applovin = 5, UnityAds = 6 };
// A banner size; Custom is computed from the screen.
enum class IAdSize : std::int32_t { Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3, SmartBanner = 4, Custom = 5 };
// Where a banner goes; Custom places it at computed screen coordinates.
enum class IAdPosition : std::int32_t { Top = 0, Bottom = 1, Custom = 2 };
// The optional audience gender of an ad request.
enum class IAdGender : std::int32_t { Unknown = 0, Male = 1, Female = 2 };

// The enumeration's own name ("Admob", "Vungle"), as log lines print it.
std::string_view ToString(IAdType type);

}  // namespace Framework::Model::Ads
