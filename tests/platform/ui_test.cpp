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
  void TearDown() override { Screen::Reset(); }

  Canvas* MakeCanvas(const std::string& name, int order) {
    auto* c = engine.CreateObject(name)->AddComponent<Canvas>();
    c->SetSortingOrder(order);
    return c;
  }
  GameObject* Child(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 pos = glm::vec2(0.0f)) {
    GameObject* o = engine.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Place(anchor, size, pos);
    return o;
  }
  Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 center, glm::vec2 size,
                     std::vector<std::string>* log) {
    GameObject* o = Child(parent, name, glm::vec2(0.0f), size, center);
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    b->onClick += [log, name] { log->push_back(name + " click"); };
    b->onPointerDown += [log, name] { log->push_back(name + " down"); };
    return b;
  }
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
  prt->Place({0, 0}, {400, 200}, {100, 100}, {0, 0});
  for (const Case& c : cases) {
    GameObject* o = engine.CreateObject(c.what, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.pos);
  }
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

  Tap({500, 500});
  Tap({810, 790});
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
  shield->AddComponent<RectTransform>()->Stretch({-2, -2}, {2, 2});
  shield->AddComponent<Image>();

  Input::Feed().TouchBegin(0, {540, 960});
  engine.Run(1);
  EXPECT_EQ(Input::PointerOwner(0), events);
  Input::Feed().TouchEnd(0, {540, 960});
  engine.Run(2);
  EXPECT_TRUE(log.empty());

  // A graphic that lets touches through, and a group that does, do not shield.
  shield->GetComponent<Image>()->SetRaycastTarget(false);
  Tap({540, 960});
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
  Input::Feed().TouchBegin(1, {600, 200});
  Input::Feed().TouchCancel(1, 1);
  engine.Run(3);
  Input::Feed().MouseDown({200, 210});
  Input::Feed().MouseUp({205, 205}, 0, 1);
  engine.Run(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a down", "b down", "a down", "a click"}));
}

TEST_F(UiTest, TouchOnEmptyScreenIsLeftFree) {
  std::vector<std::string> log;
  Canvas* c = MakeCanvas("Canvas", 0);
  MakeButton(&c->gameObject(), "a", {200, 200}, {100, 100}, &log);
  Input::Feed().TouchBegin(0, {700, 1500});
  engine.Run(1);
  EXPECT_FALSE(Input::IsPointerTaken(0));
}

}  // namespace
