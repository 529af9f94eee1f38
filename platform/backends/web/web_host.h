// The browser as the engine's host: the log on the console, settings from the page
// address, preferences in localStorage, sound through Web Audio and vibration through
// navigator.vibrate. The web front end installs these at start, before the game exists.
#pragma once

#include <memory>

#include "platform/audio/audio.h"
#include "platform/core/system.h"
#include "platform/data/storage_prefs.h"

namespace platform::web {

// Where the page unpacks its bundle of level files, pictures and clips.
inline constexpr const char* kAssetsFolder = "/assets";

// The folder of the player's files in the page's memory file system (preferences
// themselves are kept in localStorage).
inline constexpr const char* kDataFolder = "/data";

// The services' settings (platform/sdk/services_config.h) a build may ship in its
// bundle: assets/services.json.
inline constexpr const char* kServicesFile = "services.json";

// The host: log lines go to the console. Settings: TESSARY_ASSETS is the unpacked
// bundle; TESSARY_SERVICES_FILE is its services.json when it has one; from the page
// address's query, TESSARY_LOG ("?TESSARY_LOG=debug") and TESSARY_REMOTE_CONFIG, an
// address on the page's own server ("?TESSARY_REMOTE_CONFIG=config.json"). Nothing
// else from the address becomes a setting.
std::shared_ptr<System> MakeWebSystem();

// localStorage as a store of named texts.
std::shared_ptr<TextStorage> MakeLocalStorage();

// Web Audio as the audio output; none when the browser has no Web Audio.
std::shared_ptr<AudioOutput> MakeWebAudioOutput();

// Haptic impacts as short vibrations, where the browser can vibrate.
void InstallVibration();

}  // namespace platform::web
