#include "gameplay/templates_effects.h"

#include <string>

#include "app/constants.h"
#include "gameplay/effect_level_completed.h"
#include "gameplay/hud_pieces.h"
#include "gameplay/paint_effect.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/core/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "ui/x_text.h"

namespace Gameplay {

using platform::GameObject;

namespace {

// The eight colour skins, each tinted with its cube colour made lighter, so a splash
// still shows on tiles painted in that colour.
void AddColorSkins(platform::SkeletonData& d) {
  for (int i = 0; i < 8; ++i) {
    const glm::vec4 paint = C::GameplayConfig::CubeColors[static_cast<std::size_t>(i)];
    d.skins.push_back(PaintEffect::SkinName(i));
    d.skinTints[PaintEffect::SkinName(i)] = glm::vec4(glm::mix(glm::vec3(paint), glm::vec3(1.0f), 0.45f), 1.0f);
  }
}

}  // namespace

std::shared_ptr<const platform::SkeletonData> PaintSplashSkeleton() {
  static const auto data = [] {
    auto d = std::make_shared<platform::SkeletonData>();
    d->name = "paint_splash";
    AddColorSkins(*d);
    // Both variants of each end within the splash's 1.2 s life. The start splash is a
    // quick puff; the end splash spreads and soaks away. Variant 2 lies turned.
    d->animations = {{"Start_Random_1", 0.6f}, {"Start_Random_2", 0.6f},
                     {"End_Random_1", 1.0f},   {"End_Random_2", 1.0f}};
    for (const float turn : {0.0f, 40.0f}) {
      const std::string variant = turn == 0.0f ? "1" : "2";
      // Both reach past the block's footprint, so the splash shows around it.
      d->looks["Start_Random_" + variant] = {.scaleFrom = 1.5f, .scaleTo = 4.0f, .growPortion = 0.5f,
                                             .alphaFrom = 0.5f, .alphaTo = 0.0f, .fadeFrom = 0.1f, .turn = turn};
      d->looks["End_Random_" + variant] = {.scaleFrom = 1.4f, .scaleTo = 3.2f, .growPortion = 0.3f,
                                           .alphaFrom = 0.85f, .alphaTo = 0.0f, .fadeFrom = 0.4f, .turn = turn};
    }
    return d;
  }();
  return data;
}

std::shared_ptr<const platform::SkeletonData> BannerBurstSkeleton() {
  static const auto data = [] {
    auto d = std::make_shared<platform::SkeletonData>();
    d->name = "firework";
    d->animations = {{EffectLevelCompleted::FireworkAnimation, 1.0f}};
    // A burst that opens fast and fades as it spreads.
    d->looks[EffectLevelCompleted::FireworkAnimation] = {
        .scaleFrom = 0.3f, .scaleTo = 0.75f, .growPortion = 0.35f, .alphaFrom = 0.8f, .alphaTo = 0.0f, .fadeFrom = 0.3f};
    return d;
  }();
  return data;
}

std::shared_ptr<const platform::SkeletonData> BannerFlourishSkeleton() {
  static const auto data = [] {
    auto d = std::make_shared<platform::SkeletonData>();
    d->name = "level_completed";
    d->animations = {{EffectLevelCompleted::LevelCompletedAnimation, 0.8f}};
    return d;
  }();
  return data;
}

namespace {

GameObject* MakePaintSplash(GameObject* parent) {
  platform::Engine& engine = platform::Engine::Current();
  GameObject* root = engine.CreateObject(EffectTemplates::PaintSplash, parent);
  auto* effect = root->AddComponent<PaintEffect>();
  GameObject* fx = engine.CreateObject("PaintFx", root);
  fx->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // lies flat on the tile, facing up
  fx->transform().SetLocalScale(glm::vec3(1.0f));
  auto* sprite = fx->AddComponent<platform::SpriteRenderer>("paint_splash");
  sprite->SetSortingOrder(1);  // over the tile's own sprite layer
  effect->SetPaintFx(fx->AddComponent<platform::SkeletonAnimation>(PaintSplashSkeleton()));
  return root;
}

// A skeleton drawn as a UI picture, hidden at scale 0 until it is set off.
platform::SkeletonAnimation* AddBurst(const std::string& name, GameObject* parent, glm::vec2 anchor, float size,
                                      const std::string& sprite, std::shared_ptr<const platform::SkeletonData> data) {
  platform::RectTransform* rect = Hud::Place(name, parent, anchor, {size, size});
  Hud::AddImage(*rect, sprite, false);
  rect->transform().SetLocalScale(glm::vec3(0.0f));
  return rect->gameObject().AddComponent<platform::SkeletonAnimation>(std::move(data));
}

// A dark plate behind the banner's white texts, so they read on any backdrop: it shows
// while the level text shows and fades with it.
class BannerPlate : public platform::Component {
 public:
  BannerPlate(platform::Image* plate, platform::Text* follow) : _plate(plate), _follow(follow) {}
  // After the frame's tweens, so the plate never lags its text by a frame.
  void Awake() override {
    _system = gameObject().engine().AddSystem(platform::FrameStep::Layout, [this] { follow(); });
  }
  void OnDestroy() override { gameObject().engine().RemoveSystem(_system); }
  static constexpr float kPlateAlpha = 0.9f;

