// The game's fixed values: geometry and timing, colours, the level catalogue, scene
// names, preference keys and audio ids (C), and the service layer's keys
// (Framework::C). Nothing here changes at run time; the lists are built once and
// handed out read-only; a user that needs to change one works on a copy.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace C {

// A colour as stored: red, green, blue, alpha bytes (0 to 255).
struct Color32 {
  std::uint8_t r, g, b, a;
  // The colour as the renderer takes it: each byte divided by 255.
  constexpr glm::vec4 ToVec4() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

namespace GameplayConfig {

inline constexpr float DesignTileWidth = 64.0f;   // one board cell, level-file pixels
inline constexpr float TileWidth = 1.0f;          // one board cell, world units
inline constexpr float TileHeight = 0.1f;         // floor tile thickness; objects stand at half
inline constexpr float BoundaryTileWidth = 0.7f;  // world units
inline constexpr float SpeedBoxMove = 700.0f;     // roll turning speed, degrees per second
inline constexpr float TimeTileShowInSeconds = 0.5f;
inline constexpr float TimeCubeShowInSeconds = 1.0f;
inline constexpr float TimeDelayEffectSmokeInSeconds = 1.2f;     // paint splash lifetime
inline constexpr float TimeDelayEffectFireworkInSeconds = 2.6f;  // celebration length
inline constexpr float DelayShowHintInSeconds = 5.0f;            // a hint closes by itself after
inline constexpr float SizeTextHintOfTileColor = 0.14f;          // scale of a colour tile's badge
inline constexpr float DelayShowSkipInSeconds = 10.0f;           // play before skip is offered
inline constexpr float MinimumCameraSize = 40.0f;                // board camera, degrees of view

// Colour index k (0..7) of a level: the cube takes CubeColors[k] (Color(k+1)) and
// painted tiles take TileColors[k] (ColorTile(k+1)).
inline constexpr std::size_t ColorCount = 8;
inline constexpr std::array<Color32, ColorCount> CubeColorBytes{{
    {110, 207, 198, 255}, {135, 198, 68, 255}, {229, 73, 74, 255}, {212, 162, 43, 255},
    {159, 121, 227, 255}, {222, 204, 58, 255}, {86, 129, 236, 255}, {205, 55, 159, 255}}};
inline constexpr std::array<Color32, ColorCount> TileColorBytes{{
    {105, 207, 198, 255}, {133, 193, 70, 255}, {229, 60, 61, 255}, {202, 154, 39, 255},
    {149, 103, 229, 255}, {219, 198, 66, 255}, {75, 118, 229, 255}, {198, 46, 151, 255}}};

inline constexpr glm::vec4 Color1 = CubeColorBytes[0].ToVec4();
inline constexpr glm::vec4 Color2 = CubeColorBytes[1].ToVec4();
inline constexpr glm::vec4 Color3 = CubeColorBytes[2].ToVec4();
inline constexpr glm::vec4 Color4 = CubeColorBytes[3].ToVec4();
inline constexpr glm::vec4 Color5 = CubeColorBytes[4].ToVec4();
inline constexpr glm::vec4 Color6 = CubeColorBytes[5].ToVec4();
inline constexpr glm::vec4 Color7 = CubeColorBytes[6].ToVec4();
inline constexpr glm::vec4 Color8 = CubeColorBytes[7].ToVec4();
inline constexpr glm::vec4 ColorTile1 = TileColorBytes[0].ToVec4();
inline constexpr glm::vec4 ColorTile2 = TileColorBytes[1].ToVec4();
inline constexpr glm::vec4 ColorTile3 = TileColorBytes[2].ToVec4();
inline constexpr glm::vec4 ColorTile4 = TileColorBytes[3].ToVec4();
inline constexpr glm::vec4 ColorTile5 = TileColorBytes[4].ToVec4();
inline constexpr glm::vec4 ColorTile6 = TileColorBytes[5].ToVec4();
inline constexpr glm::vec4 ColorTile7 = TileColorBytes[6].ToVec4();
inline constexpr glm::vec4 ColorTile8 = TileColorBytes[7].ToVec4();

inline constexpr std::array<glm::vec4, ColorCount> CubeColors{Color1, Color2, Color3, Color4,
                                                              Color5, Color6, Color7, Color8};
inline constexpr std::array<glm::vec4, ColorCount> TileColors{
    ColorTile1, ColorTile2, ColorTile3, ColorTile4, ColorTile5, ColorTile6, ColorTile7, ColorTile8};

// Level catalogue. A pool map keeps its pools in pool-number order (1, 2, 3, 4, 5).
using LevelList = std::vector<std::string>;
using LevelPoolMap = std::map<int, LevelList>;

// "level_easy_1" ... "level_easy_11": the player's levels 1 to 11, in order.
const LevelList& DefaultLevels();
// Pool number -> level names, in draw order.
const LevelPoolMap& LevelPools();
// After the default levels the pools are drawn from in this repeating order.
const std::vector<int>& PoolFormula();

// True for the catalogue's name form only: "level_easy_N", "level_hard_N" or
// "level_bonus_N" with N a decimal number >= 1 without leading zeros. Only such
// names may become a resource path.
bool IsLevelName(std::string_view name);

}  // namespace GameplayConfig

namespace Scenes {
inline constexpr char Entrance[] = "Entrance";  // the first scene: start-up
inline constexpr char Tessary[] = "Tessary";    // the gameplay scene
inline constexpr char Loading[] = "Loading";    // the loading overlay
inline constexpr char Home[] = "Home";          // known to analytics only
inline constexpr char Gameplay[] = "Gameplay";  // known to analytics only
namespace Popups {
inline constexpr char Settings[] = "Settings";
inline constexpr char MessageBox[] = "MessageBox";
}  // namespace Popups
}  // namespace Scenes

// Keys in the engine's preference store.
namespace PlayerPrefKeys {
inline constexpr char IsEnableMusic[] = "is_enable_music";  // integer 0/1
inline constexpr char IsEnableSound[] = "is_enable_sound";  // integer 0/1
inline constexpr char JoinDate[] = "join_date";             // text "yyyyMMdd"
inline constexpr char TotalShowGameOverCount[] = "total_show_game_over_count";  // integer
inline constexpr char IsTapticEnable[] = "is_enable_haptic";                   // integer 0/1
namespace GameConfig {
inline constexpr char CurrentLevel[] = "key_current_level";             // integer
inline constexpr char CurrentLevelMapId[] = "key_current_level_map_id";  // text
inline constexpr char IgnoreLevels[] = "_key_ignore_levels";            // JSON array of text
inline constexpr char CurrentPoolIndex[] = "key_current_pool_index";    // integer
inline constexpr char CurrentLevelState[] = "key_current_level_state";  // text: JSON, the level in play and its name
}  // namespace GameConfig
namespace GameSession {
inline constexpr char SessionOfDay[] = "key_game_session_session_of_day";  // text "yyyyMMdd"
}  // namespace GameSession
namespace Rate {
inline constexpr char HasShowRate[] = "has_show_rate";                        // integer 0/1
inline constexpr char NextSessionToShowRate[] = "next_session_to_show_rate";  // integer
}  // namespace Rate
}  // namespace PlayerPrefKeys

// Ids under which the audio catalogue holds its clips.
namespace AudioIds {
namespace Music {}  // no music ids yet
namespace Sound {
inline constexpr char ButtonClick[] = "button_click";
inline constexpr char CubeFlipFinish[] = "flip_sfx_final";
inline constexpr char LevelFinish[] = "finish_level_sfx";
}  // namespace Sound
}  // namespace AudioIds

}  // namespace C

