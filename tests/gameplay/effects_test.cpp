/*
 * Plays the paint splashes of a roll and the firework celebration on real engine objects and
 * checks what they leave in the scene. Effect templates are registered before anything is
 * instantiated, since both the controller and the direct test make their copies from them by name.
 * A roll is played as a start call and then a finish call, and the resulting splashes are looked
 * up among the children of the tiles object. Lifetimes are tested by running a counted number of
 * 0.05 s frames to just before and just after the expected end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gameplay/effect_controller.h"
#include "gameplay/paint_effect.h"
#include "gameplay/templates_effects.h"
#include "levels/x_random.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

using namespace Gameplay;
using platform::GameObject;

namespace {

// Indices 0 to 7 have their own entry, while 8 and -1 lie just outside that range and must come
// out as Red, the skin of index 2.
TEST(PaintEffectTest, SkinsByCubeColourIndex) {
  const std::vector<std::pair<int, std::string>> table = {
      {0, "Aqua"},     {1, "Green"},  {2, "Red"},  {3, "Peach"}, {4, "Lavender"},
      {5, "Yellow"},   {6, "Blue"},   {7, "Pink"}, {8, "Red"},   {-1, "Red"},
  };
  platform::Engine engine;
  RegisterEffectTemplates();
  GameObject* splash = platform::Templates::Instantiate(EffectTemplates::PaintSplash);
  auto* effect = splash->GetComponent<PaintEffect>();
  ASSERT_NE(effect->paintFx(), nullptr);
  for (const auto& [index, skin] : table) {
    SCOPED_TRACE(index);
    // Read again on each pass, so the check below is about this one call and not a running total.
    const int applied = effect->paintFx()->state().applyCount();
    effect->SetSkin(index);
    EXPECT_EQ(effect->paintFx()->skinName(), skin);
    EXPECT_EQ(effect->paintFx()->state().applyCount(), applied + 1);  // shows at once
  }
  // Ten calls give ten setup poses. The last two entries are both Red, so setting the same skin
  // twice still counts.
  EXPECT_EQ(effect->paintFx()->setupPoseCount(), static_cast<int>(table.size()));
}

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEffectTemplates();
    controller = engine.CreateObject("Effects")->AddComponent<EffectController>();
    controller->paintSplash = platform::Template{EffectTemplates::PaintSplash};
    controller->firework = platform::Template{EffectTemplates::Firework};
    GameObject* stage = engine.CreateObject("Stage");
    GameObject* effectsParent = engine.CreateObject("EffectsParent", stage);
    effectsParent->transform().SetLocalPosition({0, 3, 0});
    controller->effectsParent = effectsParent;
    tiles = engine.CreateObject("Tiles");
    tile = engine.CreateObject("Tile", tiles);
    tile->transform().SetLocalPosition({0, 0, 2});
    box = engine.CreateObject("Cube");
    box->transform().SetPosition({0.5f, 0.55f, 2.0f});  // lying along x over two cells
  }
  // Looks at direct children only, so a splash must hang under the tiles object to be found. The
  // tests take index 0 as the start splash and index 1 as the finish splash.
  std::vector<GameObject*> Splashes() const {
    std::vector<GameObject*> out;
    for (GameObject* c : tiles->children()) {
      if (c->name() == EffectTemplates::PaintSplash) out.push_back(c);
    }
    return out;
  }
  // The splash must already have an animation on track 0, because the entry is dereferenced
  // without a check.
  static std::string Queued(GameObject* splash) {
    return splash->GetComponent<PaintEffect>()->paintFx()->state().GetCurrent(0)->animation;
  }

  platform::Engine engine;
  EffectController* controller = nullptr;
  GameObject* tiles = nullptr;
  GameObject* tile = nullptr;
  GameObject* box = nullptr;
};

TEST_F(EffectsTest, EachRollLeavesTwoSplashesGoneAfterTheirLifetime) {
  controller->ShowEffectCubeStartMove(tile->transform(), box->transform(), 5);
  controller->ShowEffectCubeMoveFinish(tile->transform(), box->transform(), 5);
  std::vector<GameObject*> splashes = Splashes();
  ASSERT_EQ(splashes.size(), 2u);
  for (GameObject* s : splashes) {
    const glm::vec3 p = s->transform().position();
    // The tile is at x 0 and the box at x 0.5, so the splash follows the box and lies across both
    // cells. Its height is 0.5 below the box's centre at 0.55.
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 0.05f);
    EXPECT_FLOAT_EQ(p.z, 2.0f);
    EXPECT_EQ(s->GetComponent<PaintEffect>()->paintFx()->skinName(), "Yellow");
  }
  GameObject* startFx = splashes[0]->FindChild("PaintFx");
  GameObject* endFx = splashes[1]->FindChild("PaintFx");
  EXPECT_EQ(startFx->transform().localScale(), glm::vec3(0.4f));
  EXPECT_EQ(endFx->transform().localScale(), glm::vec3(1.0f));
  // Searching backwards from position 0 can match only at the very beginning, which makes this a
  // prefix test and leaves the drawn variant open.
  EXPECT_EQ(Queued(splashes[0]).rfind("Start_Random_", 0), 0u);
  EXPECT_EQ(Queued(splashes[1]).rfind("End_Random_", 0), 0u);

  engine.Run(22, 0.05f);  // 1.1 s
  EXPECT_EQ(Splashes().size(), 2u);
  engine.Run(3, 0.05f);   // past 1.2 s
  EXPECT_TRUE(Splashes().empty());
}

TEST_F(EffectsTest, SplashesDrawBothVariantsAndNoOther) {
  // A fixed seed makes the 40 rounds repeatable. No frame runs between them, so no splash reaches
  // its lifetime before it is counted.
  Utils::XRandom::Seed(7);
  std::set<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    controller->ShowEffectCubeStartMove(tile->transform(), box->transform(), 0);
    controller->ShowEffectCubeMoveFinish(tile->transform(), box->transform(), 0);
  }
  for (GameObject* s : Splashes()) seen.insert(Queued(s));
  EXPECT_EQ(seen, (std::set<std::string>{"Start_Random_1", "Start_Random_2", "End_Random_1", "End_Random_2"}));
}

TEST_F(EffectsTest, TheCelebrationLivesItsLengthBesideTheEffectsParent) {
  GameObject* stage = engine.Find("Stage");
  // The copy is looked up before a frame has run, so the coroutine must create it in its first
  // step.
  platform::Coroutine run = controller->StartCoroutine(controller->showEffectFirework(0.5f));
  GameObject* copy = stage->FindChild(EffectTemplates::Firework);
  ASSERT_NE(copy, nullptr);
  // The effects parent is raised to y 3, but the copy hangs under the stage beside it and must not
  // take over that offset.
  EXPECT_EQ(copy->transform().localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(copy->transform().localScale(), glm::vec3(1.0f));
  EXPECT_NE(copy->FindChild("Banner"), nullptr);

  engine.Run(9, 0.05f);  // 0.45 s
  EXPECT_FALSE(run.IsDone());
  engine.Run(2, 0.05f);
  EXPECT_TRUE(run.IsDone());
  // The copy outlives the coroutine: 9 + 2 + 40 frames make 2.55 s with it still there, and two
  // more frames make 2.65 s with it gone.
  engine.Run(40, 0.05f);  // 2.55 s
  EXPECT_NE(stage->FindChild(EffectTemplates::Firework), nullptr);
  engine.Run(2, 0.05f);
  EXPECT_EQ(stage->FindChild(EffectTemplates::Firework), nullptr);

  controller->ShowEffectFirework();
  EXPECT_NE(stage->FindChild(EffectTemplates::Firework), nullptr);
}

}  // namespace