 private:
  void follow() {
    if (!_plate || !_follow) return;
    const bool shown = _follow->gameObject().activeInHierarchy();
    glm::vec4 c = _plate->color();
    c.a = shown ? kPlateAlpha * _follow->color().a : 0.0f;
    _plate->SetColor(c);
  }

  platform::Image* _plate;   // both on the banner's own objects
  platform::Text* _follow;
  int _system = -1;
};

// The banner: its own canvas over the HUD, texts in the upper middle on their plate,
// bursts around them. The texts keep fixed distances, so they never meet on a low
// landscape screen.
void MakeBanner(GameObject* root) {
  GameObject* banner = platform::Engine::Current().CreateObject("Banner", root);
  Hud::AddCanvas(*banner, BannerSortingOrder);
  EffectLevelCompleted::Parts parts;
  // Volley by volley: high left and right, then lower, then around the texts.
  static constexpr glm::vec2 kBursts[EffectLevelCompleted::FireworkCount] = {
      {0.22f, 0.80f}, {0.78f, 0.82f}, {0.50f, 0.88f}, {0.15f, 0.64f}, {0.85f, 0.66f}, {0.40f, 0.74f},
      {0.62f, 0.90f}, {0.30f, 0.58f}, {0.70f, 0.60f}, {0.50f, 0.70f}, {0.10f, 0.86f}, {0.90f, 0.76f}};
  for (int i = 0; i < EffectLevelCompleted::FireworkCount; ++i) {
    parts.listFirework[static_cast<std::size_t>(i)] = AddBurst("Firework" + std::to_string(i + 1), banner, kBursts[i],
                                                               180.0f, "burst", BannerBurstSkeleton());
  }
  // The closing flourish is drawn by its skeleton alone.
  platform::RectTransform* flourish = Hud::Place("LevelCompleted", banner, {0.5f, 0.7f}, {420.0f, 420.0f});
  parts.levelCompleted = flourish->gameObject().AddComponent<platform::SkeletonAnimation>(BannerFlourishSkeleton());
  constexpr glm::vec2 kMiddle{0.5f, 0.62f};
  platform::Image* plate =
      Hud::AddImage(*Hud::Place("Plate", banner, kMiddle, {440.0f, 376.0f}, {0.0f, -83.0f}), "panel", false,
                    {Hud::kPlate, 0.0f});
  parts.textLevel = Hud::AddText(*Hud::Place("TextLevel", banner, kMiddle, {480.0f, 90.0f}, {0.0f, 40.0f}), "LEVEL", 64,
                                 Hud::kWhite);
  parts.textLevelCompleted =
      Hud::AddText(*Hud::Place("TextLevelCompleted", banner, kMiddle, {480.0f, 70.0f}, {0.0f, -44.0f}), "COMPLETED!",
                   48, Hud::kWhite)
          ->Text();
  // The result under the texts, on the same plate: its count line, its stars, then the
  // player's own best.
  parts.textResult = Hud::AddText(*Hud::Place("TextResult", banner, kMiddle, {480.0f, 56.0f}, {0.0f, -100.0f}), "",
                                  36, Hud::kWhite);
  for (int i = 0; i < 3; ++i) {
    platform::RectTransform* star = Hud::Place("Star" + std::to_string(i + 1), banner, kMiddle, {60.0f, 60.0f},
                                               {(i - 1) * 72.0f, -158.0f});
    parts.stars[static_cast<std::size_t>(i)] = Hud::AddImage(*star, "star", false);
  }
  parts.textPersonal = Hud::AddText(*Hud::Place("TextPersonal", banner, kMiddle, {480.0f, 40.0f}, {0.0f, -218.0f}),
                                    "", 26, Hud::kWhite);
  banner->AddComponent<BannerPlate>(plate, parts.textLevel->Text());
  banner->AddComponent<EffectLevelCompleted>(parts);
}

GameObject* MakeFirework(GameObject* parent) {
  platform::Engine& engine = platform::Engine::Current();
  GameObject* root = engine.CreateObject(EffectTemplates::Firework, parent);
  MakeBanner(root);
  return root;
}

}  // namespace

void RegisterEffectTemplates() {
  if (!platform::Templates::Has(EffectTemplates::PaintSplash)) {
    platform::Templates::Register(EffectTemplates::PaintSplash, MakePaintSplash);
  }
  if (!platform::Templates::Has(EffectTemplates::Firework)) {
    platform::Templates::Register(EffectTemplates::Firework, MakeFirework);
  }
}

}  // namespace Gameplay
