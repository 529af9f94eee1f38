/*
 * Checks box collider bounds and camera behaviour with hand-computed geometry. Colliders are
 * placed under scaled and rotated transforms and their world-space boxes compared; cameras are
 * checked for aspect, for the choice of the main camera and for projection to the screen and back.
 * Screen settings are static, so the camera fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/render/camera.h"
#include "platform/render/collider.h"
#include "platform/core/engine.h"
#include "platform/render/screen.h"

using namespace platform;

namespace {

// Compares each component within 1e-4, as rotations leave small rounding errors; a failure prints
// the actual value.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f))) << a.x << "," << a.y << "," << a.z;
}

TEST(BoxColliderTest, WorldBoundsFollowParentScaleAndRotation) {
  Engine engine;
  GameObject* parent = engine.CreateObject("parent");
  parent->transform().SetLocalScale({2, 1, 1});
  parent->transform().SetLocalPosition({10, 0, 0});
  GameObject* piece = engine.CreateObject("piece", parent);
  piece->transform().SetLocalScale({1, 0.5f, 1});
  piece->transform().SetLocalPosition({1, 0, 0});
  // Size, then centre offset, both in local space. The offset's y of 1 is scaled by 0.5 to 0.5,
  // and the piece's x becomes 10 + 1 * 2 = 12. The size turns into 1 * 2, 2 * 0.5 and 1.
  auto* box = piece->AddComponent<BoxCollider>(glm::vec3(1, 2, 1), glm::vec3(0, 1, 0));
  Bounds b = box->bounds();
  ExpectNear(b.center, {12, 0.5f, 0});
  ExpectNear(b.size, {2, 1, 1});
  ExpectNear(b.extents(), {1, 0.5f, 0.5f});
  ExpectNear(b.min(), {11, 0, -0.5f});
  ExpectNear(b.max(), {13, 1, 0.5f});

  // Turned 90 degrees about y (as the board turns its top and bottom edge pieces).
  piece->transform().SetLocalEulerAngles({0, 90, 0});
  b = box->bounds();
  ExpectNear(b.size, {2, 1, 1});  // local z (1) lands on x and is doubled; local x on z
  // Turned 45 degrees about z, a unit cube's box widens to the diagonal.
  GameObject* cube = engine.CreateObject("cube");
  cube->transform().SetLocalEulerAngles({0, 0, 45});
  // A collider without arguments is a unit cube; its turned width is cos 45 + sin 45 = 1.41421.
  ExpectNear(cube->AddComponent<BoxCollider>()->bounds().size, {1.41421f, 1.41421f, 1});
}

class CameraTest : public ::testing::Test {
 protected:
  void TearDown() override { Screen::Reset(); }
  Engine engine;
};

TEST_F(CameraTest, AspectFollowsTheScreenUntilSet) {
  auto* cam = engine.CreateObject("cam")->AddComponent<Camera>(true);
  Screen::SetSize(900, 1600, 300);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
  EXPECT_EQ(Screen::width(), 900);
  EXPECT_FLOAT_EQ(Screen::dpi(), 300);
  cam->SetAspect(2.0f);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
}

TEST_F(CameraTest, MainIsTheChosenOneOrTheFirstActiveTaggedCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* ui = engine.CreateObject("ui");
  // Created first but with false, so the search for a main camera passes it over until SetMain
  // names it.
  ui->AddComponent<Camera>(false);
  GameObject* a = engine.CreateObject("a");
  auto* first = a->AddComponent<Camera>(true);
  auto* second = engine.CreateObject("b")->AddComponent<Camera>(true);
  EXPECT_EQ(Camera::main(), first);
  a->SetActive(false);
  EXPECT_EQ(Camera::main(), second);
  auto* chosen = ui->GetComponent<Camera>();
  Camera::SetMain(chosen);
  EXPECT_EQ(Camera::main(), chosen);
  // Destroying the chosen camera brings the search back; "a" is still inactive, so the second
  // camera is found.
  engine.DestroyImmediate(ui);
  EXPECT_EQ(Camera::main(), second);
}

TEST_F(CameraTest, ProjectsTheOriginToTheScreenCentre) {
  Screen::SetSize(1000, 2000);
  GameObject* rig = engine.CreateObject("rig");
  rig->transform().SetPosition({0, 20, 0});
  rig->transform().SetLocalEulerAngles({90, 0, 0});  // looking straight down, +z up the screen
  auto* cam = rig->AddComponent<Camera>(true);
  cam->SetFieldOfView(40);
  const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 500, 1e-2);
  EXPECT_NEAR(centre.y, 1000, 1e-2);
  // z is the distance in front of the camera, here its height of 20. ScreenToWorldPoint needs that
  // depth to undo the projection below.
  EXPECT_NEAR(centre.z, 20, 1e-4);
  const glm::vec3 up = cam->WorldToScreenPoint({1, 0, 1});
  EXPECT_GT(up.x, 500);
  EXPECT_GT(up.y, 1000);
  ExpectNear(cam->ScreenToWorldPoint(up), {1, 0, 1});
}

}  // namespace
