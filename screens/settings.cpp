#include "screens/settings.h"

#include "app/constants.h"
#include "app/g.h"
#include "audio/audio_player.h"
#include "platform/data/prefs.h"
#include "platform/sdk/haptics.h"
#include "screens/framework/scene_manager.h"
#include "ui/x_button.h"
#include "ui/x_toggle.h"

namespace Scenes::Popups {

std::string Settings::SceneName() const { return C::Scenes::Popups::Settings; }

void Settings::OnActive(ZZ::DataPtr) { updateUI(); }

void Settings::updateUI() {
  SoundBtn->SetIsOn(G::AudioPlayer().IsEnableSound());
  HapticBtn->SetIsOn(platform::Haptics::IsEnabled());
}

void Settings::OnShown() {
  CloseBtn->OnClicked += [this](UI::XButton&) { onClose(); };
  SoundBtn->OnChange += [this](bool isOn, UI::XToggle& target) { onSoundChanged(isOn, target); };
  HapticBtn->OnChange += [this](bool isOn, UI::XToggle& target) { onTapticChanged(isOn, target); };
  updateUI();
}

void Settings::OnHidden() {
  CloseBtn->RemoveAllListeners();
  SoundBtn->RemoveAllListeners();
  HapticBtn->RemoveAllListeners();
}

// One switch for both: off silences sound effects and music, on enables both. Saved at
// once, as the vibration switch is: a kill before the next save must not undo it.
void Settings::onSoundChanged(bool isOn, UI::XToggle&) {
  G::AudioPlayer().SetIsEnableSound(isOn);
  G::AudioPlayer().SetIsEnableMusic(isOn);
  platform::PlayerPrefs::Save();
}

void Settings::onTapticChanged(bool isOn, UI::XToggle&) {
  platform::Haptics::SetEnabled(isOn);
  platform::PlayerPrefs::Save();
}

void Settings::onClose() { ZZ::SceneManager::Close(true); }

}  // namespace Scenes::Popups
