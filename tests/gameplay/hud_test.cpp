/*
 * Steps the on-screen parts of play through time and checks them at chosen moments: hint timing,
 * number badges, the tutorial, the end panels and the level banner. Each test gets its own canvas,
 * event system and in-memory preferences, and button presses go in as touches at the target's
 * centre on the screen. Durations are turned into whole frames of 1/60 s, so checks sit a little
 * before or after a change, or allow a few frames of tolerance. The banner tests also depend on
 * the stored progress or on the last level result, which must be set before the banner is
 * instantiated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/constants.h"
#include "gameplay/effect_level_completed.h"
#include "gameplay/end_panels.h"
#include "gameplay/hint_controller.h"
#include "gameplay/hint_number.h"
#include "gameplay/hud_pieces.h"
#include "gameplay/level_score.h"
#include "gameplay/templates_effects.h"
#include "gameplay/templates_hud.h"
#include "gameplay/tutorial.h"
#include "levels/player_pref_helper.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/data/prefs.h"
#include "platform/input/input.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/sdk/skeleton.h"
#include "platform/ui/ui.h"
#include "ui/x_button.h"
#include "ui/x_text.h"

using namespace platform;
using Data::ObjectType;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Rounds to the nearest frame, so 0.5 s gives 30 and 0.08 s (4.8 frames) gives 5. Plain truncation
// could lose a frame to floating-point error. Some callers add one frame to be sure an animation
// has reached its end.
int Frames(float seconds) { return static_cast<int>(seconds / kStep + 0.5f); }

class Hud : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    PlayerPrefs::UseMemory();
    engine.CreateObject("EventSystem")->AddComponent<EventSystem>();
    canvas = engine.CreateObject("Canvas");
    Gameplay::Hud::AddCanvas(*canvas, 0);
  }
  void TearDown() override { Screen::Reset(); }

  // The target needs a RectTransform. Layout is forced first so that its screen rectangle is up to
  // date, and the frames run afterwards let both the press and the release be handled.
  void Tap(GameObject& target) {
    UiSystem::LayoutNow();
    const glm::vec2 p = target.GetComponent<RectTransform>()->screenRect().center();
    Input::Feed().TouchBegin(0, p);
    Input::Feed().TouchEnd(0, p, 1);
    engine.Run(2, kStep);
  }

  Engine engine;
  GameObject* canvas = nullptr;
};

TEST_F(Hud, EveryHintShowClosesByItselfFiveSecondsLater) {
  auto* hint = engine.CreateObject("Hint")->AddComponent<Gameplay::HintController>();
  std::vector<double> closedAt;
  hint->OnClose.Add([&] { closedAt.push_back(engine.clock().time); });

  hint->Show({}, {});
  EXPECT_TRUE(hint->IsShowing());
  engine.Run(Frames(1.0f), kStep);
  hint->Show({}, {});
  // 7.5 s have passed in all. The second show came at 1 s, so its close is due at 6 s, while the
  // first one's still comes at 5 s: showing again does not cancel the earlier timer.
  engine.Run(Frames(6.5f), kStep);

  ASSERT_EQ(closedAt.size(), 2u);
  EXPECT_NEAR(closedAt[0], 5.0, 2 * kStep);
  EXPECT_NEAR(closedAt[1], 6.0, 2 * kStep);
  EXPECT_FALSE(hint->IsShowing());

  // Setup and reset end a hint quietly; hide ends it with OnClose.
  hint->Show({}, {});
  hint->reset();
  EXPECT_FALSE(hint->IsShowing());
  // The reset already ended the hint without a call, yet hide still reports a close, which takes
  // the count from 2 to 3.
  hint->hide();
  EXPECT_EQ(closedAt.size(), 3u);
}

TEST_F(Hud, BadgeShowsTheNumbersSpriteAndNormalMapAndShrinksOnColourTiles) {
  struct Case {
    ObjectType type;
    int num;
    const char* sprite;
    const char* bump;
    float scale;
  };
  const std::vector<Case> cases = {
      {ObjectType::Color, 3, "hint_3", "hint_3_n", C::GameplayConfig::SizeTextHintOfTileColor},
      {ObjectType::Normal, 3, "hint_3", "hint_3_n", 0.5f},
      {ObjectType::Normal, 1, "hint_1", "hint_1_n", 0.5f},
  };
  for (const Case& c : cases) {
    GameObject* o = engine.CreateObject("HintNumber");
    o->transform().SetLocalScale(glm::vec3(0.5f));
    auto* renderer = o->AddComponent<SpriteRenderer>();
    auto* badge = o->AddComponent<Gameplay::HintNumber>(renderer, std::vector<std::string>{"hint_1", "hint_2", "hint_3"},
                                                        std::vector<std::string>{"hint_1_n", "hint_2_n", "hint_3_n"});
    // Switched off beforehand, so SetNumber itself has to make the badge visible.
    o->SetActive(false);
    badge->SetNumber(c.type, c.num);
    EXPECT_TRUE(o->activeSelf());
    // Numbers count from 1 while the lists count from 0, so 3 picks the last of the three sprites
    // and the normal map at the same place.
    EXPECT_EQ(renderer->sprite(), c.sprite);
    EXPECT_EQ(renderer->material()->GetTexture("_BumpMap"), c.bump);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, c.scale);
    EXPECT_FLOAT_EQ(o->transform().localScale().z, c.scale);
  }
}

TEST_F(Hud, TutorialStepsSetTheirTextAndTheExitStepFadesTheOverlayAway) {
  struct Case {
    ObjectType type;
    std::string text;
    bool closes;
  };
  const std::vector<Case> cases = {
      {ObjectType::Plus, "Color the box", false},
      {ObjectType::Color, "Match with the colored tile", false},
      {ObjectType::Box, Gameplay::HudTemplates::SwipeHint, false},
      {ObjectType::Normal, Gameplay::HudTemplates::SwipeHint, false},
      {ObjectType::ExitPoint, "Get to the exit", true},
  };
  for (const Case& c : cases) {
    Gameplay::Tutorial* tutorial = Gameplay::MakeTutorial(canvas);
    // The reference turns false once the object is destroyed, so it can still be asked after the
    // tutorial has removed itself.
    ObjectRef<GameObject> object(&tutorial->gameObject());
    tutorial->Show();
    engine.Run(Frames(0.6f), kStep);
    // The step is set after the opening fade, so the waits below are measured from here: still
    // there at 0.9 s, and at 1.4 s gone for the exit step alone.
    tutorial->SetStep(c.type);
    EXPECT_EQ(tutorial->TextStep()->Value(), c.text);
    engine.Run(Frames(0.9f), kStep);
    EXPECT_TRUE(object) << "the exit step waits a second before fading";
    engine.Run(Frames(0.5f), kStep);
    EXPECT_EQ(!object, c.closes) << c.text;
    // Steps that do not close leave their tutorial on the canvas, so it is removed before the next
    // case adds its own.
    if (object) engine.DestroyImmediate(object.get());
  }
}

TEST_F(Hud, TutorialHandSwipesAlongItsTrackOverAndOverWithATrail) {
  Gameplay::Tutorial* tutorial = Gameplay::MakeTutorial(canvas);
  tutorial->SetDirection(Gameplay::Direction::Up);
  Transform& hand = tutorial->Hand()->transform();
  CanvasGroup* group = tutorial->CanvasGroup();
  EXPECT_FALSE(group->gameObject().activeSelf());

  tutorial->Show();
  EXPECT_TRUE(group->gameObject().activeSelf());
  ObjectRef<GameObject> firstTrail(tutorial->CurrentTrail());
  ASSERT_TRUE(firstTrail);
  // The trail is a child of the hand and therefore moves with it during the swipe.
  EXPECT_EQ(firstTrail->parent(), &hand.gameObject());
  engine.Run(Frames(0.5f) + 1, kStep);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

  // One swipe: across the track in a second, the trail goes at its end.
  engine.Run(Frames(1.0f) + 1, kStep);
  // The hand travels along the local x axis of its track, from minus the reach to plus the reach,
  // whichever way the track itself is turned.
  EXPECT_NEAR(hand.localPosition().x, Gameplay::Tutorial::HandReach, 0.01f);
  EXPECT_FALSE(firstTrail);
  // Then the hand fades out, goes back to the start and gets a new trail.
  engine.Run(Frames(0.8f) + 1, kStep);
  EXPECT_NEAR(hand.localPosition().x, -Gameplay::Tutorial::HandReach, 0.01f);
  EXPECT_NE(tutorial->CurrentTrail(), nullptr);
  // The next loop starts from the first one's values: visible at the start.
  engine.Run(Frames(0.3f), kStep);
  EXPECT_GT(tutorial->Hand()->color().a, 0.99f);
  EXPECT_LT(hand.localPosition().x, 0.0f);

  // The track is turned towards the roll; the hand stays upright on the screen.
  GameObject* track = hand.gameObject().parent();
  // Up is a quarter turn, so the track's local x points up the screen. The hand is a child of the
  // track and has to turn back by the same angle to stay upright.
  EXPECT_NEAR(track->transform().localEulerAngles().z, 90.0f, 0.01f);
  UiSystem::LayoutNow();
  EXPECT_NEAR(hand.gameObject().GetComponent<RectTransform>()->screenRotation(), 0.0f, 0.01f);

  ObjectRef<GameObject> object(&tutorial->gameObject());
  tutorial->hide();
  engine.Run(Frames(0.3f) + 2, kStep);
  EXPECT_FALSE(object);
}

class EndPanels : public Hud {
 protected:
  void SetUp() override {
    Hud::SetUp();
    complete = Gameplay::MakeGameComplete(canvas);
    over = Gameplay::MakeGameOver(canvas);
    // The two panels have separate counters, so a press that reached the wrong callback would
    // show.
    complete->OnNextLevel = [this] { ++nextLevels; };
    over->OnReplay = [this] { ++replays; };
    complete->Init();
    over->Init();
  }
  Gameplay::GameComplete* complete = nullptr;
  Gameplay::GameOver* over = nullptr;
  int nextLevels = 0;
  int replays = 0;
};

TEST_F(EndPanels, OnePressAfterTheFadeInGivesExactlyOneCallback) {
  EXPECT_FALSE(complete->CanvasGroup()->gameObject().activeSelf());
  complete->Show(12);
  EXPECT_EQ(complete->TextComplete()->Value(), "LEVEL 12 COMPLETED!!");
  GameObject& next = complete->Button()->gameObject();

  // A press during the fade-in does nothing.
  engine.Run(Frames(0.2f), kStep);
  // The panel is already visible at this point, so the press does land on the button and has to be
  // ignored there.
  Tap(next);
  engine.Run(Frames(0.5f), kStep);
  EXPECT_EQ(nextLevels, 0);
  EXPECT_TRUE(complete->Pulse().IsActive());

  // Two presses in quick succession.
  Tap(next);
  // The first tap runs just two frames, so this one arrives while the panel is still fading out.
  Tap(next);
  engine.Run(Frames(0.4f), kStep);
  EXPECT_EQ(nextLevels, 1);
  EXPECT_FALSE(complete->CanvasGroup()->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(complete->CanvasGroup()->alpha(), 0.0f);
  EXPECT_FALSE(complete->Pulse().IsActive());

  over->Show();
  engine.Run(Frames(0.6f), kStep);
  Tap(over->Button()->gameObject());
  Tap(over->Button()->gameObject());
  engine.Run(Frames(0.4f), kStep);
  EXPECT_EQ(replays, 1);
  // The replay press must leave the other panel's count alone.
  EXPECT_EQ(nextLevels, 1);
}

TEST_F(EndPanels, PromptPulsesWhileShownAndSettlesWhenReset) {
  Text* tap = over->TextTap()->Text();
  // An alpha between the pulse's two ends, 0.3 and 0.8, so a pulse started or settled by Init
  // would show up as a change.
  tap->SetAlpha(0.55f);
  over->Init();  // no pulse yet: the prompt keeps its alpha
  engine.Run(Frames(0.5f), kStep);
  EXPECT_FLOAT_EQ(tap->color().a, 0.55f);

  over->Show();
  engine.Run(Frames(0.5f) + 1, kStep);  // faded in
  engine.Run(Frames(0.5f), kStep);
  // The pulse swings between 0.3 and 0.8. It is near the top half a second after the fade-in, at
  // the bottom 0.7 s later, and on its way up again after another 0.45 s.
  EXPECT_NEAR(tap->color().a, 0.8f, 0.02f);
  engine.Run(Frames(0.7f), kStep);
  EXPECT_NEAR(tap->color().a, 0.3f, 0.02f);
  engine.Run(Frames(0.45f), kStep);
  EXPECT_GT(tap->color().a, 0.6f);

  over->Init();  // the pulse stops where it stands and the prompt settles at 0.3
  engine.Run(Frames(0.3f) + 1, kStep);
  EXPECT_FALSE(over->Pulse().IsActive());
  EXPECT_NEAR(tap->color().a, 0.3f, 0.001f);
}

TEST_F(Hud, BannerNamesTheFinishedLevelAndRunsItsVolleysInRealTime) {
  Data::PlayerPrefHelper::CompleteCurrentLevel();
  Data::PlayerPrefHelper::CompleteCurrentLevel();
  Data::PlayerPrefHelper::CompleteCurrentLevel();
  Data::PlayerPrefHelper::CompleteCurrentLevel();
  // Four completions lead from level 1 to level 5. The banner names the level just finished, which
  // is one less than the stored one.
  ASSERT_EQ(Data::PlayerPrefHelper::GetCurrentLevel(), 5);
  Gameplay::RegisterEffectTemplates();
  GameObject* copy = Templates::Instantiate(Gameplay::EffectTemplates::Firework);
  auto* banner = copy->GetComponentInChildren<Gameplay::EffectLevelCompleted>();
  ASSERT_NE(banner, nullptr);
  const auto& parts = banner->parts();
  EXPECT_EQ(parts.textLevel->Value(), "LEVEL 4");
  EXPECT_FALSE(parts.textLevel->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(parts.textLevel->transform().localScale().x, 1.5f);

  int finished = 0;
  double finishedAt = 0;
  banner->OnEffectCompleteLevelFinish.Add([&] {
    ++finished;
    finishedAt = engine.clock().unscaledTime;
  });
  // A firework has an entry on track 0 once its burst has been started, so the count shows how
  // many have gone off so far.
  auto burstCount = [&] {
    int n = 0;
    for (SkeletonAnimation* fx : parts.listFirework) n += fx->state().GetCurrent(0) ? 1 : 0;
    return n;
  };

  // A stopped game clock does not hold the banner up.
  engine.SetTimeScale(0.0f);
  // The game clock stands still from here on, so elapsed time is taken from the unscaled clock.
  const double start = engine.clock().unscaledTime;
  engine.Run(1, kStep);
  EXPECT_TRUE(parts.textLevel->gameObject().activeSelf());
  EXPECT_FALSE(parts.textLevelCompleted->gameObject().activeSelf());
  engine.Run(Frames(0.2f), kStep);
  EXPECT_TRUE(parts.textLevelCompleted->gameObject().activeSelf());
  // Three bursts after 13 frames (about 0.22 s), six after 18 frames (0.3 s) and all twelve after
  // 32 frames (about 0.53 s).
  EXPECT_EQ(burstCount(), 3);
  engine.Run(Frames(0.08f), kStep);
  EXPECT_EQ(burstCount(), 6);
  engine.Run(Frames(0.24f), kStep);
  EXPECT_EQ(burstCount(), 12);
  for (SkeletonAnimation* fx : parts.listFirework) {
    // The size is drawn per firework, so just its range can be checked.
    const float r = fx->transform().localScale().x;
    EXPECT_GE(r, 1.0f);
    EXPECT_LE(r, 1.7f);
    EXPECT_EQ(fx->transform().localScale().z, 0.0f);
  }
  engine.Run(Frames(1.0f), kStep);
  EXPECT_EQ(finished, 1);
  // 1.3 s of waits, each ending on a frame.
  EXPECT_GE(finishedAt - start, 1.3);
  // A wait ends on the first frame at or after its due time, so each one can run over by up to a
  // frame. The six frames of tolerance cover the sum.
  EXPECT_LE(finishedAt - start, 1.3 + 6 * kStep);
  EXPECT_EQ(parts.levelCompleted->state().GetCurrent(0)->animation,
            Gameplay::EffectLevelCompleted::LevelCompletedAnimation);
  EXPECT_LT(parts.textLevel->Text()->color().a, 0.01f);
  EXPECT_LT(parts.textLevelCompleted->color().a, 0.01f);
}

}  // namespace

namespace {

// The banner made right after a finish: its count line and stars from that result.
TEST_F(Hud, BannerShowsTheResultsCountAndLightsItsStarsButNothingForASkip) {
  Gameplay::RegisterEffectTemplates();
  struct Case {
    bool skipped;
    int rolls, stars;
    const char* line;
    std::optional<int> before;  // the player's best before this finish
    const char* personal;       // its line, "" for none
  };
  // The "best 7" in the count line is the level's par and not the player's own record. The record
  // gets a line of its own, as in the last case, where 8 rolls beat an earlier 10.
  for (const Case c : {Case{false, 9, 2, "9 rolls \u00B7 best 7", std::nullopt, ""}, Case{true, 0, 0, "", 8, ""},
                       Case{false, 8, 2, "8 rolls \u00B7 best 7", 10, "your best: 8 (was 10)"}}) {
    SCOPED_TRACE(c.line);
    Gameplay::LevelResult r;
    r.level = "level_easy_9";
    r.skipped = c.skipped;
    r.rolls = c.rolls;
    r.par = 7;
    r.stars = c.stars;
    r.before = c.before;
    // The lower count wins: 8 against 10 stores 8, and without an earlier best the new count is
    // taken as it is.
    r.best = c.before ? std::min(*c.before, c.rolls) : c.rolls;
    // The result has to be set before the banner is made, because the banner takes its lines and
    // stars from it.
    Gameplay::Score::SetLast(r);
    GameObject* copy = Templates::Instantiate(Gameplay::EffectTemplates::Firework);
    const auto& parts = copy->GetComponentInChildren<Gameplay::EffectLevelCompleted>()->parts();
    engine.Run(Frames(0.7f), kStep);  // every volley has gone off
    EXPECT_EQ(parts.textResult->gameObject().activeSelf(), !c.skipped);
    if (!c.skipped) {
      EXPECT_EQ(parts.textResult->Value(), c.line);
    }
    EXPECT_EQ(parts.textPersonal->gameObject().activeSelf(), *c.personal != '\0');
    EXPECT_EQ(parts.textPersonal->Value(), c.personal);
    int shown = 0, lit = 0;
    for (platform::Image* star : parts.stars) {
      shown += star->gameObject().activeSelf();
      // Unearned stars stay visible in another colour, so a two-star result shows three and lights
      // two. After a skip none are shown.
      lit += star->gameObject().activeSelf() && star->color() == Gameplay::EffectLevelCompleted::StarLit;
    }
    EXPECT_EQ(shown, c.skipped ? 0 : 3);
    EXPECT_EQ(lit, c.stars);
    engine.Destroy(copy);
    // The frame after Destroy lets the old banner go before the next case makes its own.
    engine.Run(1, kStep);
  }
  // The last result is shared beyond this test, so it is cleared for whatever runs next.
  Gameplay::Score::SetLast(std::nullopt);
}

}  // namespace
