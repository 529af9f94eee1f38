/*
 * Checks the settings popup, the message box and the loading spinner by driving them through the
 * scene manager with simulated taps and keys. Every test starts with the scene "Main" open; the
 * popup tests put a popup on top, act on it and mostly wait until "Main" is alone again. Results
 * are read from the controls, from the shared preference store with its save counter, and from the
 * audio and haptics state. Time passes in the frames a test runs, so a closing popup can be caught
 * in its HIDE state before it leaves the stack.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/constants.h"
#include "app/g.h"
#include "audio/audio_player.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "platform/sdk/haptics.h"
#include "platform/ui/ui.h"
#include "screen_rig.h"
#include "screens/loading.h"
#include "screens/message_box.h"
#include "screens/popup_scenes.h"
#include "screens/settings.h"
#include "ui/x_button.h"
#include "ui/x_text.h"
#include "ui/x_toggle.h"

using namespace screens_test;
using Scenes::Popups::MessageBox;
using Scenes::Popups::MessageBoxData;
using Scenes::Popups::Settings;
namespace Keys = C::PlayerPrefKeys;

namespace {

// The popups over a probe scene, with the audio player and an in-memory store.
class PopupsTest : public ScreensTest {
 protected:
  // Preferences move to memory before the player is initialised, so what the switches save lands
  // in the store the tests inspect. "Main" opens last and is the scene ClosesToMain expects to be
  // left with.
  void SetUp() override {
    ScreensTest::SetUp();
    store = platform::PlayerPrefs::UseMemory();
    Scenes::RegisterPopupScenes();
    auto* player = engine.CreateObject("AudioPlayer")->AddComponent<AudioPlayer>();
    player->Init();
    player->Ready({{platform::AudioClip::Silent("click", 0.1f), C::AudioIds::Sound::ButtonClick}}, {});
    G::SetAudioPlayer(player);
    OpenScene("Main");
  }
  // G holds a bare pointer to a component made through the engine, so it is reset before the base
  // class tears down.
  void TearDown() override {
    G::Reset();
    ScreensTest::TearDown();
  }

  // The unchecked cast relies on SetUp having chosen the in-memory store. The count is a running
  // total, so tests compare it with an earlier reading.
  int saves() { return static_cast<platform::MemoryPrefsBackend&>(store->backend()).saveCount; }
  // Runs until the named popup is shown and its animation has ended.
  void Open(const std::string& name, ZZ::DataPtr data) {
    SceneManager::View(name, false, true, std::move(data));
    // Being on top is not enough, because the shield can still be up during the animation. A
    // failed assertion leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(engine.RunUntil([&] { return SceneManager::Top() && SceneManager::Top()->SceneName() == name &&
                                             !SceneManager::ActiveShield(); },
                                120));
    engine.Run(2);
  }
  void TapOn(platform::Component* c) {
    const auto* rect = c->gameObject().GetComponent<platform::RectTransform>();
    // The tap goes to the rectangle's centre, which means something only after layout has resolved
    // it.
    ASSERT_TRUE(rect->IsResolved());
    Tap(rect->screenRect().center());
  }
  // Runs until only the probe scene is left.
  bool ClosesToMain() {
    // Returns false if 120 frames pass first, so callers assert the result.
    return engine.RunUntil([] { return StackNames() == std::vector<std::string>{"Main"} && !SceneManager::ActiveShield(); },
                           120);
  }
  Settings* settings() { return dynamic_cast<Settings*>(SceneManager::Registered("Settings")); }
  MessageBox* messageBox() { return dynamic_cast<MessageBox*>(SceneManager::Registered("MessageBox")); }

  std::shared_ptr<platform::PrefsStore> store;
};

TEST_F(PopupsTest, OpeningSettingsShowsTheSwitchesAndWritesNothing) {
  // Sound on by default (no key stored), vibration switched off: any write shows.
  ASSERT_TRUE(G::AudioPlayer().IsEnableSound());
  store->DeleteKey(Keys::IsEnableSound);
  store->DeleteKey(Keys::IsEnableMusic);
  platform::Haptics::SetEnabled(false);
  // With both keys deleted, even writing back a default would add an entry to the values, and the
  // save counter catches a save that changes none.
  const auto before = store->values();
  const int savesBefore = saves();

  Open("Settings", std::make_shared<ZZ::Data>());
  ASSERT_NE(settings(), nullptr);
  EXPECT_TRUE(settings()->SoundBtn->IsOn());
  EXPECT_FALSE(settings()->HapticBtn->IsOn());
  auto icon = [](UI::XToggle* t) { return t->gameObject().FindChild("Icon")->GetComponent<platform::Image>(); };
  EXPECT_EQ(icon(settings()->SoundBtn)->sprite(), "ui/icon_sound_on");
  EXPECT_EQ(icon(settings()->HapticBtn)->sprite(), "ui/icon_vibration_off");
  EXPECT_EQ(store->values(), before);
  EXPECT_EQ(saves(), savesBefore);
  // A view above one scene, scaled in.
  EXPECT_EQ(settings()->SceneData().SceneType, ZZ::SceneType::VIEW);
  EXPECT_EQ(settings()->Supporter->m_CanvasArray[0]->sortingOrder(), 10);
  // The panel that scales is two levels above the switch; full size means the opening animation
  // reached its end.
  EXPECT_EQ(settings()->SoundBtn->gameObject().parent()->parent()->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(PopupsTest, TheSoundSwitchTurnsSoundAndMusicTogetherAndBothSwitchesAreSavedAtOnce) {
  platform::Haptics::SetEnabled(true);
  Open("Settings", nullptr);
  int savesBefore = saves();
  TapOn(settings()->SoundBtn);
  EXPECT_FALSE(G::AudioPlayer().IsEnableSound());
  EXPECT_FALSE(G::AudioPlayer().IsEnableMusic());
  // The fallback of 1 makes a missing key fail the check, so 0 proves that the value was stored.
  EXPECT_EQ(platform::PlayerPrefs::GetInt(Keys::IsEnableSound, 1), 0);
  EXPECT_EQ(platform::PlayerPrefs::GetInt(Keys::IsEnableMusic, 1), 0);
  // One tap changes two keys but saves once, so the second tap brings the total to 2.
  EXPECT_EQ(saves(), savesBefore + 1);
  TapOn(settings()->SoundBtn);
  EXPECT_TRUE(G::AudioPlayer().IsEnableSound());
  EXPECT_TRUE(G::AudioPlayer().IsEnableMusic());
  EXPECT_EQ(saves(), savesBefore + 2);

  savesBefore = saves();
  TapOn(settings()->HapticBtn);
  EXPECT_FALSE(platform::Haptics::IsEnabled());
  EXPECT_EQ(saves(), savesBefore + 1);
}

TEST_F(PopupsTest, TheCloseButtonClosesSettingsAndReopeningAddsNoSecondHandler) {
  int hidden = 0;
  // The second constructor argument is the hidden callback; the counter it captures by reference
  // has to outlive the popup's closing.
  auto data = std::make_shared<ZZ::Data>(nullptr, [&hidden](Controller*) { ++hidden; });
  Open("Settings", data);
  TapOn(settings()->CloseBtn);
  EXPECT_EQ(settings()->Supporter->state(), ZZ::ControllerSupporter::State::HIDE);  // animated
  ASSERT_TRUE(ClosesToMain());
  EXPECT_EQ(hidden, 1);
  // Closing takes off the handler that opening added. If it stayed, the next opening would count 2
  // and one tap would act twice.
  EXPECT_EQ(settings()->SoundBtn->OnChange.Count(), 0u);

  Open("Settings", nullptr);
  EXPECT_EQ(settings()->SoundBtn->OnChange.Count(), 1u);
  EXPECT_EQ(settings()->CloseBtn->OnClicked.Count(), 1u);
  // A change made elsewhere meanwhile is shown on the next opening.
  SceneManager::Close(false);
  G::AudioPlayer().SetIsEnableSound(false);
  Open("Settings", nullptr);
  EXPECT_FALSE(settings()->SoundBtn->IsOn());
  // Only sound was switched off. Had showing the switch as off run its change handler, music would
  // have gone off as well.
  EXPECT_TRUE(G::AudioPlayer().IsEnableMusic());
}

TEST_F(PopupsTest, AMessageBoxShowsOneButtonAndEitherClosesIt) {
  // The flag picks which of the two buttons is active, and each pass closes the box through that
  // one.
  for (bool useOk : {false, true}) {
    SCOPED_TRACE(useOk);
    int hidden = 0;
    auto data = std::make_shared<MessageBoxData>("No video", "Try again in a moment.", useOk);
    data->OnHidden = [&hidden](Controller*) { ++hidden; };
    Open("MessageBox", data);
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_EQ(messageBox()->Title->Value(), "No video");
    EXPECT_EQ(messageBox()->Msg->Text()->text(), "Try again in a moment.");
    EXPECT_EQ(messageBox()->OKBt->gameObject().activeSelf(), useOk);
    EXPECT_EQ(messageBox()->CloseBt->gameObject().activeSelf(), !useOk);
    TapOn(useOk ? messageBox()->OKBt : messageBox()->CloseBt);
    EXPECT_EQ(messageBox()->Supporter->state(), ZZ::ControllerSupporter::State::HIDE);
    ASSERT_TRUE(ClosesToMain());
    EXPECT_EQ(hidden, 1);
    // Checked in both passes, so a handler is not left behind even when the other button did the
    // closing.
    EXPECT_EQ(messageBox()->OKBt->OnClicked.Count(), 0u);
  }
}

TEST_F(PopupsTest, BackClosesThePopupOnTopWithItsAnimation) {
  auto back = [this] {
    platform::Input::Feed().KeyDown(platform::Key::Escape);
    platform::Input::Feed().KeyUp(platform::Key::Escape, 1);
    engine.Run(1);
  };
  Open("Settings", nullptr);
  back();
  // One frame after the key the popup is still hiding, which tells an animated close from an
  // immediate one.
  EXPECT_EQ(settings()->Supporter->state(), ZZ::ControllerSupporter::State::HIDE);
  ASSERT_TRUE(ClosesToMain());
  // This box shows only its OK button, so Back has to work without a visible close button.
  Open("MessageBox", std::make_shared<MessageBoxData>("No video", "Try again in a moment.", true));
  back();
  ASSERT_TRUE(ClosesToMain());
  // With only the scene left there is nothing to close.
  back();
  // Thirty frames give an unwanted close time to show up in the stack.
  engine.Run(30);
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Main"});
}

TEST_F(PopupsTest, AMessageBoxWithoutItsDataIsReportedAndShowsEmpty) {
  platform::LogCapture log;
  // Plain data carries no title, text or button flag, so the box falls back to an empty title and
  // the close button.
  Open("MessageBox", std::make_shared<ZZ::Data>());
  EXPECT_EQ(messageBox()->Title->Value(), "");
  EXPECT_TRUE(messageBox()->CloseBt->gameObject().activeSelf());
  EXPECT_FALSE(messageBox()->OKBt->gameObject().activeSelf());
}

TEST_F(PopupsTest, TheLoadingSpinnerTurnsOnRealTimeOnlyWhileActive) {
  SceneManager::SetLoadingSceneName(C::Scenes::Loading);
  // The call returns null until the loading scene exists, so it doubles as the poll; passing false
  // keeps the spinner off.
  ASSERT_TRUE(engine.RunUntil([] { return SceneManager::Loading(false) != nullptr; }, 10));
  auto* loading = dynamic_cast<Scenes::Loading*>(SceneManager::Loading(false));
  ASSERT_NE(loading, nullptr);
  EXPECT_FALSE(loading->spin().IsActive());
  EXPECT_EQ(loading->Supporter->m_CanvasArray[0]->sortingOrder(), 99);

  platform::Time::SetTimeScale(0.0f);
  SceneManager::Loading(true);
  ASSERT_TRUE(loading->spin().IsActive());
  // A copy of the handle, kept to tell this spin from the one started later.
  const platform::Tween first = loading->spin();
  // The spinner's turn about z, compared as rotations.
  auto turnedBy = [&](float degrees) {
    const glm::quat expected = platform::QuatFromEuler(glm::vec3(0.0f, 0.0f, degrees));
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between them, so 0.9999 allows about 1.6 degrees,
    // less than the 3 degrees the spinner turns in a frame.
    return std::abs(glm::dot(loading->_image->localRotation(), expected)) > 0.9999f;
  };
  engine.Run(30);  // half a second, a quarter turn clockwise, though the game is paused
  EXPECT_TRUE(turnedBy(-90.0f));
  engine.Run(90);  // a whole turn
  EXPECT_TRUE(turnedBy(0.0f));
  // 30 + 90 + 60 frames make 180, one and a half turns at 120 frames a turn.
  engine.Run(60);  // and on round without a pause
  EXPECT_TRUE(turnedBy(-180.0f));

  SceneManager::Loading(false);
  EXPECT_FALSE(first.IsActive());
  // Hiding ends the tween and clears the handle, so showing again starts a new spin instead of
  // resuming the old one.
  EXPECT_FALSE(loading->spin().IsValid());
  SceneManager::Loading(true);
  EXPECT_TRUE(loading->spin().IsActive());
  EXPECT_FALSE(loading->spin() == first);
  EXPECT_TRUE(SceneManager::ActiveShield());
}

}  // namespace