// The AdMob application identifier is a value of the build: pass
// -DTESSARY_ADMOB_APP_ID="\"ca-app-pub-...~...\"" for a release. The default is the
// network's public sample identifier, which only ever serves test ads.
#ifndef TESSARY_ADMOB_APP_ID
#define TESSARY_ADMOB_APP_ID "ca-app-pub-3940256099942544~3347511713"
#endif

// The test-device identifier sent with every ad request: 32 hexadecimal digits, a value
// of the build (-DTESSARY_ADMOB_TEST_DEVICE_ID="\"...\""); the services settings may
// replace it at run time.
#ifndef TESSARY_ADMOB_TEST_DEVICE_ID
#define TESSARY_ADMOB_TEST_DEVICE_ID "5E1A2B9C7D004F3E8A6B1C2D3E4F5A6B"
#endif

namespace Framework::C {

inline constexpr char androidAdConfigurationPath[] = "Ads/androidAdConfigurationData";
inline constexpr char AdConfigurationKey[] = "AdConfigurationKey";
inline constexpr char AdmobAppId[] = TESSARY_ADMOB_APP_ID;
inline constexpr char AdmobTestDeviceId[] = TESSARY_ADMOB_TEST_DEVICE_ID;
inline constexpr char AdmobSimulatorDevice[] = "SIMULATOR";

// Remote configuration keys.
inline constexpr char Firebase_BannerIDKey[] = "admob_banner_id_android";
inline constexpr char Firebase_InterstitialIDKey[] = "admob_interstitial_id_android";
inline constexpr char Firebase_RewardedIDKey[] = "admob_reward_id_android";
inline constexpr char Firebase_Use_Padding_Banner_Key[] = "use_padding_banner_android";
inline constexpr char Firebase_Padding_Banner_X_Value_Key[] = "padding_banner_x_value_android";
inline constexpr char Firebase_Padding_Banner_Y_Value_Key[] = "padding_banner_y_value_android";
inline constexpr char FirebaseGameOverCountShowRateKey[] = "game_over_count_show_rate_android";
inline constexpr char Firebase_EnableAdsKey[] = "enable_ads_android";
inline constexpr char Firebase_EnableRewardAdsKey[] = "enable_reward_ads_android";

// Preference keys and the defaults read with them.
inline constexpr char Use_Padding_Banner_Key[] = "use_padding_banner";
inline constexpr int DefaultUsePaddingBanner = 1;
inline constexpr char Padding_Banner_X_Value_Key[] = "padding_banner_x_value";
inline constexpr int DefaultPaddingBannerXValue = 5;
inline constexpr char Padding_Banner_Y_Value_Key[] = "padding_banner_Y_value";  // capital Y
inline constexpr int DefaultPaddingBannerYValue = 15;
inline constexpr char GameOverCountShowRateKey[] = "game_over_count_show_rate";
inline constexpr int DefaultGameOverCountShowRate = 20;
inline constexpr char Enable_Ads_Key[] = "enable_ads";
inline constexpr int DefaultEnableAds = 1;
inline constexpr char Enable_Reward_Ads_Key[] = "enable_reward_ads";
inline constexpr int DefaultEnableRewardAds = 1;

}  // namespace Framework::C
