/*
 * Checks the overlay's shield and fade, then the popup, slide, clip and folding animations, by
 * stepping frames and reading poses at chosen moments. The animation tests build a panel with
 * Make, call Show or Hide on it, and learn that it finished from the journal, where the scene
 * manager's open event and the target's lost focus leave their notes. Frame counts follow from the
 * animation time of 0.25 s: at 60 frames a second 15 frames cover it, so 16 are past the end.
 * Setting the time scale to zero separates animations that run on real time from the one that
 * pauses with the game.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "screen_rig.h"
#include "screens/framework/popup_animation.h"

using namespace screens_test;
using ZZ::SceneTransition;
using State = ZZ::SceneTransition::State;

namespace {

// An animation under a canvas, reporting to a controller of its own: a finished show
// shows up as "T:shown" (the manager's OnSceneOpen), a finished hide as the target's
// lost focus.
class AnimationTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    target = engine.CreateObject("Target")->AddComponent<Probe>("T");
    openId = SceneManager::OnSceneOpen().Add([](Controller* c) { Note(c->SceneName() + ":shown"); });
    canvas = engine.CreateObject("Canvas")->AddComponent<platform::Canvas>();
  }
  void TearDown() override {
    // The event belongs to the scene manager, not to this fixture, so the handler is removed by
    // its id before the base teardown.
    SceneManager::OnSceneOpen().Remove(openId);
    ScreensTest::TearDown();
  }

  // Makes `T` on an inactive object under the canvas, lets `setup` fill it in, then wakes it.
  template <typename T>
  T* Make(const std::function<void(platform::GameObject*, T*)>& setup = {}) {
    platform::GameObject* o = engine.CreateObject("Panel", &canvas->gameObject());
    // While the object is inactive the animation does not wake, so it first sees its target and
    // fields complete. The starting poses checked right after Make are set on waking.
    o->SetActive(false);
    // The folding test's expected sizes, 400 high and 600 wide, come from this rectangle.
    o->AddComponent<platform::RectTransform>()->Place(glm::vec2(0.5f), glm::vec2(600.0f, 400.0f));
    T* animation = o->AddComponent<T>();
    animation->target = target;
    if (setup) setup(o, animation);
    o->SetActive(true);
    return animation;
  }

  // An exact match, so 0 asserts that no show has finished yet, and a show reported twice fails a
  // check for 1.
  bool ShownCount(std::size_t n) const { return JournalOf("T:shown").size() == n; }
  std::size_t Hidden() const { return JournalOf("T:OnFocus(false)").size(); }

  Probe* target = nullptr;
  platform::Canvas* canvas = nullptr;
  platform::Event<Controller*>::Id openId = 0;
};

TEST_F(ScreensTest, TheOverlayShieldOnlyMovesBetweenOffAndOn) {
  struct Case {
    State from;
    bool on;  // ShieldOn, else ShieldOff
    State to;
  };
  // Rows whose two states are equal show that a request is ignored, above all during a fade or a
  // load, which the shield must not interrupt.
  const std::vector<Case> cases = {
      {State::SHIELD_OFF, true, State::SHIELD_ON},       {State::SHIELD_ON, true, State::SHIELD_ON},
      {State::SHIELD_FADE_OUT, true, State::SHIELD_FADE_OUT}, {State::SHIELD_FADE_IN, true, State::SHIELD_FADE_IN},
      {State::SCENE_LOADING, true, State::SCENE_LOADING}, {State::SHIELD_ON, false, State::SHIELD_OFF},
      {State::SHIELD_OFF, false, State::SHIELD_OFF},     {State::SHIELD_FADE_IN, false, State::SHIELD_FADE_IN},
      {State::SHIELD_FADE_OUT, false, State::SHIELD_FADE_OUT},
  };
  SceneTransition* overlay = SceneManager::Transition();
  for (const Case& c : cases) {
    // Packs the case into one number: a state of value 3 with ShieldOn is traced as 31.
    SCOPED_TRACE(static_cast<int>(c.from) * 10 + c.on);
    overlay->SetState(c.from);
    // Read after the state is forced and before the call, so an ignored request is compared with
    // what the forced state left.
    const bool wasActive = overlay->Active();
    if (c.on) {
      overlay->ShieldOn();
    } else {
      overlay->ShieldOff();
    }
    EXPECT_EQ(overlay->state(), c.to);
    if (c.from == c.to) {
      EXPECT_EQ(overlay->Active(), wasActive);
    } else {
      EXPECT_EQ(overlay->Active(), c.to == State::SHIELD_ON);
    }
  }
}

TEST_F(ScreensTest, TheOverlayFadesBlackOverTheFadeTime) {
  RegisterProbe("Main");
  SceneTransition* overlay = SceneManager::Transition();
  auto* trigger = overlay->gameObject().GetComponent<ZZ::SceneTransitionEventTrigger>();
  ASSERT_NE(trigger, nullptr);
  // The shield holds the fade-out's first frame: transparent.
  overlay->ShieldOn();
  engine.Run(1);
  EXPECT_FLOAT_EQ(trigger->alpha, 0.0f);
  EXPECT_EQ(trigger->image->color(), glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
  // Puts the overlay back to off, so that the scene change below starts its fade from there.
  overlay->SetState(State::SHIELD_OFF);

  SceneManager::SetSceneFadeTime(0.5f);
  SceneManager::Scene("Main", true);
  engine.Run(15);  // a quarter second into the half-second fade
  // Alpha moves by 1/30 a frame over half a second, so a tolerance of 0.05 accepts being one frame
  // off but not two.
  EXPECT_NEAR(trigger->alpha, 0.5f, 0.05f);
  EXPECT_NEAR(trigger->image->color().a, 0.5f, 0.05f);
  EXPECT_TRUE(trigger->image->raycastTarget());  // it blocks touches while up
  // The switch to fading in marks the end of the fade-out, where black should be nearly full.
  ASSERT_TRUE(engine.RunUntil([&] { return overlay->state() == State::SHIELD_FADE_IN; }, 60));
  EXPECT_NEAR(trigger->alpha, 1.0f, 0.05f);
  ASSERT_TRUE(engine.RunUntil([] { return Shown("Main"); }, 60));
  EXPECT_NEAR(trigger->alpha, 0.0f, 0.05f);
  // Once the fade is over the whole object is off, so its image no longer catches touches.
  EXPECT_FALSE(overlay->gameObject().activeSelf());
}

TEST_F(AnimationTest, APopupAnimationScalesInOnRealTimeWhileTheGameIsPaused) {
  auto* bg = engine.CreateObject("Bg", &canvas->gameObject())->AddComponent<platform::CanvasGroup>();
  auto* popup = Make<Utils::PopupAnimation>([&](platform::GameObject* o, Utils::PopupAnimation* a) {
    a->_bg = bg;
    a->_panel = &o->transform();
  });
  platform::Transform& panel = popup->gameObject().transform();
  // Waking alone puts the panel at zero scale and the background at zero alpha, before any call to
  // Show.
  EXPECT_EQ(panel.localScale(), glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(bg->alpha(), 0.0f);
  EXPECT_FLOAT_EQ(popup->animationTime(), 0.25f);

  platform::Time::SetTimeScale(0.0f);
  popup->Show(true);
  // 8 frames are 0.133 s of 0.25 s: the scale has already passed 1 but the end is not reported
  // yet.
  engine.Run(8);  // past the overshoot's peak
  EXPECT_GT(panel.localScale().x, 1.0f);
  EXPECT_FALSE(ShownCount(1));
  // 16 frames in all are 0.267 s, so the scale has settled at exactly 1.
  engine.Run(8);
  EXPECT_EQ(panel.localScale(), glm::vec3(1.0f));
  EXPECT_FLOAT_EQ(bg->alpha(), 1.0f);
  EXPECT_TRUE(ShownCount(1));

  popup->Hide(true);
  engine.Run(16);
  EXPECT_EQ(panel.localScale(), glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(bg->alpha(), 0.0f);
  EXPECT_EQ(Hidden(), 1u);
}

TEST_F(AnimationTest, TheSlideStartsOffTheCanvasSideAndEndsOnTheFirstLateFrame) {
  struct Case {
    ZZ::SceneCanvasAnimation::AnimationDirection direction;
    glm::vec2 offScreen;  // on the 1080 x 1920 canvas
  };
  using Dir = ZZ::SceneCanvasAnimation::AnimationDirection;
  // The offset is one whole canvas side along the direction of travel, not the panel's own size.
  const std::vector<Case> cases = {
      {Dir::FROM_RIGHT, {1080.0f, 0.0f}}, {Dir::FROM_TOP, {0.0f, 1920.0f}}, {Dir::FROM_BOTTOM, {0.0f, -1920.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    // The journal outlasts one pass, so it is emptied for the counts below to cover this case
    // alone.
    Journal().clear();
    auto* slide = Make<ZZ::SceneCanvasAnimation>([&](platform::GameObject*, ZZ::SceneCanvasAnimation* a) {
      a->m_AnimationDirection = c.direction;
    });
    auto* rect = slide->gameObject().GetComponent<platform::RectTransform>();
    slide->HideBeforeShowing();
    // The parking place is the same for each direction tested; Show then starts from the canvas
    // side instead.
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(10000.0f, 0.0f));
    slide->Show(true);
    engine.Tick(0.125f);  // half of 0.25 s
    // The slide is linear: 0.125 s of 0.25 s leaves half the way, for instance x = 540 when coming
    // from the right.
    EXPECT_EQ(rect->anchoredPosition(), c.offScreen * 0.5f);
    EXPECT_TRUE(ShownCount(0));
    engine.Tick(1.0f);  // long past the end on one frame: ends there, that frame
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(0.0f));
    EXPECT_TRUE(ShownCount(1));
    EXPECT_EQ(slide->state(), ZZ::SceneCanvasAnimation::State::IDLE);

    // Without animation the panel jumps to its off-screen place within the call, with no frame
    // needed.
    slide->Hide(false);
    EXPECT_EQ(rect->anchoredPosition(), c.offScreen);
  }
  // The slide runs on real time.
  Journal().clear();
  auto* slide = Make<ZZ::SceneCanvasAnimation>();
  platform::Time::SetTimeScale(0.0f);
  slide->Show(true);
  // 20 frames are 0.333 s, enough for the whole slide although game time stands still.
  engine.Run(20);
  EXPECT_TRUE(ShownCount(1));
}

TEST_F(AnimationTest, TheClipAnimationReportsTheFrameAfterItsLastPose) {
  auto* clips = Make<ZZ::SceneLegacyAnimation>([](platform::GameObject* o, ZZ::SceneLegacyAnimation*) {
    auto* player = o->AddComponent<platform::ClipPlayer>();
    platform::AnimationClip show;
    show.name = "Show";
    show.length = 0.5f;
    show.Curve("localScale.x", 0.0f, 1.0f);
    platform::AnimationClip hide;
    hide.name = "Hide";
    hide.length = 0.5f;
    hide.Curve("localScale.x", 1.0f, 0.0f);
    player->AddClip(std::move(show));
    player->AddClip(std::move(hide));
  });
  platform::Transform& t = clips->gameObject().transform();
  // Each clip now lasts the animation time (0.25 s).
  EXPECT_FLOAT_EQ(clips->Animation()->GetState("Show")->speed, 2.0f);

  clips->HideBeforeShowing();
  EXPECT_FLOAT_EQ(t.localScale().x, 0.0f);
  engine.Tick(0.01f);  // the first update only starts the real-time count
  clips->Show(true);
  engine.Tick(0.125f);
  // 0.125 s at double speed is 0.25 s of the clip, the middle of its curve from 0 to 1.
  EXPECT_NEAR(t.localScale().x, 0.5f, 1e-4f);
  // 0.325 s at double speed would be 0.65 s, beyond the clip's 0.5 s.
  engine.Tick(0.2f);  // past the end: clamped to the last pose
  EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
  EXPECT_TRUE(ShownCount(0));  // the last pose, not yet the end
  // The end is noticed one update after the last pose, unlike the slide, which reports on the
  // frame it arrives.
  engine.Tick(0.01f);
  EXPECT_TRUE(ShownCount(1));
  EXPECT_FALSE(clips->isPlaying());

  clips->Hide(false);
  EXPECT_FLOAT_EQ(t.localScale().x, 0.0f);
  // An immediate hide takes the clip's last pose and reports in the same call; no frame runs in
  // between.
  EXPECT_EQ(Hidden(), 1u);
}

TEST_F(AnimationTest, UnfoldingFollowsOrIgnoresTheTimeScale) {
  auto* group = canvas->gameObject().AddComponent<platform::CanvasGroup>();
  auto* folding = Make<ZZ::VexaSceneAnimation>([&](platform::GameObject* o, ZZ::VexaSceneAnimation* a) {
    a->_bg = o->GetComponent<platform::RectTransform>();
    a->_canvasGroup = group;
  });
  auto* panel = folding->_bg;
  // This kind animates the size delta as an offset, from minus the panel's height up to zero.
  EXPECT_EQ(panel->sizeDelta(), glm::vec2(0.0f, -400.0f));
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);

  platform::Time::SetTimeScale(0.0f);
  folding->Show(true);
  // Twice the animation time passes, yet nothing unfolds, because this kind counts scaled time.
  engine.Run(30);
  EXPECT_EQ(panel->sizeDelta(), glm::vec2(0.0f, -400.0f));  // paused with the game
  platform::Time::SetTimeScale(1.0f);
  engine.Run(16);
  EXPECT_EQ(panel->sizeDelta(), glm::vec2(0.0f, 0.0f));
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_TRUE(ShownCount(1));

  Journal().clear();
  // A group of its own: the canvas's group was left at alpha 1, which would satisfy the later
  // check without any animation.
  auto* group2 = engine.CreateObject("Group2", &canvas->gameObject())->AddComponent<platform::CanvasGroup>();
  auto* unfolding = Make<ZZ::VexaSceneAnimation2>([&](platform::GameObject* o, ZZ::VexaSceneAnimation2* a) {
    a->_bg = o->GetComponent<platform::RectTransform>();
    a->_canvasGroup = group2;
  });
  // The second kind animates the height itself, from 0 to 400, and keeps the width at 600.
  EXPECT_EQ(unfolding->_bg->sizeDelta(), glm::vec2(600.0f, 0.0f));
  platform::Time::SetTimeScale(0.0f);
  unfolding->Show(true);
  // The time scale is zero here, so unfolding within 16 frames shows that this kind runs on real
  // time.
  engine.Run(16);
  EXPECT_EQ(unfolding->_bg->sizeDelta(), glm::vec2(600.0f, 400.0f));
  EXPECT_FLOAT_EQ(group2->alpha(), 1.0f);
  EXPECT_TRUE(ShownCount(1));
  unfolding->Hide(false);
  EXPECT_EQ(unfolding->_bg->sizeDelta(), glm::vec2(600.0f, 0.0f));
  EXPECT_EQ(Hidden(), 1u);
}

TEST_F(AnimationTest, WithoutAnAnimationTimeEachKindKeepsItsOwnDefault) {
  // Zero stands for no common time. It is set before Make, so each animation wakes without one and
  // uses its own.
  SceneManager::SetSceneAnimationTime(0.0f);
  EXPECT_FLOAT_EQ(Make<ZZ::SceneCanvasAnimation>()->animationTime(), 0.283f);
  EXPECT_FLOAT_EQ(Make<ZZ::VexaSceneAnimation>()->animationTime(), 0.287f);
  EXPECT_FLOAT_EQ(Make<ZZ::VexaSceneAnimation2>()->animationTime(), 0.287f);
  EXPECT_FLOAT_EQ(Make<Utils::PopupAnimation>()->animationTime(), 0.287f);
  auto* clips = Make<ZZ::SceneLegacyAnimation>([](platform::GameObject* o, ZZ::SceneLegacyAnimation*) {
    platform::AnimationClip show;
    show.name = "Show";
    show.length = 0.5f;
    o->AddComponent<platform::ClipPlayer>()->AddClip(std::move(show));
  });
  // The clip animation has no default length; the clip keeps its own 0.5 s and plays at speed 1
  // instead of 2.
  EXPECT_FLOAT_EQ(clips->Animation()->GetState("Show")->speed, 1.0f);
}

}  // namespace
