/*
 * Exercises the UI from layout to input: rectangles resolved from anchors, touches sent to the
 * topmost graphic, groups that fade or block what lies below them, and clips that animate fields
 * and raise events. UiTest builds canvases and buttons under an engine, queues touches through
 * Input::Feed and then runs frames, because fed input takes effect as frames run. Buttons write to
 * a log owned by the test, so the order of presses and clicks can be compared as a list. ClipTest
 * does the same for clips, with a receiver that notes what it hears. Screen size is global state,
 * set before and reset after each UiTest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// A portrait phone with one full-screen canvas; objects are made under it.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    events = engine.CreateObject("EventSystem")->AddComponent<EventSystem>();
  }
  // Some tests resize the screen, and it is not part of the engine, so it would carry over into
  // later tests.
  void TearDown() override { Screen::Reset(); }

  Canvas* MakeCanvas(const std::string& name, int order) {
    auto* c = engine.CreateObject(name)->AddComponent<Canvas>();
    c->SetSortingOrder(order);
    return c;
  }
  // Both anchors are set to the same point, so size is the full size and pos is where the centre
  // lies relative to that point.
  GameObject* Child(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 pos = glm::vec2(0.0f)) {
    GameObject* o = engine.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Place(anchor, size, pos);
    return o;
  }
  // The center is measured from the parent's lower-left corner, which equals screen pixels when
  // the parent fills the screen. The Image is what a touch can hit. The handlers copy the name but
  // keep the pointer to the log, so the log has to live as long as frames are run.
  Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 center, glm::vec2 size,
                     std::vector<std::string>* log) {
    GameObject* o = Child(parent, name, glm::vec2(0.0f), size, center);
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    b->onClick += [log, name] { log->push_back(name + " click"); };
    b->onPointerDown += [log, name] { log->push_back(name + " down"); };
    return b;
  }
  // Both ends of the touch are queued before any frame runs, with the release set one later than
  // the press. Three frames are enough to handle both.
  void Tap(glm::vec2 p, int finger = 0) {
    Input::Feed().TouchBegin(finger, p);
    Input::Feed().TouchEnd(finger, p, 1);
    engine.Run(3);
  }

  Engine engine;
  EventSystem* events = nullptr;
};

TEST_F(UiTest, RectanglesResolveFromAnchorsPivotAndOffsets) {
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
    Rect expected;  // screen pixels under a 400 x 200 parent at (100, 100)
  };
  // The size is the span between the anchors plus sizeDelta, and the pivot lands on the matching
  // point of that span, moved by pos. For the margins case, 400 - 20 by 200 - 40 gives 380 x 160
  // around the centre (300, 200), so x runs from 110 to 490. For the upper-right corner, (500,
  // 300) moved by -10 puts the top right at (490, 290).
  const std::vector<Case> cases = {
      {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {{280, 190}, {320, 210}}},
      {"lower-left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {40, 20}, {{300, 200}, {340, 220}}},
      {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 20}, {{450, 270}, {490, 290}}},
      {"stretch flush", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{100, 100}, {500, 300}}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {{110, 120}, {490, 280}}},
      {"stretch 2 to spare", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {4, 4}, {{98, 98}, {502, 302}}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {{100, 105}, {500, 135}}},
      {"right half, pivot off centre", {0.5f, 0}, {1, 1}, {0, 0.5f}, {10, 0}, {0, 0}, {{310, 100}, {510, 300}}},
  };
  GameObject* canvas = &MakeCanvas("Canvas", 0)->gameObject();
  GameObject* parent = engine.CreateObject("Parent", canvas);
  auto* prt = parent->AddComponent<RectTransform>();
  // A pivot of (0, 0) makes the position the lower-left corner, which gives the parent's rectangle
  // from (100, 100) to (500, 300).
  prt->Place({0, 0}, {400, 200}, {100, 100}, {0, 0});
  for (const Case& c : cases) {
    // The description is also the object's name, by which it is found again below, so descriptions
    // must be unique.
    GameObject* o = engine.CreateObject(c.what, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.pos);
  }
  // One frame passes before the rectangles are read, with all cases laid out under the same
  // parent.
  engine.Run(1);
  for (const Case& c : cases) {
    const Rect r = engine.Find(c.what)->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3) << c.what;
    EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3) << c.what;
    EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-3) << c.what;
    EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-3) << c.what;
  }
}

TEST_F(UiTest, TouchGoesToTheTopmostCanvasFirst) {
  std::vector<std::string> log;
  // Made in this order: "late" is later in the tree, "high" has the higher order.
  Canvas* high = MakeCanvas("HighCanvas", 5);
  Canvas* low = MakeCanvas("LowCanvas", 1);
  Canvas* late = MakeCanvas("LateCanvas", 1);
  MakeButton(&high->gameObject(), "high", {500, 500}, {100, 100}, &log);
  MakeButton(&low->gameObject(), "low", {500, 500}, {100, 100}, &log);
  MakeButton(&late->gameObject(), "late", {500, 500}, {100, 100}, &log);
  MakeButton(&low->gameObject(), "lowOnly", {800, 800}, {100, 100}, &log);

  // All three overlapping buttons are under this point; order 5 wins although its canvas was made
  // first.
  Tap({500, 500});
  // Only "lowOnly" covers this point. The canvases above have nothing there and let the touch
  // through.
  Tap({810, 790});
  // With the high canvas off, the other two tie at order 1, and the one later in the tree takes
  // the touch.
  high->gameObject().SetActive(false);
  Tap({500, 500});
  EXPECT_EQ(log, (std::vector<std::string>{"high down", "high click", "lowOnly down", "lowOnly click", "late down",
                                           "late click"}));
}

TEST_F(UiTest, ShieldOverAButtonTakesTheTouchAndNothingReachesTheButton) {
  std::vector<std::string> log;
  Canvas* screen = MakeCanvas("Screen", 0);
  MakeButton(&screen->gameObject(), "under", {540, 960}, {300, 120}, &log);
  Canvas* popup = MakeCanvas("Popup", 70);
  GameObject* shield = engine.CreateObject("Shield", &popup->gameObject());
  // Stretched over the whole canvas and 2 px beyond each edge, so no strip at the border is left
  // uncovered.
  shield->AddComponent<RectTransform>()->Stretch({-2, -2}, {2, 2});
  shield->AddComponent<Image>();

  Input::Feed().TouchBegin(0, {540, 960});
  engine.Run(1);
  // The touch counts as taken even though the shield has no button: hitting a graphic is enough.
  EXPECT_EQ(Input::PointerOwner(0), events);
  Input::Feed().TouchEnd(0, {540, 960});
  engine.Run(2);
  EXPECT_TRUE(log.empty());

  // A graphic that lets touches through, and a group that does, do not shield.
  shield->GetComponent<Image>()->SetRaycastTarget(false);
  Tap({540, 960});
  // The image is made to catch touches again first, so that the second tap gets through because of
  // the group alone.
  shield->GetComponent<Image>()->SetRaycastTarget(true);
  popup->gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  Tap({540, 960});
  EXPECT_EQ(log, (std::vector<std::string>{"under down", "under click", "under down", "under click"}));
}

TEST_F(UiTest, ClickNeedsTheReleaseOnTheSameButton) {
  std::vector<std::string> log;
  Canvas* c = MakeCanvas("Canvas", 0);
  MakeButton(&c->gameObject(), "a", {200, 200}, {100, 100}, &log);
  MakeButton(&c->gameObject(), "b", {600, 200}, {100, 100}, &log);
  Input::Feed().Drag(0, {200, 200}, {600, 200}, 3);  // pressed on a, released on b
  engine.Run(6);
  // A cancelled touch has already pressed b, so it logs a down, but it must not click.
  Input::Feed().TouchBegin(1, {600, 200});
  Input::Feed().TouchCancel(1, 1);
  engine.Run(3);
  // The mouse acts like a touch, and a move of a few pixels within the same button still makes a
  // click.
  Input::Feed().MouseDown({200, 210});
  Input::Feed().MouseUp({205, 205}, 0, 1);
  engine.Run(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a down", "b down", "a down", "a click"}));
}

// Reads in Update, as the swipe detector does.
struct TakeWatcher : Component {
  std::vector<bool> seen;  // per Began touch: already taken?
  // The answer is noted during Update itself; asking after the frame could not tell whether the
  // touch was taken in time.
  void Update() override {
    for (const Touch& t : Input::touches()) {
      if (t.phase == TouchPhase::Began) seen.push_back(Input::IsPointerTaken(t.fingerId));
    }
  }
};

TEST_F(UiTest, PointerIsTakenBeforeAnyUpdateOfTheFrameItBegins) {
  std::vector<std::string> log;
  auto* watcher = engine.CreateObject("Watcher")->AddComponent<TakeWatcher>();
  Canvas* c = MakeCanvas("Canvas", 0);
  MakeButton(&c->gameObject(), "a", {200, 200}, {100, 100}, &log);
  Tap({200, 200});
  // Nothing lies under this point, so the second entry is false. It shows that the first true came
  // from the button and not from any touch at all.
  Tap({700, 1500});
  EXPECT_EQ(watcher->seen, (std::vector<bool>{true, false}));
}

TEST_F(UiTest, DisablingTheEventSystemMidPressReleasesWithoutAClick) {
  std::vector<std::string> log;
  Canvas* c = MakeCanvas("Canvas", 0);
  Button* b = MakeButton(&c->gameObject(), "a", {200, 200}, {100, 100}, &log);
  Input::Feed().TouchBegin(0, {200, 200});
  engine.Run(2);
  EXPECT_TRUE(b->IsPressed());
  // The press is let go inside this call, as the next check runs before another frame.
  events->SetEnabled(false);
  EXPECT_FALSE(b->IsPressed());
  events->SetEnabled(true);
  // The finger lifts over the same button with the event system back on, yet no click follows: the
  // earlier press was forgotten, not paused.
  Input::Feed().TouchEnd(0, {200, 200});
  engine.Run(2);
  EXPECT_EQ(log, std::vector<std::string>{"a down"});
}

TEST_F(UiTest, TouchOnEmptyScreenIsLeftFree) {
  std::vector<std::string> log;
  Canvas* c = MakeCanvas("Canvas", 0);
  MakeButton(&c->gameObject(), "a", {200, 200}, {100, 100}, &log);
  Input::Feed().TouchBegin(0, {700, 1500});
  // The touch is still held when this is checked, so it is free because it hit nothing, not
  // because it has ended.
  engine.Run(1);
  EXPECT_FALSE(Input::IsPointerTaken(0));
}

TEST_F(UiTest, GroupAlphasMultiplyDownTheTree) {
  Canvas* c = MakeCanvas("Canvas", 0);
  GameObject* panel = Child(&c->gameObject(), "Panel", {0.5f, 0.5f}, {500, 500});
  GameObject* row = Child(panel, "Row", {0.5f, 0.5f}, {400, 100});
  GameObject* icon = Child(row, "Icon", {0.5f, 0.5f}, {50, 50});
  auto* image = icon->AddComponent<Image>("star", glm::vec4(1, 1, 1, 0.8f));
  auto* outer = panel->AddComponent<CanvasGroup>();
  auto* inner = row->AddComponent<CanvasGroup>();
  outer->SetAlpha(0.5f);
  inner->SetAlpha(0.5f);
  // 0.8 from the image's own colour, times 0.5 for each of the two groups, is 0.2.
  EXPECT_FLOAT_EQ(image->effectiveAlpha(), 0.2f);
  inner->SetEnabled(false);  // a disabled group counts for nothing
  EXPECT_FLOAT_EQ(image->effectiveAlpha(), 0.4f);

  // A fade tween on the outer group reaches the icon.
  Tweens::Fade(*outer, 0.0f, 0.5f).SetEase(Ease::Linear);
  // 15 frames of 1/60 s are half of the fade, so the outer group has gone from 0.5 to 0.25. The
  // inner group is still disabled and adds no factor. The image's own colour is not touched by any
  // of this.
  engine.Run(15, 1.0f / 60.0f);
  EXPECT_NEAR(image->effectiveAlpha(), 0.8f * 0.25f, 1e-4);
  EXPECT_FLOAT_EQ(image->color().a, 0.8f);
}

TEST_F(UiTest, GroupsGateButtonsBelowThem) {
  std::vector<std::string> log;
  Canvas* c = MakeCanvas("Canvas", 0);
  // The panel covers the whole screen, so positions inside it are also screen pixels.
  GameObject* panel = Child(&c->gameObject(), "Panel", {0, 0}, {1080, 1920}, {540, 960});
  Button* b = MakeButton(panel, "ok", {300, 300}, {200, 100}, &log);
  b->SetTransition(Selectable::Transition::SpriteSwap);
  b->SetPressedSprite("ok_pressed");
  b->SetDisabledSprite("ok_disabled");
  auto* group = panel->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  // The refused tap leaves no entry in the log; the "down" and "click" compared at the end both
  // come from the later touch.
  Tap({300, 300});  // hit, but refused
  engine.Run(1);
  EXPECT_EQ(b->targetGraphic()->activeSprite(), "ok_disabled");
  group->SetInteractable(true);
  // The touch is held while the sprite is checked, because the pressed look lasts only until the
  // release.
  Input::Feed().TouchBegin(0, {300, 300});
  engine.Run(2);
  EXPECT_EQ(b->targetGraphic()->activeSprite(), "ok_pressed");
  Input::Feed().TouchEnd(0, {300, 300});
  engine.Run(2);
  EXPECT_EQ(b->targetGraphic()->activeSprite(), "");
  EXPECT_EQ(log, (std::vector<std::string>{"ok down", "ok click"}));
}

TEST_F(UiTest, ScaleAndTransformMovesShowInTheScreenRectangle) {
  std::vector<std::string> log;
  Canvas* c = MakeCanvas("Canvas", 0);
  GameObject* panel = Child(&c->gameObject(), "Panel", {0.5f, 0.5f}, {600, 400});
  Button* b = MakeButton(panel, "inside", {300, 200}, {100, 100}, &log);  // the panel's centre
  panel->transform().SetLocalScale(glm::vec3(0.0f));
  Tap({540, 960});
  EXPECT_TRUE(log.empty());  // a popup scaled to nothing is not there to hit
  // At half scale the 100 px button becomes 50 px wide. It sits at the panel's centre, the point
  // the scaling works from, so it stays at x 540.
  panel->transform().SetLocalScale(glm::vec3(0.5f));
  engine.Run(1);
  const Rect r = b->gameObject().GetComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(r.width(), 50.0f, 1e-3);
  EXPECT_NEAR(r.center().x, 540.0f, 1e-3);

  // A tween on the transform moves the rectangle, and the anchored position follows.
  auto* prt = panel->GetComponent<RectTransform>();
  // The panel starts at the canvas centre, so 100 along x takes its middle from 540 to 640.
  Tweens::LocalMove(panel->transform(), glm::vec3(100, 0, 0), 0.1f);
  engine.Run(10);
  EXPECT_NEAR(prt->anchoredPosition().x, 100.0f, 1e-3);
  EXPECT_NEAR(prt->screenRect().center().x, 640.0f, 1e-3);
  // It works the other way as well: setting the anchored position overrides where the tween left
  // the transform.
  prt->SetAnchoredPosition({0, 0});
  engine.Run(1);
  EXPECT_NEAR(prt->screenRect().center().x, 540.0f, 1e-3);
}

TEST_F(UiTest, CanvasScalesWithTheScreenFromItsReferenceResolution) {
  Canvas* c = MakeCanvas("Canvas", 0);
  c->SetReferenceResolution({1080, 1920}, 0.0f);  // match the width
  GameObject* bar = Child(&c->gameObject(), "Bar", {0.5f, 1}, {1080, 100});
  Screen::SetSize(540, 1170);
  engine.Run(1);
  // Matching the width gives 540 / 1080 = 0.5. The canvas keeps its reference width of 1080 units,
  // and its height follows the screen: 1170 / 0.5 = 2340.
  EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f);
  const Rect r = bar->GetComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(r.min.x, 0.0f, 1e-3);
  EXPECT_NEAR(r.max.x, 540.0f, 1e-3);
  EXPECT_NEAR(r.max.y, 1170.0f + 25.0f, 1e-3);  // centred on the top edge: half of 50 px above
  EXPECT_EQ(c->gameObject().GetComponent<RectTransform>()->sizeDelta(), glm::vec2(1080, 2340));
}

TEST_F(UiTest, NestedCanvasDrawsByItsOwnOrderOnlyWhenOverriding) {
  Canvas* back = MakeCanvas("Back", 0);
  Canvas* front = MakeCanvas("Front", 10);
  GameObject* frontImage = Child(&front->gameObject(), "FrontImage", {0.5f, 0.5f}, {100, 100});
  frontImage->AddComponent<Image>();
  // Placed under the canvas of order 0, with an order of 20 of its own that counts for nothing
  // until the override is on.
  GameObject* nested = Child(&back->gameObject(), "Nested", {0.5f, 0.5f}, {100, 100});
  auto* nestedCanvas = nested->AddComponent<Canvas>();
  nestedCanvas->SetSortingOrder(20);
  GameObject* nestedImage = Child(nested, "NestedImage", {0.5f, 0.5f}, {100, 100});
  nestedImage->AddComponent<Image>();
  engine.Run(1);
  // The nested image still goes with its outer canvas at order 0, so the front canvas at 10 is hit
  // first.
  EXPECT_EQ(&EventSystem::RaycastAll({540, 960}).front()->gameObject(), frontImage);
  // Now 20 beats 10. The change shows in the next raycast without a frame in between.
  nestedCanvas->SetOverrideSorting(true);
  EXPECT_EQ(&EventSystem::RaycastAll({540, 960}).front()->gameObject(), nestedImage);
  EXPECT_EQ(nestedImage->GetComponent<Image>()->canvasSortingOrder(), 20);
}

// Clips: a fade that reports its end, and a receiver of its events and a field.
struct Fader : Component, ClipEventReceiver, ClipPropertyReceiver {
  float alpha = 0.0f;
  std::vector<std::string> heard;
  // The alpha written next to the event name tells which pose was in place when the event came, so
  // the tests can check the order of the two.
  void OnClipEvent(std::string_view f) override { heard.push_back(std::string(f) + "@" + std::to_string(alpha)); }
  bool SetClipProperty(std::string_view p, float v) override {
    // Answers false for a name it does not own and leaves alpha alone.
    if (p != "alpha") return false;
    alpha = v;
    return true;
  }
};

class ClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* o = engine.CreateObject("Overlay");
    fader = o->AddComponent<Fader>();
    player = o->AddComponent<ClipPlayer>();
    GameObject* panel = engine.CreateObject("Panel", o);
    group = panel->AddComponent<CanvasGroup>();
    AnimationClip fadeOut{"FadeOut", 1.0f};
    // The first curve has no path and goes to the overlay itself; the second names the child
    // "Panel" and sets the alpha of its group. They run in opposite directions, so a mix-up of the
    // two would show.
    fadeOut.Curve("alpha", 0.0f, 1.0f).Curve("CanvasGroup.alpha", 1.0f, 0.0f, "Panel").Event(1.0f, "OnFadedOut");
    AnimationClip fadeIn{"FadeIn", 1.0f};
    fadeIn.Curve("alpha", 1.0f, 0.0f).Event(0.0f, "Begin").Event(1.0f, "OnFadedIn");
    player->AddClip(fadeOut);
    player->AddClip(fadeIn);
    // Gathers the names of clips that reach their end, in order; a clip that is stopped adds
    // nothing.
    player->onClipEnd += [this](const std::string& name) { ended.push_back(name); };
  }
  Engine engine;
  Fader* fader = nullptr;
  ClipPlayer* player = nullptr;
  CanvasGroup* group = nullptr;
  std::vector<std::string> ended;
};

TEST_F(ClipTest, ClipEndsWithItsEventThenTheEndNotice) {
  player->GetState("FadeOut")->speed = 4.0f;  // a one-second clip in 0.25 s
  ASSERT_TRUE(player->Play("FadeOut"));
  // 7/30 s at speed 4 puts the clip at 0.933 of its one second, just short of the end.
  engine.Run(7, 1.0f / 30.0f);  // 0.233 s
  EXPECT_TRUE(ended.empty());
  EXPECT_NEAR(fader->alpha, 7.0f / 30.0f * 4.0f, 1e-4);
  EXPECT_NEAR(group->alpha(), 1.0f - 7.0f / 30.0f * 4.0f, 1e-4);
  // The eighth frame would reach 1.067, past the end, so the pose is held at the last key, the
  // event fires, the end is reported and the clip's time goes back to 0.
  engine.Run(1, 1.0f / 30.0f);
  EXPECT_EQ(ended, std::vector<std::string>{"FadeOut"});
  EXPECT_EQ(fader->heard, std::vector<std::string>{"OnFadedOut@1.000000"});  // the last pose comes first
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FLOAT_EQ(player->GetState("FadeOut")->time, 0.0f);
  // More frames must not report the end again.
  engine.Run(30);
  EXPECT_EQ(ended.size(), 1u);
  EXPECT_FALSE(player->Play("Nope"));
}

TEST_F(ClipTest, HeldOnAFrameBySampleAndStop) {
  // The shield's hold: the first frame of the fade-out, then nothing moves.
  player->GetState("FadeOut")->time = 0.0f;
  player->Play("FadeOut");
  // Writes the pose at once, with no frame run, while the clip is still the playing one; Stop then
  // leaves that pose in place.
  player->Sample();
  player->Stop();
  EXPECT_FLOAT_EQ(fader->alpha, 0.0f);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  engine.Run(90);
  EXPECT_TRUE(ended.empty());
  EXPECT_TRUE(fader->heard.empty());

  // Playing another clip stops this one; events at 0 fire on the first step.
  player->Play("FadeOut");
  // Ten frames take the fade-out part of the way, so it is cut off before its own event and end.
  engine.Run(10);
  player->Play("FadeIn");
  EXPECT_FALSE(player->IsPlaying("FadeOut"));
  // The first step of 1/60 s fires the event at time 0, but with the pose already moved on: 1 -
  // 1/60 = 0.983333. The 70 frames cover the full second, so the last event finds alpha at 0.
  engine.Run(70);
  EXPECT_EQ(ended, std::vector<std::string>{"FadeIn"});
  // Events follow the pose of the step that passed them.
  EXPECT_EQ(fader->heard, (std::vector<std::string>{"Begin@0.983333", "OnFadedIn@0.000000"}));
}

TEST_F(ClipTest, LoopingClipReportsEachEndAndIgnoringTimeScaleKeepsRunning) {
  AnimationClip spin{"Spin", 0.5f, WrapMode::Loop};
  // A curve can also drive the object's own transform, here by turning it half way round in each
  // loop.
  spin.Curve("localEulerAngles.z", 0.0f, 180.0f);
  player->AddClip(spin);
  player->SetIgnoreTimeScale(true);
  // Game time is stopped, so the clip advances only because it ignores the scale.
  engine.SetTimeScale(0.0f);
  player->Play("Spin");
  // 80/60 s is 1.333 s. The half-second loop ends at 0.5 and 1.0, giving two notices, and the
  // remaining 0.333 s is two thirds of the third loop.
  engine.Run(80, 1.0f / 60.0f);  // 1.33 s
  EXPECT_EQ(ended, (std::vector<std::string>{"Spin", "Spin"}));
  EXPECT_TRUE(player->IsPlaying("Spin"));
  EXPECT_NEAR(player->GetState("Spin")->normalizedTime(), (80.0f / 60.0f - 1.0f) / 0.5f, 1e-3);
}

}  // namespace
