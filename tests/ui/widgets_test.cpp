/*
 * Places UI widgets on a 1080 by 1920 canvas and drives them with simulated touches, frame by
 * frame. Touches go in through the input feed and take effect as the engine runs; sounds are read
 * back from the headless audio log, and other results from the widgets or the lists their handlers
 * fill. Two further fixtures build on the basic one and call its SetUp first, since they need its
 * canvas. The screen, the feed, the audio log and the player registered with G are global, so they
 * outlast a single engine unless cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/g.h"
#include "audio/audio_player.h"
#include "input/swipe_manager.h"
#include "platform/audio/audio_log.h"
#include "platform/core/engine.h"
#include "platform/data/prefs.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/ui/ui.h"
#include "ui/button_holder.h"
#include "ui/layout_helper.h"
#include "ui/x_button.h"
#include "ui/x_text.h"
#include "ui/x_toggle.h"

using namespace platform;
using UI::XButton;
using UI::XToggle;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// One full-screen canvas with an event system and an audio player that knows the
// click sounds; widgets are made on it and tapped through the input feed.
class Widgets : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    store = PlayerPrefs::UseMemory();
    engine.CreateObject("EventSystem")->AddComponent<EventSystem>();
    canvas = &engine.CreateObject("Canvas")->AddComponent<Canvas>()->gameObject();
    auto* audio = engine.CreateObject("AudioPlayer")->AddComponent<AudioPlayer>();
    audio->Init();
    audio->Ready({{AudioClip::Silent("button_click", 0.1f), "button_click"}, {AudioClip::Silent("pop", 0.1f), "pop"}},
                 {});
    G::SetAudioPlayer(audio);
    // The log is shared by the whole process, so starts recorded by earlier tests would otherwise
    // be counted here.
    Audio::HeadlessLog().Clear();
  }
  void TearDown() override {
    // G was given a raw pointer to a player made by this engine, and the engine is destroyed only
    // after TearDown; the pointer is dropped while it is still valid.
    G::Reset();
    Screen::Reset();
  }

  // Without a parent the object goes on the canvas, which SetUp must have created by then.
  GameObject* Rect(const std::string& name, glm::vec2 center, glm::vec2 size, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent ? parent : canvas);
    o->AddComponent<RectTransform>()->Place(glm::vec2(0.0f), size, center);
    return o;
  }
  // An image with a platform button and an XButton over it, at `center`.
  XButton* MakeXButton(glm::vec2 center, XButton::Parts parts = {}) {
    GameObject* o = Rect("Button", center, {200, 100});
    auto* image = o->AddComponent<Image>("btn_normal");
    // A button set by the caller is replaced, whereas an image is kept if one was given. The
    // platform parts are added first because XButton receives them at construction.
    parts.button = o->AddComponent<Button>();
    if (!parts.image) parts.image = image;
    return o->AddComponent<XButton>(parts);
  }
  // The feed only takes the touch; the frames run here deliver it, so a test can check the outcome
  // as soon as this returns.
  void Tap(glm::vec2 p) {
    Input::Feed().TouchBegin(0, p);
    Input::Feed().TouchEnd(0, p, 1);
    engine.Run(3, kStep);
  }
  // Counts the starts of one clip since the log was last cleared.
  int ClickSounds(const char* id = "button_click") { return static_cast<int>(Audio::HeadlessLog().Starts(id).size()); }

  Engine engine;
  std::shared_ptr<PrefsStore> store;
  GameObject* canvas = nullptr;
};

TEST_F(Widgets, XButtonPressSoundsAndClicksByItsEnabledState) {
  struct Case {
    const char* what;
    std::string audioId;
    bool soundEnable;
    bool enable;
    const char* sound;  // played on press, or none
    std::vector<std::string> heard;
  };
  const std::vector<Case> cases = {
      {"enabled, default sound", "", true, true, "button_click", {"clicked"}},
      {"enabled, own sound", "pop", true, true, "pop", {"clicked"}},
      {"enabled, sound off", "", false, true, nullptr, {"clicked"}},
      {"disabled", "", true, false, nullptr, {"disabled clicked"}},
  };
  for (const Case& c : cases) {
    Audio::HeadlessLog().Clear();
    XButton::Parts parts;
    parts.audioId = c.audioId;
    parts.soundEnable = c.soundEnable;
    XButton* b = MakeXButton({540, 960}, parts);
    b->SetEnable(c.enable);
    std::vector<std::string> heard;
    // Also checks that the event passes the button that was tapped.
    b->OnClicked += [&heard, b](XButton& who) { heard.push_back(&who == b ? "clicked" : "someone else"); };
    b->OnDisableClicked += [&heard](XButton&) { heard.push_back("disabled clicked"); };
    Tap({540, 960});
    EXPECT_EQ(heard, c.heard) << c.what;
    // Adding up both clips catches a wrong sound as well as a missing or doubled one; the check
    // below then names the right clip.
    EXPECT_EQ(ClickSounds("button_click") + ClickSounds("pop"), c.sound ? 1 : 0) << c.what;
    if (c.sound) {
      EXPECT_EQ(ClickSounds(c.sound), 1) << c.what;
    }

    // Handlers added through the events go with RemoveAllListeners.
    b->RemoveAllListeners();
    Tap({540, 960});
    // The list still holds the first tap's entry, so an unchanged list means the second tap added
    // nothing.
    EXPECT_EQ(heard, c.heard) << c.what;
    // The next case puts its button on the same spot, so this one must be gone to keep it from
    // taking the taps.
    engine.DestroyImmediate(&b->gameObject());
  }
}

TEST_F(Widgets, XButtonShowsItsStateBySpriteSwapOrByInteractivity) {
  XButton::Parts withSprites;
  withSprites.spriteNormal = "skip_on";
  withSprites.spriteDisable = "skip_off";
  XButton* swapped = MakeXButton({300, 300}, withSprites);
  // With no disabled sprite there is nothing to swap to, so this button shows its state by
  // interactivity and keeps the image it was made with.
  XButton::Parts oneSprite;
  oneSprite.spriteNormal = "skip_on";
  XButton* gated = MakeXButton({800, 300}, oneSprite);

  swapped->SetEnable(false);
  gated->SetEnable(false);
  EXPECT_EQ(swapped->button()->targetGraphic()->sprite(), "skip_off");
  // The swapped button stays interactable, because its sprite alone shows the state.
  EXPECT_TRUE(swapped->button()->interactable());
  EXPECT_EQ(gated->button()->targetGraphic()->sprite(), "btn_normal");
  EXPECT_FALSE(gated->button()->interactable());

  // The gated one still reports disabled clicks: the event system reaches it anyway.
  int disabledClicks = 0;
  gated->OnDisableClicked += [&disabledClicks](XButton&) { ++disabledClicks; };
  Tap({800, 300});
  EXPECT_EQ(disabledClicks, 1);

  swapped->SetEnable(true);
  gated->SetEnable(true);
  EXPECT_EQ(swapped->button()->targetGraphic()->sprite(), "skip_on");
  EXPECT_TRUE(gated->button()->interactable());
}

TEST_F(Widgets, XButtonAndXTextCaptionsAndColours) {
  GameObject* label = Rect("Label", {540, 960}, {200, 50});
  // Has to come before XText, which picks up the Text on its own object and throws when there is
  // none, as the bare object at the end shows.
  auto* text = label->AddComponent<Text>();
  auto* x = label->AddComponent<UI::XText>();
  x->SetValue("Level 12");
  x->SetColor({1, 0, 0, 1});
  EXPECT_EQ(text->text(), "Level 12");
  EXPECT_EQ(x->Text(), text);
  EXPECT_EQ(x->Color(), glm::vec4(1, 0, 0, 1));

  XButton::Parts parts;
  // Hands the button the label used above, so the new caption is read from that same Text.
  parts.text = text;
  XButton* b = MakeXButton({540, 500}, parts);
  b->SetText("Skip");
  b->SetColor({0, 1, 0, 1});
  EXPECT_EQ(text->text(), "Skip");
  // The colour goes to the button's image, not to its caption.
  EXPECT_EQ(b->gameObject().GetComponent<Image>()->color(), glm::vec4(0, 1, 0, 1));

  GameObject* bare = Rect("Bare", {0, 0}, {10, 10});
  EXPECT_THROW(bare->AddComponent<UI::XText>(), std::invalid_argument);
}

// A toggle that starts on, with a coloured track and an icon as its child. The heard list records
// the value of each OnChange report, so tests can check both the number of reports and their
// order.
class ToggleWidget : public Widgets {
 protected:
  void SetUp() override {
    Widgets::SetUp();
    GameObject* o = Rect("Sound", {540, 960}, {200, 100});
    track = o->AddComponent<Image>("toggle_bg");
    toggle = o->AddComponent<Toggle>();
    // Set before XToggle is added, so the widget takes over a toggle that is already on.
    toggle->SetIsOnWithoutNotify(true);
    GameObject* iconObject = Rect("Icon", {0, 0}, {50, 50}, o);
    icon = iconObject->AddComponent<Image>();
    // The icon lies over the middle of the toggle, where the tests tap, and would catch the touch
    // itself.
    icon->SetRaycastTarget(false);
    XToggle::Parts parts;
    parts.toggle = toggle;
    parts.icon = icon;
    parts.spriteOn = "sound_on";  // no off sprite: the icon hides while off
    parts.image = track;
    parts.colorOn = kOn;
    parts.colorOff = kOff;
    x = o->AddComponent<XToggle>(parts);
    x->OnChange += [this](bool on, XToggle& who) {
      heard.push_back(on);
      EXPECT_EQ(&who, x);
    };
  }
  static constexpr glm::vec4 kOn{0, 1, 0, 1};
  static constexpr glm::vec4 kOff{0.5f, 0.5f, 0.5f, 1};
  Toggle* toggle = nullptr;
  Image* track = nullptr;
  Image* icon = nullptr;
  XToggle* x = nullptr;
  std::vector<bool> heard;
};

TEST_F(ToggleWidget, TapsReachTheHandlersOnceThroughTheToggle) {
  EXPECT_TRUE(x->IsOn());
  EXPECT_EQ(icon->sprite(), "sound_on");
  Tap({540, 960});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(x->IsOn());
  EXPECT_FALSE(icon->gameObject().activeSelf());
  EXPECT_EQ(track->color(), kOff);
  Tap({540, 960});
  EXPECT_TRUE(x->IsOn());
  EXPECT_TRUE(icon->gameObject().activeSelf());
  EXPECT_EQ(track->color(), kOn);
  // One entry for each tap: the widget must not report again when it follows the toggle's own
  // change.
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));

  // A non-interactable toggle ignores taps.
  toggle->SetInteractable(false);
  Tap({540, 960});
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ToggleWidget, WritingIsOn) {
  x->SetIsOn(true);  // the current value: nothing at all
  EXPECT_TRUE(heard.empty());
  // A new value sets the toggle, which reports, and then reports itself.
  x->SetIsOn(false);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(heard, (std::vector<bool>{false, false}));
  // Quiet while events are off; the looks still follow.
  x->EnableEvent(false);
  x->SetIsOn(true);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_TRUE(icon->gameObject().activeSelf());
}

// The holder moves a button between two marker rectangles. With a width of 200, the hide marker
// spans x 1200 to 1400, beyond the 1080 wide screen, and the show marker spans 800 to 1000.
class HolderTest : public Widgets {
 protected:
  void SetUp() override {
    Widgets::SetUp();
    // The markers sit beside the button, off the right edge and inside it.
    auto* hide = Rect("Hide", {1300, 300}, {200, 100})->GetComponent<RectTransform>();
    auto* show = Rect("Show", {900, 300}, {200, 100})->GetComponent<RectTransform>();
    // Starts away from both markers, so finding it at x 1300 after one frame shows that the holder
    // put it there.
    button = MakeXButton({0, 0});
    holder = engine.CreateObject("Holder")->AddComponent<UI::ButtonHolder>(UI::ButtonHolder::Parts{button, hide, show});
    holder->Init();
    holder->Setup();
    holder->OnClicked += [this] { ++clicks; };
  }
  glm::vec2 ButtonCenter() { return button->gameObject().GetComponent<RectTransform>()->screenRect().center(); }
  float Turn() { return button->transform().localEulerAngles().z; }

  XButton* button = nullptr;
  UI::ButtonHolder* holder = nullptr;
  int clicks = 0;
};

TEST_F(HolderTest, SlidesInWigglesFiresOnceAndSlidesOut) {
  engine.Run(1, kStep);
  EXPECT_FALSE(holder->IsEnable());
  EXPECT_NEAR(ButtonCenter().x, 1300, 1e-3);

  holder->Show();
  EXPECT_TRUE(holder->IsEnable());
  // Half a second is 30 frames; two more allow for the cast rounding down and for the slide's last
  // step.
  engine.Run(static_cast<int>(0.5f / kStep) + 2, kStep);
  EXPECT_NEAR(ButtonCenter().x, 900, 1e-3);
  EXPECT_NEAR(ButtonCenter().y, 300, 1e-3);
  // Half a second of wiggle, then half a second still.
  float widest = 0.0f;
  for (int i = 0; i < 30; ++i) {
    engine.Tick(kStep);
    // Angles read back between 0 and 360, so a tilt of -5 degrees arrives as 355 and is folded
    // back before its size is compared.
    const float z = Turn() > 180 ? Turn() - 360 : Turn();
    widest = std::max(widest, std::abs(z));
  }
  // The tolerance is wide because the angle is sampled once a frame and the peak may fall between
  // two samples.
  EXPECT_NEAR(widest, 5.0f, 0.5f);
  // Twenty-five frames stay inside the half second of rest, before the next wiggle begins.
  engine.Run(25, kStep);
  // The remainder brings an angle just below 360 close to zero, so rest is recognised from either
  // side.
  EXPECT_NEAR(std::remainder(Turn(), 360.0f), 0.0f, 1e-3);
  EXPECT_TRUE(holder->wiggleSequence().IsActive());

  // Two quick taps: one click.
  Tap(ButtonCenter());
  Tap(ButtonCenter());
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(holder->IsEnable());
  EXPECT_NEAR(ButtonCenter().x, 900, 1e-3);  // disabled where it stands
  // The wiggle ends with its current cycle.
  engine.Run(70, kStep);
  // A cycle of wiggle and rest lasts one second, or 60 frames, so the 70 frames just run outlast
  // it wherever in the cycle the tap fell.
  EXPECT_FALSE(holder->wiggleSequence().IsActive());

  holder->Hide();
  engine.Run(static_cast<int>(0.5f / kStep) + 2, kStep);
  EXPECT_NEAR(ButtonCenter().x, 1300, 1e-3);
  Tap({900, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(HolderTest, ResetDuringTheSlideParksIt) {
  holder->Show();
  // Stops a third of the way through the 30-frame slide. The 40 frames after the reset would be
  // enough to finish it, so ending at x 1300 shows that it was really stopped.
  engine.Run(10, kStep);
  holder->Reset();
  engine.Run(40, kStep);
  EXPECT_NEAR(ButtonCenter().x, 1300, 1e-3);
  EXPECT_FALSE(holder->IsEnable());
}

TEST_F(HolderTest, HiddenSceneDropsTheClickHook) {
  holder->Show();
  engine.Run(40, kStep);
  holder->OnSceneHidden();
  Tap(ButtonCenter());
  EXPECT_EQ(clicks, 0);
  // A click that got through would have disabled the holder, as in the sliding test above.
  EXPECT_TRUE(holder->IsEnable());
}

TEST_F(Widgets, LayoutHelperPadsOnlyTallScreens) {
  struct Case {
    int w, h;
    bool tall;
  };
  // The limit is a height of exactly twice the width: 2159 by 1080 falls one pixel short and 2160
  // reaches it.
  for (const Case c : {Case{1080, 1920, false}, Case{1080, 2159, false}, Case{1080, 2160, true},
                       Case{1125, 2436, true}}) {
    // Must come before the helper is added, since the test reads the layout without running a
    // frame.
    Screen::SetSize(c.w, c.h);
    EXPECT_EQ(Utils::LayoutHelper::IsSpecialResolution(), c.tall) << c.w << " x " << c.h;
    GameObject* o = Rect("Top", {100, 100}, {300, 80});
    o->AddComponent<Utils::LayoutHelper>(0.0f, -60.0f, 0.0f, 40.0f);
    auto* rt = o->GetComponent<RectTransform>();
    // On a tall screen the -60 moves y from 100 to 40, and the 40 below raises the height from 80
    // to 120. Other screens keep the original rectangle.
    EXPECT_EQ(rt->anchoredPosition(), c.tall ? glm::vec2(100, 40) : glm::vec2(100, 100)) << c.w << " x " << c.h;
    EXPECT_EQ(rt->sizeDelta(), c.tall ? glm::vec2(300, 120) : glm::vec2(300, 80)) << c.w << " x " << c.h;
  }
  EXPECT_FALSE(Utils::LayoutHelper::IsIpad());
}

TEST_F(Widgets, TouchTakenByAButtonNeverSwipesTheBlock) {
  auto* swipes = engine.CreateObject("Swipes")->AddComponent<ZInput::SwipeManager>();
  std::vector<ZInput::SwipeAction> seen;
  swipes->OnSwipe += [&seen](ZInput::SwipeAction a) { seen.push_back(a); };
  int clicks = 0;
  MakeXButton({540, 300})->OnClicked += [&clicks](XButton&) { ++clicks; };
  auto play = [&](glm::vec2 from, glm::vec2 to) {
    const int frames = Input::Feed().Drag(0, from, to, 30);
    // Two frames beyond the drag let the release be processed before the next gesture starts.
    for (int i = 0; i < frames + 2; ++i) {
      engine.Tick(kStep);
      // The swipe manager is given its time by hand, one step after each engine frame.
      swipes->TakeTime(kStep);
    }
  };
  // The button spans y 250 to 350, so this drag begins on it and ends well outside, and must count
  // as neither a swipe nor a click.
  play({540, 300}, {540, 700});   // starts on the button
  EXPECT_TRUE(seen.empty());
  play({540, 1000}, {540, 1400});  // starts on the board
  EXPECT_FALSE(seen.empty());
  EXPECT_EQ(clicks, 0);  // released off the button
}

}  // namespace
