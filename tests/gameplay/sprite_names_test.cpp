// Every picture the game's templates and screens name is one the renderer has: a
// rectangle of the sprite sheet or a picture file of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/g.h"
#include "audio/audio_player.h"
#include "gameplay/templates_board.h"
#include "gameplay/templates_effects.h"
#include "gameplay/templates_hud.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_atlas.h"
#include "platform/ui/ui.h"
#include "screens/framework/framework_templates.h"
#include "screens/popup_scenes.h"

using namespace platform;

namespace {

// Walks an object and its children depth first. Names go into a set, so a picture used by many
// pieces is checked once. An Image gives two names, since its override can be shown in place of
// its own sprite.
void Collect(const GameObject& o, std::set<std::string>& names) {
  for (const auto& c : o.components()) {
    if (const auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) names.insert(s->sprite());
    if (const auto* i = dynamic_cast<const Image*>(c.get())) {
      names.insert(i->sprite());
      names.insert(i->overrideSprite());
    }
  }
  for (const GameObject* child : o.children()) Collect(*child, names);
}

TEST(SpriteNamesTest, EveryPictureTheGameNamesIsInTheSheetOrAFile) {
  Engine engine;
  auto* audio = engine.CreateObject("AudioPlayer")->AddComponent<AudioPlayer>();  // buttons want their click
  audio->Init();
  audio->Ready({}, {});
  G::SetAudioPlayer(audio);
  // Registration comes first because the templates and popup scenes below are asked for by name.
  Gameplay::RegisterBoardTemplates();
  Gameplay::RegisterEffectTemplates();
  Gameplay::RegisterHudTemplates();
  ZZ::RegisterFrameworkTemplates();
  Scenes::RegisterPopupScenes();
  namespace B = Gameplay::BoardTemplates;
  for (const char* name : {B::FloorTile, B::WhiteTile, B::Boundary, B::BoundaryCorner, B::Cube, B::EndPoint, B::Grid,
                           B::ColorGrid, B::PlusGrid, Gameplay::EffectTemplates::PaintSplash,
                           Gameplay::EffectTemplates::Firework, Gameplay::HudTemplates::TutorialTrail,
                           ZZ::kSceneTransitionTemplate, ZZ::kShieldTemplate}) {
    // The returned object is not kept: the walk below finds it again through the engine's roots.
    ASSERT_NE(Templates::Instantiate(name), nullptr) << name;
  }
  GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  Gameplay::MakeTutorial(canvas);
  Gameplay::MakeGameComplete(canvas);
  Gameplay::MakeGameOver(canvas);
  for (const char* scene : {"Settings", "MessageBox", "Loading"}) {
    // Additive, so that each scene joins the objects already made instead of replacing them.
    ASSERT_NE(SceneManager::LoadSceneAsync(scene, LoadSceneMode::Additive), nullptr) << scene;
  }
  // The loads are asynchronous, so frames have to pass before the objects are walked.
  engine.Run(2);

  std::set<std::string> names;
  for (const GameObject* root : engine.roots()) Collect(*root, names);
  // The hint pictures are added by name, from 1 up to and including HintNumbers, and do not depend
  // on the walk meeting them.
  for (int n = 1; n <= B::HintNumbers; ++n) names.insert("hint/number_" + std::to_string(n));
  names.erase("");  // a plain rectangle

  const std::filesystem::path assets = TESSARY_ASSETS_DIR;
  std::ifstream in(assets / "Sprites" / "sprites.json");
  std::stringstream sheet;
  sheet << in.rdbuf();
  SpriteAtlas atlas;
  ASSERT_TRUE(atlas.AddSheet(sheet.str(), 0));
  for (const std::string& name : names) {
    const bool inSheet = atlas.Find(RenderIds::Of(name)).found();
    // A name may hold a folder: hint/number_1 missing from the sheet is looked for as
    // Sprites/hint/number_1.png. EXPECT lets one run list every missing picture.
    EXPECT_TRUE(inSheet || std::filesystem::exists(assets / "Sprites" / (name + ".png"))) << "no picture for " << name;
  }
  // With no names the loop above would pass without checking anything.
  EXPECT_GT(names.size(), 10u);  // the walk reached the pieces
  // G outlives the local engine, so it must not keep the audio player set above.
  G::Reset();
}

}  // namespace
