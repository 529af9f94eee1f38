/*
 * Builds small scenes and compares the list extracted from them with the order, colours, matrices
 * and pixel rectangles worked out by hand. Scene tests share a fixture that owns an engine and a
 * list; they add objects, call Render::Extract and map the items back to object names through
 * their ids. One test lets the engine's own render step do the extraction and hand frames to a
 * recorder. Screen size and render backend are set through static calls rather than on the engine,
 * so they have to be put back for later tests. The remaining tests need no scene: they check layer
 * masks, the splitting of items into batches and the text comparison.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "platform/backends/headless/render_recorder.h"
#include "platform/core/engine.h"
#include "platform/render/batching.h"
#include "platform/render/camera.h"
#include "platform/render/layers.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/sdk/skeleton.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// All four components must agree within an absolute 1e-5. Near pixel values such as 1550
// neighbouring floats lie about 1.2e-4 apart, so for the rectangles below this amounts to exact
// equality.
bool Near(const glm::vec4& a, const glm::vec4& b) { return glm::all(glm::epsilonEqual(a, b, 1e-5f)); }

// GoogleTest makes a new fixture for each test, so engine and list start fresh. The screen does
// not belong to the fixture: TearDown resets it, or the 1000 x 2000 size would carry over into
// later tests.
class RenderListTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(1000, 2000, 300); }
  void TearDown() override { Screen::Reset(); }

  // Starts ten units back on z, so objects around the origin lie in front of it and a larger z
  // means farther away. The depth decides the order among cameras, lower first.
  Camera* AddCamera(const char* name, float depth = 0, glm::vec3 at = {0, 0, -10}) {
    GameObject* o = engine.CreateObject(name);
    o->transform().SetLocalPosition(at);
    auto* c = o->AddComponent<Camera>(true);
    c->SetDepth(depth);
    return c;
  }
  // Makes a new material for each mesh, so a change to one object's material cannot show up on
  // another.
  MeshRenderer* AddMesh(const char* name, glm::vec3 at = {0, 0, 0}, const char* shader = "Standard") {
    GameObject* o = engine.CreateObject(name);
    o->transform().SetLocalPosition(at);
    return o->AddComponent<MeshRenderer>("cube", std::make_shared<Material>(shader));
  }
  SpriteRenderer* AddSprite(const char* name, glm::vec3 at = {0, 0, 0}) {
    GameObject* o = engine.CreateObject(name);
    o->transform().SetLocalPosition(at);
    return o->AddComponent<SpriteRenderer>("dot");
  }
  // Items hold only object ids, and the result of FindById is dereferenced unchecked. Call this
  // while the listed objects are still alive, before destroying one of them.
  std::vector<std::string> Order(const RenderList& list) {
    std::vector<std::string> names;
    for (const DrawItem& i : list.items) names.push_back(engine.FindById(i.objectId)->name());
    return names;
  }

  Engine engine;
  RenderList list;
};

// Opaque meshes keep the material's colour but come out with alpha 1. Blended ones multiply the
// alphas: 0.8 * 0.5 = 0.4 for the mesh with _Alpha set. A sprite also multiplies in its tint,
// channel by channel: green 0.5 * 1.0 = 0.5, alpha 0.5 * 0.8 = 0.4, and 0.2 with _Alpha. Sprites
// blend even with the Standard shader, which is opaque on a mesh.
TEST(RenderColorTest, SpriteMaterialAndAlphaCombineByOneRule) {
  Engine engine;
  const glm::vec4 material{0.5f, 1.0f, 0.25f, 0.8f};
  const glm::vec4 tint{1.0f, 0.5f, 1.0f, 0.5f};
  struct Case {
    const char* what;
    DrawKind kind;
    const char* shader;
    bool setAlpha;  // "_Alpha" = 0.5
    glm::vec4 expected;
    bool blended;
  } cases[] = {
      {"opaque mesh ignores both alphas", DrawKind::Mesh, "Standard", true, {0.5f, 1.0f, 0.25f, 1.0f}, false},
      {"unlit opaque mesh likewise", DrawKind::Mesh, "Unlit", true, {0.5f, 1.0f, 0.25f, 1.0f}, false},
      {"blended mesh: colour alpha", DrawKind::Mesh, "Transparent", false, material, true},
      {"blended mesh: times _Alpha", DrawKind::Mesh, "Transparent", true, {0.5f, 1.0f, 0.25f, 0.4f}, true},
      {"unknown shader draws like Standard", DrawKind::Mesh, "Fancy", true, {0.5f, 1.0f, 0.25f, 1.0f}, false},
      {"sprite: tint times material", DrawKind::Sprite, "Standard", false, {0.5f, 0.5f, 0.25f, 0.4f}, true},
      {"sprite: and times _Alpha", DrawKind::Sprite, "Standard", true, {0.5f, 0.5f, 0.25f, 0.2f}, true},
  };
  for (const Case& c : cases) {
    GameObject* o = engine.CreateObject(c.what);
    Renderer* r = nullptr;
    if (c.kind == DrawKind::Mesh) {
      r = o->AddComponent<MeshRenderer>("cube", std::make_shared<Material>(c.shader));
    } else {
      auto* s = o->AddComponent<SpriteRenderer>("dot");
      s->SetMaterial(std::make_shared<Material>(c.shader));
      s->SetColor(tint);
      r = s;
    }
    // A sprite's tint, set above on the renderer, and the material's colour are separate values,
    // so this does not overwrite the tint.
    r->material()->SetColor(material);
    if (c.setAlpha) r->material()->SetFloat(kAlphaProperty, 0.5f);
    EXPECT_TRUE(Near(r->FinalColor(), c.expected)) << c.what;
    EXPECT_EQ(r->IsBlended(), c.blended) << c.what;
  }
}

// From the camera at z -10 the blended items lie 30 (far sprite), 15 (glass) and 5 (near sprite)
// away, and meshes and sprites are sorted together by that distance. The opaque mesh goes first
// although it is nearer than the glass. The last sprite is the farthest at 40, yet its sorting
// order of 1 outranks distance and puts it on top.
TEST_F(RenderListTest, OpaqueFirstThenBlendedFarToNearThenSortingOrder) {
  AddCamera("cam");
  AddSprite("near sprite", {0, 0, -5});
  AddMesh("opaque");
  AddSprite("far sprite", {0, 0, 20});
  AddMesh("glass", {0, 0, 5}, "Transparent");
  SpriteRenderer* top = AddSprite("on top", {0, 0, 30});
  top->SetSortingOrder(1);
  Render::Extract(list);
  EXPECT_EQ(Order(list), (std::vector<std::string>{"opaque", "far sprite", "glass", "near sprite", "on top"}));
  // Strictly less: no two of these items share a key, so the order above does not hang on how ties
  // are broken.
  for (std::size_t i = 1; i < list.items.size(); ++i) EXPECT_LT(list.items[i - 1].sortKey, list.items[i].sortKey);
}

TEST_F(RenderListTest, OnlyDrawnRenderersOfLayersACameraSees) {
  Camera* world = AddCamera("world", 0);
  Camera* overlay = AddCamera("overlay", -1);  // drawn first: lower depth
  // The two masks do not overlap, so at first the floor and the badge are each seen by exactly one
  // camera.
  world->SetCullingMask(LayerMask::Everything().Without(Layers::UI));
  overlay->SetCullingMask(LayerMask::GetMask({"UI"}));
  AddMesh("floor");
  MeshRenderer* badge = AddMesh("badge");
  badge->gameObject().SetLayer("UI");
  // From here on each object, and the last camera, is left out for a different reason: invisible,
  // disabled renderer, inactive object, destroyed object, disabled camera.
  AddMesh("hidden")->SetVisible(false);
  AddMesh("off")->SetEnabled(false);
  AddMesh("inactive")->gameObject().SetActive(false);
  engine.DestroyImmediate(&AddMesh("gone")->gameObject());
  AddCamera("switched off")->SetEnabled(false);

  Render::Extract(list);
  ASSERT_EQ(list.cameras.size(), 2u);
  EXPECT_EQ(engine.FindById(list.cameras[0].objectId)->name(), "overlay");
  EXPECT_EQ(Order(list), (std::vector<std::string>{"badge", "floor"}));
  // The index points into list.cameras, which is sorted by depth, and not to the order of
  // creation: overlay was made second but is camera 0.
  EXPECT_EQ(list.items[0].camera, 0);
  EXPECT_EQ(list.items[0].layer, Layers::UI);
  EXPECT_EQ(list.items[1].camera, 1);

  // An object that two cameras see is drawn by each.
  overlay->SetCullingMask(LayerMask::Everything());
  Render::Extract(list);
  // Camera 0 now sees both objects, and camera 1 still sees only the floor because its mask leaves
  // out UI. All items of one camera come before those of the next. The list holds three items and
  // not five, so Extract replaces the old contents.
  EXPECT_EQ(Order(list), (std::vector<std::string>{"floor", "badge", "floor"}));  // ties: wake order
}

// Removal moves the last renderer into the gap; equal items still draw as they woke.
TEST_F(RenderListTest, TiesKeepWakeOrderAfterRenderersGo) {
  AddCamera("cam");
  std::vector<MeshRenderer*> boxes;
  for (const char* name : {"a", "b", "c", "d"}) boxes.push_back(AddMesh(name));
  // With the move described above, removing b turns a b c d into a d c. Adding e gives a d c e,
  // and removing a leaves e d c. Extraction still has to give c, d, e, so the order cannot be
  // taken from the storage positions.
  engine.DestroyImmediate(&boxes[1]->gameObject());
  AddMesh("e");
  engine.DestroyImmediate(&boxes[0]->gameObject());
  Render::Extract(list);
  EXPECT_EQ(Order(list), (std::vector<std::string>{"c", "d", "e"}));
  boxes[2]->SetEnabled(false);  // leaves the list, keeps its place in the order
  boxes[2]->SetEnabled(true);
  AddMesh("f");
  Render::Extract(list);
  EXPECT_EQ(Order(list), (std::vector<std::string>{"c", "d", "e", "f"}));
}

// The skeleton sits on the same object as the sprite and changes how that sprite is drawn: its
// look scales the matrix, while the skin's tint and the fade go into the colour. The item also
// carries the skin, the animation and its time.
TEST_F(RenderListTest, ItemsCarryWorldMatrixCameraViewAndSkeletonPose) {
  Camera* cam = AddCamera("cam");
  cam->SetBackgroundColor({0.1f, 0.2f, 0.3f, 1.0f});
  cam->SetRect({0.0f, 0.5f, 0.5f, 0.5f});
  GameObject* parent = engine.CreateObject("parent");
  parent->transform().SetLocalPosition({1, 2, 3});
  parent->transform().SetLocalScale({2, 2, 2});
  SpriteRenderer* splash = AddSprite("splash");
  splash->gameObject().SetParent(parent);
  splash->transform().SetLocalPosition({1, 0, 0});
  auto data = std::make_shared<SkeletonData>();
  data->skins = {"Aqua"};
  data->animations = {{"burst", 0.5f}, {"rest", 1.0f}};
  data->skinTints = {{"Aqua", {0.5f, 1.0f, 1.0f, 1.0f}}};
  SkeletonLook grow;
  grow.scaleFrom = 1.0f;
  grow.scaleTo = 3.0f;
  grow.growPortion = 0.4f;  // full size at 0.2 s
  grow.alphaTo = 0.0f;
  grow.fadeFrom = 0.2f;     // fading from 0.1 s, half gone at 0.3 s
  data->looks = {{"burst", grow}};
  auto* skeleton = splash->gameObject().AddComponent<SkeletonAnimation>(data);
  skeleton->SetSkin("Aqua");
  skeleton->state().SetAnimation(0, "burst", false);
  // Advances the animation directly instead of running engine frames, so the pose is taken at
  // exactly 0.3 s.
  skeleton->state().Update(0.3f);

  Render::Extract(list);
  ASSERT_EQ(list.items.size(), 1u);
  const DrawItem& item = list.items[0];
  // The parent's scale applies to the child's offset as well: x = 1 + 2 * 1 = 3, while y and z
  // stay at the parent's 2 and 3.
  EXPECT_TRUE(Near(item.world[3], {3, 2, 3, 1}));
  // Growth ends at 0.4 * 0.5 s = 0.2 s, so at 0.3 s the look is at its full scale of 3, and 3 * 2
  // = 6.
  EXPECT_TRUE(Near(item.world[0], {6, 0, 0, 0}));  // the look's size times the parent's scale
  EXPECT_TRUE(Near(item.world[2], {0, 0, 2, 0}));  // flat: the look leaves the normal alone
  // The fade runs from 0.2 * 0.5 s = 0.1 s to the end at 0.5 s. At 0.3 s it is (0.3 - 0.1) / 0.4 =
  // half done, so alpha is 0.5.
  EXPECT_TRUE(Near(item.color, {0.5f, 1.0f, 1.0f, 0.5f}));  // the skin's tint, half faded
  EXPECT_EQ(RenderIds::Name(item.asset), "dot");
  EXPECT_EQ(RenderIds::Name(item.skin), "Aqua");
  EXPECT_EQ(RenderIds::Name(item.animation), "burst");
  EXPECT_FLOAT_EQ(item.animationTime, 0.3f);
  EXPECT_FLOAT_EQ(item.animationLength, 0.5f);

  const CameraItem& c = list.cameras[0];
  // The camera's rectangle is in fractions of the screen: y 0.5 * 2000 = 1000, width 0.5 * 1000 =
  // 500, height 0.5 * 2000 = 1000.
  EXPECT_EQ(c.viewport, glm::ivec4(0, 1000, 500, 1000));
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);  // the viewport's, not the screen's
  EXPECT_TRUE(Near(c.clearColor, {0.1f, 0.2f, 0.3f, 1.0f}));
  EXPECT_EQ(list.screenWidth, 1000);
  EXPECT_EQ(list.screenHeight, 2000);
}

// The engine counts frames with or without a backend. Frame 1 runs without one, so the three
// recorded frames are numbers 2, 3 and 4; frame(1) is the one before the last, number 3.
TEST_F(RenderListTest, TheRenderStepHandsEachFrameToTheBackend) {
  AddCamera("cam");
  AddMesh("box");
  auto recorder = std::make_shared<RenderRecorder>(2);
  engine.Run(1);
  EXPECT_TRUE(Render::LastList().items.empty());  // no backend, no extraction
  Render::SetBackend(recorder);
  engine.Run(3);
  EXPECT_EQ(recorder->framesDrawn(), 3u);
  EXPECT_EQ(recorder->last().frame, 4u);
  EXPECT_EQ(recorder->frame(1).frame, 3u);
  ASSERT_NE(recorder->FindItem("box"), nullptr);
  // Detaches the recorder, so the next frame must leave its count at 3. It also keeps this backend
  // from receiving frames of later tests.
  Render::SetBackend(nullptr);
  engine.Run(1);
  EXPECT_EQ(recorder->framesDrawn(), 3u);
}

// Canvases are created in the order 10, 0, -5 but must be drawn as -5, 0, 10. Within the Screen
// canvas, Caption comes before Badge, the order in which they were created.
TEST_F(RenderListTest, UiElementsInCanvasOrderWithGroupAlphaAndScaledText) {
  auto canvasObject = [&](const char* name, int order) {
    auto* c = engine.CreateObject(name)->AddComponent<Canvas>();
    c->SetSortingOrder(order);
    c->SetReferenceResolution({500, 1000}, 0.5f);  // the 1000 x 2000 screen: 2 pixels a unit
    return &c->gameObject();
  };
  // Anchored at the middle of the parent, so pos is an offset from the centre in canvas units. At
  // two pixels a unit, (0, 0) lands on pixel (500, 1000).
  auto element = [&](GameObject* parent, const char* name, glm::vec2 size, glm::vec2 pos) {
    GameObject* o = engine.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, size, pos);
    return o;
  };
  GameObject* popup = canvasObject("Popup", 10);
  popup->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  element(popup, "Shield", {100, 100}, {0, 0})->AddComponent<Image>("", glm::vec4(0, 0, 0, 0.8f));
  GameObject* screen = canvasObject("Screen", 0);
  GameObject* backdrop = canvasObject("Backdrop", -5);
  backdrop->GetComponent<Canvas>()->SetWorldCamera(AddCamera("cam"));
  element(backdrop, "Background", {500, 1000}, {0, 0})->AddComponent<Image>("background_1");
  GameObject* caption = element(screen, "Caption", {200, 50}, {0, 300});
  auto* text = caption->AddComponent<Text>("LEVEL 3", 40);
  text->SetAlignment(TextAnchor::UpperCenter);
  GameObject* badge = element(screen, "Badge", {10, 20}, {0, 0});
  badge->transform().SetLocalEulerAngles({0, 0, 90});
  badge->AddComponent<Image>("icon");
  // No engine frame runs in this test, so layout has to be asked for here, before Extract reads
  // the rectangles.
  UiSystem::LayoutNow();

  Render::Extract(list);
  std::vector<std::string> names;
  for (const UiItem& u : list.ui) names.push_back(engine.FindById(u.objectId)->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Background", "Caption", "Badge", "Shield"}));

  const UiItem& background = list.ui[0];
  EXPECT_EQ(background.kind, UiKind::Image);
  EXPECT_EQ(RenderIds::Name(background.sprite), "background_1");
  EXPECT_TRUE(Near(background.rect, {0, 0, 1000, 2000}));
  EXPECT_EQ(background.camera, 0);  // behind that camera's scene
  // A canvas without a world camera gets -1 instead of an index into list.cameras.
  EXPECT_EQ(list.ui[1].camera, -1);  // over everything
  const UiItem& label = list.ui[1];
  EXPECT_EQ(label.kind, UiKind::Text);
  EXPECT_EQ(list.Text(label), "LEVEL 3");
  EXPECT_FLOAT_EQ(label.fontSize, 80.0f);  // canvas units to pixels
  EXPECT_EQ(label.alignment, TextAnchor::UpperCenter);
  // The centre is 300 units up: 1000 + 300 * 2 = 1600. The size is 400 x 100 pixels, so the lower
  // left corner is (500 - 200, 1600 - 50) = (300, 1550).
  EXPECT_TRUE(Near(label.rect, {300, 1550, 400, 100}));
  // Turned a quarter: the corners say so, the bounding box swaps its sides.
  const UiItem& turned = list.ui[2];
  EXPECT_TRUE(Near(turned.rect, {480, 990, 40, 20}));
  // Corner 0 is the unturned lower left, (-10, -20) pixels from the centre. A quarter turn takes
  // it to (20, -10), so x = 500 + 20 = 520.
  EXPECT_NEAR(turned.corners[0].x, 520.0f, 1e-3f);
  const UiItem& shield = list.ui[3];
  EXPECT_EQ(shield.sprite, RenderIds::None);
  EXPECT_EQ(shield.canvasOrder, 10);
  // The group's alpha multiplies the element's own: 0.8 * 0.5 = 0.4.
  EXPECT_TRUE(Near(shield.color, {0, 0, 0, 0.4f}));
}

TEST(LayersTest, NamesAndMasks) {
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("UI"), Layers::UI);
  EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
  EXPECT_EQ(Layers::LayerToName(Layers::UI), "UI");
  EXPECT_EQ(Layers::LayerToName(40), "");
  // A name that is no layer adds no bit, so the mask holds just the two known layers.
  const LayerMask m = LayerMask::GetMask({"Default", "UI", "Nope"});
  EXPECT_EQ(m.bits, (1u << 0) | (1u << Layers::UI));
  EXPECT_FALSE(m.Contains(1));
  // A failed NameToLayer gives -1, and even the full mask must not contain it.
  EXPECT_FALSE(LayerMask::Everything().Contains(-1));
}

// Sets only the fields that batching is tested on. Sprites come out blended whatever the flag
// says.
DrawItem Item(std::uint16_t camera, DrawKind kind, const char* asset, bool blended) {
  DrawItem i;
  i.camera = camera;
  i.kind = kind;
  i.asset = RenderIds::Of(asset);
  i.blended = blended || kind == DrawKind::Sprite;
  return i;
}

// A batch is a run of neighbouring items, given as first index and count; items are not reordered
// to make longer runs. The two blended quads at 3 and 6 therefore stay apart, because sprites lie
// between them. Meshes need the same asset to share a batch, sprites do not.
TEST(BatchingTest, RunsBreakOnCameraKindMeshAndBlend) {
  const auto M = DrawKind::Mesh;
  const auto S = DrawKind::Sprite;
  const std::vector<DrawItem> items = {
      Item(0, M, "cube", false), Item(0, M, "cube", false), Item(0, M, "quad", false),  // mesh change
      Item(0, M, "quad", true),                                                          // blend change
      Item(0, S, "a", true),     Item(0, S, "b", true),                                  // any sprites
      Item(0, M, "quad", true),                                                          // kind change
      Item(1, S, "a", true),                                                             // camera change
  };
  std::vector<DrawBatch> batches;
  BuildBatches(items, batches, 100);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
  for (const DrawBatch& b : batches) spans.emplace_back(b.first, b.count);
  EXPECT_EQ(spans, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 1}, {7, 1}}));

  // Five equal items with a limit of 2 split into 2, 2 and 1. The vector still held the six
  // batches from above, so a size of 3 also shows that BuildBatches starts it afresh.
  BuildBatches(std::vector<DrawItem>(5, Item(0, M, "cube", false)), batches, 2);
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[2].count, 1u);
}

// An empty result means the texts match; otherwise it holds something about the difference. A
// number may be off by 0.001 but not by 0.1, while a different word or a missing line is always a
// difference.
TEST(RenderTextTest, ComparesNumbersWithinTolerance) {
  EXPECT_EQ(CompareRenderText("mesh \"a\" 1.000 2.000\n", "mesh \"a\" 1.001 2.000\n"), "");
  EXPECT_NE(CompareRenderText("mesh \"a\" 1.000\n", "mesh \"a\" 1.100\n"), "");
  EXPECT_NE(CompareRenderText("mesh \"a\" 1.000\n", "sprite \"a\" 1.000\n"), "");
  EXPECT_NE(CompareRenderText("mesh \"a\"\nmesh \"b\"\n", "mesh \"a\"\n"), "");
}

}  // namespace
