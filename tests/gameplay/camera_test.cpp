// The board camera: field of view from the board width and the screen, and the nudge
// on a refused move.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/board/camera_helper.h"
#include "gameplay/board/map_builder.h"
#include "gameplay/templates_board.h"
#include "platform/core/engine.h"
#include "platform/render/screen.h"
#include "ui/layout_helper.h"

using namespace platform;
using namespace Gameplay;

namespace {

// Expected vertical field of view in degrees. Half the padded width divided by the aspect is the
// half height to show; the arctangent of that over the distance is half the angle. For pad 4.8,
// width 6, aspect 0.5625 and distance 20: 9.6 / 20 = 0.48, about 51.28 degrees.
float Fov(float pad, int width, float aspect, float distance) {
  return 2.0f * std::atan((pad + width) / (2.0f * aspect) / distance) * 57.29578f;
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { rig = MakeBoardRig(); }
  // The screen size is static and would otherwise carry over into the next test.
  void TearDown() override { Screen::Reset(); }

  Engine engine;
  BoardRig rig;
};

TEST_F(CameraTest, FieldOfViewShowsTheBoardWidthPlusThePad) {
  struct Case {
    const char* what;
    int screenW, screenH;
    float aspect;
    int boardWidth;
    float distance;
    float expected;
  };
  // The pad is 4.8 up to aspect 0.7 and 8.3 above it, but 4.0 on a tall screen whatever the
  // aspect. Tallness comes from the screen size, set apart from the camera's aspect. The last two
  // rows work out at about 22 and 18 degrees, so the floor of 40 applies.
  const Case cases[] = {
      {"portrait 9:16", 1080, 1920, 0.5625f, 6, 20, 51.28f},
      {"aspect exactly 0.7 is narrow", 1400, 2000, 0.7f, 6, 20, Fov(4.8f, 6, 0.7f, 20)},
      {"wide", 1536, 2048, 0.75f, 6, 20, Fov(8.3f, 6, 0.75f, 20)},
      {"tall screen", 1080, 2340, 0.4615f, 6, 20, Fov(4.0f, 6, 0.4615f, 20)},
      {"tall screen beats wide", 2000, 4100, 0.8f, 9, 20, Fov(4.0f, 9, 0.8f, 20)},
      {"never below the floor", 1080, 1920, 0.5625f, 4, 40, 40.0f},
      {"far and wide", 1536, 2048, 1.0f, 1, 30, 40.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen::SetSize(c.screenW, c.screenH);
    rig.Camera->SetAspect(c.aspect);
    rig.Camera->transform().SetLocalPosition(glm::normalize(glm::vec3(0, 0.8f, -0.6f)) * c.distance);
    // The height of 99 must have no effect, as the expected angles use the width alone.
    rig.CameraHelper->SetSize(c.boardWidth, 99);
    EXPECT_NEAR(rig.Camera->fieldOfView(), c.expected, 0.01f);
  }
}

TEST_F(CameraTest, BelowTheFloorIsExactlyForty) {
  rig.Camera->SetAspect(0.5625f);
  rig.Camera->transform().SetLocalPosition({0, 100, 0});
  rig.CameraHelper->SetSize(3, 3);
  EXPECT_EQ(rig.Camera->fieldOfView(), 40.0f);
}

TEST_F(CameraTest, BuilderSizesTheViewForTheWidthAfterRotation) {
  Data::MapData level;
  level.Size = {6, 9};
  rig.Camera->SetAspect(0.5625f);  // the rig's camera stands 20 from the origin
  rig.Builder->Init(level, 0);
  EXPECT_NEAR(rig.Camera->fieldOfView(), 51.28f, 0.01f);
  // A 270 degree turn swaps the 6 x 9 board's sides, so the view must widen to about 63 degrees.
  rig.Builder->Init(level, 270);  // width 9
  EXPECT_NEAR(rig.Camera->fieldOfView(), Fov(4.8f, 9, 0.5625f, 20), 0.01f);
}

TEST_F(CameraTest, TallScreenIsHeightOverWidthAboveOneInWholeNumbers) {
  struct Case {
    int w, h;
    bool tall;
  };
  // Integer division decides: 2160 / 1080 is 2 and counts as tall, while 2159 / 1080 drops to 1
  // and does not.
  for (const Case c : {Case{1080, 1920, false}, Case{1080, 2160, true}, Case{1080, 2159, false},
                       Case{1920, 1080, false}}) {
    Screen::SetSize(c.w, c.h);
    EXPECT_EQ(Utils::LayoutHelper::IsSpecialResolution(), c.tall) << c.w << " x " << c.h;
  }
}

TEST_F(CameraTest, RefusedMoveNudgesTheRigAgainstTheSwipeAndBack) {
  GameObject* camRig = rig.CameraRig;
  rig.CameraHelper->EffectCubeMoveFail({1, 0, 0});
  // At 0.3 s the rig is at its furthest checked offset, opposite the swipe; by 0.6 s it is back at
  // its origin.
  engine.Run(30, 0.01f);
  EXPECT_NEAR(camRig->transform().localPosition().x, -0.1f, 1e-3f);
  engine.Run(30, 0.01f);
  EXPECT_NEAR(glm::length(camRig->transform().localPosition()), 0.0f, 1e-3f);
}

}  // namespace
