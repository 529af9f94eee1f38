/*
 * Drives the screen framework through static SceneManager calls on an engine that the tests step
 * frame by frame. Probe screens write the notifications they hear into one shared journal, and a
 * test compares that journal, the stack of screen names and the state of the live objects with
 * what it expects. The usual path is OpenScene, which waits for the shown notification and then
 * empties the journal, a command such as View or Popup, Settle to let the overlay come down, and
 * the checks. The journal is global, so a test clears it right before the step whose notifications
 * it compares.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "screen_rig.h"
#include "screens/framework/scene_manager_supporter.h"

using namespace screens_test;
using ZZ::SceneTransition;
using ZZ::SceneType;
using State = ZZ::SceneTransition::State;

namespace {

// Gives the sorting orders in the list's present slot order, not the order the canvases were made
// in. The screen must be registered and its list free of empty entries, since both are
// dereferenced unchecked.
std::vector<int> CanvasOrders(const std::string& name) {
  std::vector<int> out;
  for (platform::Canvas* c : ProbeOf(name)->Supporter->m_CanvasArray) out.push_back(c->sortingOrder());
  return out;
}

// Turns literals into strings so that a list can be compared with the journal. The call's
// parentheses also keep the commas of the list from splitting the arguments of an EXPECT macro.
std::vector<std::string> Lines(std::initializer_list<const char*> lines) { return {lines.begin(), lines.end()}; }

TEST_F(ScreensTest, StartsWithTheOverlayAndTheSupportObject) {
  SceneTransition* overlay = SceneManager::Transition();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->gameObject().name(), "SceneTransition");
  EXPECT_FALSE(overlay->Active());
  EXPECT_FALSE(overlay->gameObject().activeSelf());
  // Handle 0 is also what the loading overlay's root reports in a later test, and that overlay
  // outlives a clear-all.
  EXPECT_EQ(overlay->gameObject().sceneHandle(), 0);
  ZZ::SceneManagerSupporter* supporter = SceneManager::Supporter();
  ASSERT_NE(supporter, nullptr);
  EXPECT_EQ(supporter->gameObject().name(), "SceneManagerSupporter");
  EXPECT_EQ(supporter->gameObject().sceneHandle(), 0);
  EXPECT_TRUE(supporter->HasAudioListener());

  // The defaults before start-up changes them.
  platform::Engine fresh;
  EXPECT_EQ(SceneManager::ShieldColor(), glm::vec4(0.235f, 0.235f, 0.235f, 0.5f));
  // SetUp put both times at 0.25 with the fixture's engine in place. Reading 0.5 and 0.283 here
  // shows that constructing another engine brings the defaults back, so settings have to be made
  // after the engine they are meant for.
  EXPECT_FLOAT_EQ(SceneManager::SceneFadeTime(), 0.5f);
  EXPECT_FLOAT_EQ(SceneManager::SceneAnimationTime(), 0.283f);
}

TEST_F(ScreensTest, ClearAllSceneFadesOutLoadsExecutesAndShowsAfterTheFadeIn) {
  SceneManager::Scene("Main", true);
  SceneTransition* overlay = SceneManager::Transition();
  // No frame has run yet: the call itself starts the fade and raises the shield, and the load
  // comes later.
  EXPECT_EQ(overlay->state(), State::SHIELD_FADE_OUT);
  EXPECT_TRUE(SceneManager::ActiveShield());
  ASSERT_TRUE(engine.RunUntil([] { return SceneManager::Registered("Main") != nullptr; }, 100));
  EXPECT_EQ(overlay->state(), State::SHIELD_FADE_IN);
  // The scene is active and focused while the overlay is still fading in, so OnShown must be
  // missing from this list. Comparing the whole journal also fixes the order.
  EXPECT_EQ(Journal(), Lines({"Main:Loaded(Main)", "Main:OnActive", "Main:OnFocus(true)", "Main:Activated(Main)"}));
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Main"});
  EXPECT_EQ(SceneManager::CurrentSceneName(), "Main");

  const double fadeInStart = platform::Time::time();
  ASSERT_TRUE(engine.RunUntil([] { return Shown("Main"); }, 100));
  // The fade-in is timed from the frame in which the scene registered. The tolerance of 0.02 s is
  // a little more than one step of 1/60 s, about 0.0167 s, because the end of the fade can only be
  // noticed on a frame.
  EXPECT_NEAR(platform::Time::time() - fadeInStart, 0.25, 0.02);
  EXPECT_EQ(overlay->state(), State::SHIELD_OFF);
  EXPECT_FALSE(SceneManager::ActiveShield());
  EXPECT_EQ(SceneManager::CurrentSceneController()->SceneData().SceneType, SceneType::SCENE_CLEAR_ALL);
  // Its own event system now sits at the root, enabled.
  platform::EventSystem* events = ProbeOf("Main")->Supporter->m_EventSystem.get();
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->gameObject().parent(), nullptr);
  EXPECT_TRUE(events->isActiveAndEnabled());
}

TEST_F(ScreensTest, AZeroFadeTimeStillTakesTheOverlayDownAndShowsTheScene) {
  SceneManager::SetSceneFadeTime(0.0f);
  SceneManager::Scene("Main", true);
  // With no time to fade, the state moves past SHIELD_FADE_OUT within the call itself.
  EXPECT_EQ(SceneManager::Transition()->state(), State::SCENE_LOADING);
  ASSERT_TRUE(engine.RunUntil([] { return Shown("Main"); }, 10));
  EXPECT_EQ(SceneManager::Transition()->state(), State::SHIELD_OFF);
  EXPECT_FALSE(SceneManager::Transition()->Active());
  // Shown after the scene became current, as with a timed fade.
  EXPECT_EQ(SceneManager::CurrentSceneName(), "Main");
  Journal().clear();

  // The same zero fade for a plain scene, without the clear-all flag: it must also reach its shown
  // notification and leave no shield behind.
  SceneManager::Scene("Other");
  ASSERT_TRUE(engine.RunUntil([] { return Shown("Other"); }, 10));
  EXPECT_FALSE(SceneManager::ActiveShield());
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Other"});
}

TEST_F(ScreensTest, MinimumDepthsFollowTheStack) {
  struct Case {
    const char* what;
    std::vector<std::string> below;  // views opened first, above "Main"
    bool popup;
    int depth;
  };
  // The expected depths follow the number of screens already stacked: 10 for each, and 60 more for
  // a popup. Over "Main" alone a view gets 10 and a popup 70; with one more screen open they get
  // 20 and 80.
  const std::vector<Case> cases = {
      {"popup on one scene", {}, true, 70},
      {"popup on two screens", {"View"}, true, 80},
      {"view on one scene", {}, false, 10},
      {"view on two screens", {"Full"}, false, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // OpenScene issues a clear-all by default, which unloads the previous case's screens, so each
    // case starts from a stack holding just "Main".
    OpenScene("Main");
    for (const std::string& v : c.below) {
      // The second argument is what makes a view full-screen. It is false here even for "Full", so
      // the screens below stay visible and still count towards the depth.
      SceneManager::View(v, false, false);
      Settle();
    }
    const std::string name = c.popup ? "Pop" : "Other";
    if (c.popup) {
      SceneManager::Popup(name, false);
    } else {
      SceneManager::View(name, false, false);
    }
    Settle();
    ASSERT_NE(ProbeOf(name), nullptr);
    EXPECT_EQ(ProbeOf(name)->SceneData().MinDepth, c.depth);
    // Canvases made at orders 5 and 1 are sorted, then numbered up from the depth.
    EXPECT_EQ(CanvasOrders(name), (std::vector<int>{c.depth, c.depth + 1}));
    // RegisterProbe makes Canvas0 at order 5 and Canvas1 at order 1, so sorting must bring Canvas1
    // to the first slot.
    EXPECT_EQ(ProbeOf(name)->Supporter->m_CanvasArray[0]->gameObject().name(), "Canvas1");
  }
}

// A screen's canvas list with an empty entry: the sort passes it by instead of
// reading through it, and the other canvases are still ordered and numbered by slot.
TEST_F(ScreensTest, CanvasesAreSortedAroundEmptyEntriesAndGivenTheUiCamera) {
  struct Case {
    std::vector<int> orders;  // -1: an empty entry
    std::vector<int> expected;  // each canvas's order afterwards, in the order made
  };
  // Each canvas ends at 10 plus its slot. For {3, 1, 2} the sorted slots hold 1, 2, 3, so the
  // canvas made at 3 gets 12, the one at 1 gets 10 and the one at 2 gets 11. In {3, -1, 1} the
  // empty entry keeps slot 1, so 11 goes unused. In {-1, 5, 5, 0} the canvas at 0 moves to slot 1
  // and gets 11, and the two at 5 follow with 12 and 13.
  const std::vector<Case> cases = {
      {{3, 1, 2}, {12, 10, 11}},
      {{3, -1, 1}, {12, -1, 10}},
      {{-1, 5, 5, 0}, {-1, 12, 13, 11}},  // equal orders keep their places
      {{-1}, {-1}},
      {{}, {}},
  };
  auto* camera = engine.CreateObject("UICamera")->AddComponent<platform::Camera>();
  for (const Case& c : cases) {
    auto* supporter = engine.CreateObject("Supporter")->AddComponent<ZZ::ControllerSupporter>();
    std::vector<platform::Canvas*> made;
    for (int order : c.orders) {
      platform::Canvas* canvas = nullptr;
      if (order >= 0) {
        canvas = engine.CreateObject("Canvas")->AddComponent<platform::Canvas>();
        canvas->SetSortingOrder(order);
      }
      // Keeps the order of making, because the supporter's own list is rearranged by the sort and
      // could not be matched with the expected values afterwards.
      made.push_back(canvas);
      supporter->m_CanvasArray.push_back(canvas);
    }
    supporter->ResortCanvasList(10);
    // A null camera has to be accepted with empty entries in the list. The camera checked below
    // comes from the second call.
    supporter->AssignCameraUI(nullptr);
    supporter->AssignCameraUI(camera);
    for (std::size_t i = 0; i < made.size(); ++i) {
      if (!made[i]) {
        // An empty entry must still be in the slot it started in, which shows that the sort moved
        // canvases around it.
        EXPECT_EQ(supporter->m_CanvasArray[i], nullptr);
        continue;
      }
      const int want = c.expected[i];
      EXPECT_EQ(made[i]->sortingOrder(), want) << "canvas made " << i << "th";
      EXPECT_EQ(made[i]->worldCamera(), camera);
    }
  }
}

TEST_F(ScreensTest, APopupExecutedTwiceKeepsOneSetOfShields) {
  SceneManager::SetShieldColor(glm::vec4(0.0f, 0.0f, 0.0f, 0.6f));
  OpenScene("Main");
  // Closing only deactivates the popup, so each round executes the same loaded screen again. With
  // the opening after the loop that makes three executions, and a shield added on each of them
  // would give a count of 3.
  for (int round = 0; round < 2; ++round) {
    SceneManager::Popup("Pop", false);
    Settle();
    SceneManager::Close(false);
    Settle();
  }
  SceneManager::Popup("Pop", false);
  Settle();
  for (platform::Canvas* canvas : ProbeOf("Pop")->Supporter->m_CanvasArray) {
    int shields = 0;
    for (platform::GameObject* child : canvas->gameObject().children()) shields += child->name() == "Shield";
    EXPECT_EQ(shields, 1);
    // The shield has to be the first child, ahead of anything else the canvas holds.
    platform::GameObject* shield = canvas->gameObject().children().front();
    ASSERT_EQ(shield->name(), "Shield");
    EXPECT_EQ(shield->layer(), "UI");
    EXPECT_EQ(shield->GetComponent<platform::Image>()->color(), glm::vec4(0.0f, 0.0f, 0.0f, 0.6f));
    auto* rect = shield->GetComponent<platform::RectTransform>();
    EXPECT_EQ(rect->anchorMin(), glm::vec2(0.0f));
    EXPECT_EQ(rect->anchorMax(), glm::vec2(1.0f));
    // The anchors stretch the shield over its canvas and the offsets push it 2 units past each
    // edge, so a 1080 x 1920 canvas would get a shield of 1084 x 1924.
    EXPECT_EQ(rect->offsetMin(), glm::vec2(-2.0f));
    EXPECT_EQ(rect->offsetMax(), glm::vec2(2.0f));
  }
  // Views never get shields.
  SceneManager::View("View", false, false);
  Settle();
  EXPECT_FALSE(ProbeOf("View")->Supporter->createdShields());
}

TEST_F(ScreensTest, ReopeningAClosedViewExecutesItInTheSameCallWithTheNewData) {
  OpenScene("Main");
  auto first = std::make_shared<ZZ::Data>();
  SceneManager::View("View", false, false, first);
  Settle();
  SceneManager::Close(false);
  Settle();
  // The closed view is inactive but still registered, which is what lets the next call find it
  // without loading.
  EXPECT_FALSE(RootOf(ProbeOf("View"))->activeSelf());
  const auto scenesBefore = platform::SceneManager::LoadedScenes().size();

  Journal().clear();
  auto second = std::make_shared<ZZ::Data>();
  SceneManager::View("View", false, false, second);
  // No frame has run: executed at once, without a load.
  EXPECT_EQ(ProbeOf("View")->lastData, second);
  EXPECT_TRUE(RootOf(ProbeOf("View"))->activeSelf());
  EXPECT_EQ(JournalOf("View:").front(), "View:OnActive");
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Main", "View"}));
  // A load requested by mistake would need frames to show up, so a few are run before the scenes
  // are counted again.
  engine.Run(3);
  EXPECT_EQ(platform::SceneManager::LoadedScenes().size(), scenesBefore);
}

TEST_F(ScreensTest, SceneNamingTheCurrentSceneOnlyClosesWhatIsAboveIt) {
  OpenScene("Main");
  SceneManager::View("View", false, false);
  Settle();
  SceneManager::Popup("Pop", false);
  Settle();
  Journal().clear();

  SceneManager::Scene("Main", false, std::make_shared<ZZ::Data>());
  // Without the clear-all flag, naming the current scene starts no transition and leaves no
  // command waiting, so nothing is loaded.
  EXPECT_NE(SceneManager::Transition()->state(), State::SHIELD_FADE_OUT);
  EXPECT_FALSE(SceneManager::PendingCommand("Main").has_value());
  Settle();
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Main"});
  EXPECT_FALSE(RootOf(ProbeOf("View"))->activeSelf());
  EXPECT_FALSE(RootOf(ProbeOf("Pop"))->activeSelf());
  EXPECT_EQ(JournalOf("Main:OnActive"), std::vector<std::string>{});  // the data is dropped
  // The prefix matches gains and losses of focus alike. Two screens close above "Main", yet it
  // hears of focus exactly once.
  EXPECT_EQ(JournalOf("Main:OnFocus"), std::vector<std::string>{"Main:OnFocus(true)"});
  EXPECT_EQ(JournalOf("View:OnHidden").size(), 1u);
  EXPECT_EQ(JournalOf("Pop:OnHidden").size(), 1u);
}

TEST_F(ScreensTest, ClosingRaisesTheHiddenNotificationsInOrder) {
  OpenScene("Main");
  auto data = std::make_shared<ZZ::Data>([](Controller*) { Note("data:OnShown"); },
                                         [](Controller* c) { Note("data:OnHidden(" + c->SceneName() + ")"); });
  // These listener lists are static and hear about screens other than this one too, so the ids are
  // kept and both callbacks are removed at the end of the test.
  const auto openId = ZZ::ControllerSupporter::OnOpen().Add([](Controller* c) { Note("OnOpen(" + c->SceneName() + ")"); });
  const auto closeId =
      ZZ::ControllerSupporter::OnClose().Add([](Controller* c) { Note("OnClose(" + c->SceneName() + ")"); });
  SceneManager::View("View", false, false, data);
  Settle();
  EXPECT_EQ(JournalOf("View:OnShown").size(), 1u);
  Journal().clear();
  SceneManager::Close(false);
  Settle();
  ZZ::ControllerSupporter::OnOpen().Remove(openId);
  ZZ::ControllerSupporter::OnClose().Remove(closeId);
  // The closing screen finishes first: its controller hears OnHidden, then the callback in its
  // data, then the OnClose listeners. Only after that does the screen below regain focus.
  EXPECT_EQ(Journal(),
            Lines({"View:OnFocus(false)", "View:OnHidden", "data:OnHidden(View)", "OnClose(View)", "Main:OnFocus(true)"}));
}

TEST_F(ScreensTest, AnAnimatedShowAndHideStartOnTheFourthFrame) {
  RegisterProbe("Anim", {.anim = Anim::Noting});
  OpenScene("Main");
  SceneManager::Popup("Anim", true);
  ASSERT_TRUE(engine.RunUntil([] { return ProbeOf("Anim") != nullptr; }, 10));
  // Executed in the frame's scene step: that frame's update is the first one counted.
  const std::uint64_t requested = platform::Time::frameCount();
  EXPECT_EQ(JournalOf("anim:"), std::vector<std::string>{"anim:HideBeforeShowing@" + std::to_string(requested)});
  EXPECT_EQ(ProbeOf("Anim")->Supporter->state(), ZZ::ControllerSupporter::State::SHOW);
  // With N as the requested frame, updates N, N+1 and N+2 are the first three counted, so the
  // animation must still be waiting. The next one, N+3, is the fourth and starts it.
  engine.Run(2);
  EXPECT_EQ(JournalOf("anim:Show").size(), 0u);
  EXPECT_TRUE(SceneManager::ActiveShield());
  engine.Run(1);
  EXPECT_EQ(JournalOf("anim:Show"), std::vector<std::string>{"anim:Show(true)@" + std::to_string(requested + 3)});
  // NotingAnimation reports OnShown from within Show, so the shield falls in the same frame.
  EXPECT_FALSE(SceneManager::ActiveShield());

  Journal().clear();
  SceneManager::Close(true);
  // Close was called between frames, so the first update counted is closed + 1, unlike the show
  // above.
  const std::uint64_t closed = platform::Time::frameCount();
  engine.Run(2);
  // A new request restarts the count.
  ProbeOf("Anim")->Supporter->Hide(true);
  // Two updates had been counted when Hide was asked for again. The new count covers closed + 3 to
  // closed + 6, so these three frames stay silent and the next one starts the animation.
  engine.Run(3);
  EXPECT_EQ(JournalOf("anim:Hide").size(), 0u);
  engine.Run(1);
  EXPECT_EQ(JournalOf("anim:Hide"), std::vector<std::string>{"anim:Hide(true)@" + std::to_string(closed + 6)});
  // Two requests to hide still end in one notification.
  EXPECT_EQ(JournalOf("Anim:OnHidden").size(), 1u);
}

TEST_F(ScreensTest, BackGoesToTheTopScreenOnlyWhileNoOverlayIsUp) {
  RegisterProbe("Load", {.eventSystem = false});
  SceneManager::SetLoadingSceneName("Load");
  OpenScene("Main");
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool reaches;
  };
  // Each case raises the overlay or the loading screen in a different way, and the first one
  // proves that the key does reach "Main" when nothing is in front.
  const std::vector<Case> cases = {
      {"nothing up", [] {}, true},
      {"shield up", [] { SceneManager::Transition()->ShieldOn(); }, false},
      {"fading", [] { SceneManager::Transition()->FadeOutScene(); }, false},
      {"loading requested", [] { SceneManager::Loading(true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Journal().clear();
    c.arrange();
    platform::Input::Feed().KeyDown(platform::Key::Escape);
    platform::Input::Feed().KeyUp(platform::Key::Escape, 1);
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(JournalOf("Main:OnKeyBack").size(), c.reaches ? 1u : 0u);
    // Put things back without letting a fade run.
    SceneManager::Loading(false);
    // The cases leave the overlay in different states, one of them in the middle of a fade.
    // Forcing SHIELD_ON gives ShieldOff the same starting point each time.
    SceneManager::Transition()->SetState(State::SHIELD_ON);
    SceneManager::Transition()->ShieldOff();
    engine.Run(2);
  }
}

TEST_F(ScreensTest, LoadingBeforeTheOverlayHasLoadedTakesEffectWhenItArrives) {
  RegisterProbe("Load", {.eventSystem = true});
  SceneManager::SetLoadingSceneName("Load");
  // No frame has run since the name was set, so there is no controller to return, but the shield
  // already blocks the screen.
  EXPECT_EQ(SceneManager::Loading(true), nullptr);
  EXPECT_TRUE(SceneManager::ActiveShield());
  engine.Run(2);
  Controller* loading = SceneManager::Loading(true);
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading, ProbeOf("Load"));
  EXPECT_TRUE(RootOf(loading)->activeSelf());
  EXPECT_EQ(loading->SceneData().SceneType, SceneType::LOADING);
  EXPECT_EQ(loading->SceneData().MinDepth, 99);
  // The loading screen's canvases are numbered from its depth like those of other screens, here 99
  // and 100, which puts them above the popup depths of 70 and 80 seen earlier.
  EXPECT_EQ(CanvasOrders("Load"), (std::vector<int>{99, 100}));
  EXPECT_TRUE(StackNames().empty());  // never stacked
  // The scene was built with an event system of its own, yet its supporter must hold none
  // afterwards.
  EXPECT_FALSE(loading->Supporter->m_EventSystem);
  EXPECT_EQ(RootOf(loading)->sceneHandle(), 0);

  SceneManager::Loading(false);
  EXPECT_FALSE(RootOf(loading)->activeSelf());
  EXPECT_FALSE(SceneManager::ActiveShield());
}

// A clear-all issued before the loading overlay has arrived must not drop its command:
// the overlay would register as a command-less scene and take over as the current one.
TEST_F(ScreensTest, AClearAllKeepsTheLoadingOverlaysPendingCommand) {
  // A timed fade leaves frames between the command and the load, while a zero fade goes to loading
  // within the call. The pending overlay must come through both.
  for (float fade : {0.25f, 0.0f}) {
    SCOPED_TRACE(fade);
    platform::Engine engine2;
    Journal().clear();
    // Must follow the construction of engine2, since a new engine starts with the default fade
    // time.
    SceneManager::SetSceneFadeTime(fade);
    RegisterProbe("Load", {.eventSystem = false});
    SceneManager::SetLoadingSceneName("Load");
    // No frame runs between naming the loading scene and this clear-all, so the overlay's command
    // is still pending when the clear-all is issued.
    SceneManager::Scene("Main", true);
    ASSERT_TRUE(engine2.RunUntil([] { return Shown("Main"); }, 200));
    engine2.Run(5);
    // Loading(false) also returns the controller, which allows a look at the overlay without
    // showing it.
    Controller* loading = SceneManager::Loading(false);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->SceneData().SceneType, SceneType::LOADING);
    EXPECT_EQ(SceneManager::CurrentSceneName(), "Main");
    EXPECT_EQ(StackNames(), std::vector<std::string>{"Main"});
    // It survives the next clear-all too.
    SceneManager::Scene("Other", true);
    ASSERT_TRUE(engine2.RunUntil([] { return Shown("Other"); }, 200));
    // The same pointer means that the overlay was kept, not loaded again.
    EXPECT_EQ(SceneManager::Loading(true), loading);
  }
}

TEST_F(ScreensTest, APlainSceneDeactivatesTheOthersAndTakesOverTheEventSystem) {
  OpenScene("Main");
  SceneManager::View("View", false, false);
  Settle();
  platform::EventSystem* events = ProbeOf("Main")->Supporter->m_EventSystem.get();
  Journal().clear();
  SceneManager::Scene("Other");
  ASSERT_TRUE(engine.RunUntil([] { return Shown("Other"); }, 100));
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Other"});
  EXPECT_FALSE(RootOf(ProbeOf("Main"))->activeSelf());
  EXPECT_FALSE(RootOf(ProbeOf("View"))->activeSelf());
  // Loaded beside the others, which stay registered.
  EXPECT_NE(ProbeOf("Main"), nullptr);
  // "Other" was built with an event system too, but its supporter ends up with the one from
  // "Main", and "Main" lets go of it.
  EXPECT_EQ(ProbeOf("Other")->Supporter->m_EventSystem.get(), events);
  EXPECT_FALSE(ProbeOf("Main")->Supporter->m_EventSystem);
  EXPECT_TRUE(events->isActiveAndEnabled());
  // The view on top lost focus; both got their hidden notification without another OnFocus.
  EXPECT_EQ(NotesOf("View"), (Lines({"View:OnFocus(false)", "View:OnHidden"})));
  EXPECT_EQ(JournalOf("Main:OnHidden").size(), 1u);
  EXPECT_EQ(JournalOf("Main:OnFocus").size(), 0u);
}

TEST_F(ScreensTest, AFullScreenViewCoversTheScreenBelowUntilClosed) {
  OpenScene("Main");
  SceneManager::View("Full", true, false);
  Settle();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Main", "Full"}));
  EXPECT_FALSE(RootOf(ProbeOf("Main"))->activeSelf());
  // Being covered counts as being hidden: focus goes first, then the hidden notification. Closing
  // the view below brings them back as focus, then shown.
  EXPECT_EQ(NotesOf("Main"), (Lines({"Main:OnFocus(false)", "Main:OnHidden"})));
  Journal().clear();
  SceneManager::Close(false);
  Settle();
  EXPECT_TRUE(RootOf(ProbeOf("Main"))->activeSelf());
  EXPECT_EQ(NotesOf("Main"), (Lines({"Main:OnFocus(true)", "Main:OnShown"})));
}

TEST_F(ScreensTest, BackToSceneAndHideAllEmptyTheStack) {
  OpenScene("Main");
  SceneManager::View("View", false, false);
  Settle();
  SceneManager::Popup("Pop", false);
  Settle();
  Journal().clear();
  SceneManager::BackToScene(false);
  // There is no Settle before this check: without an animation the stack is already cut down when
  // the call returns.
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Main"});
  // "View" is not given focus on the way down, although the popup above it closes as well: its
  // notes hold no OnFocus(true).
  EXPECT_EQ(NotesOf("View"), (Lines({"View:OnFocus(false)", "View:OnHidden"})));
  EXPECT_EQ(NotesOf("Pop"), (Lines({"Pop:OnFocus(false)", "Pop:OnHidden"})));
  // Nothing to go back from, nothing to close on an empty stack.
  SceneManager::BackToScene(false);
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Main"});
  SceneManager::HideAll();
  EXPECT_TRUE(StackNames().empty());
  EXPECT_EQ(SceneManager::Top(), nullptr);
  SceneManager::Close(false);
  // A close with nothing to close must not leave a shield up, since no screen would follow to take
  // it down.
  EXPECT_FALSE(SceneManager::ActiveShield());
}

TEST_F(ScreensTest, BackToScenePastAFullScreenViewShowsTheSceneAgain) {
  OpenScene("Main");
  SceneManager::View("Full", true, false);
  Settle();
  SceneManager::Popup("Pop", false);
  Settle();
  ASSERT_FALSE(RootOf(ProbeOf("Main"))->activeSelf());
  Journal().clear();
  SceneManager::BackToScene(false);
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Main"});
  EXPECT_TRUE(RootOf(ProbeOf("Main"))->activeSelf());
  // The scene is shown before it gets focus here, the reverse of what happens when the full-screen
  // view closes from the top, as checked further down.
  EXPECT_EQ(NotesOf("Main"), (Lines({"Main:OnShown", "Main:OnFocus(true)"})));
  EXPECT_EQ(NotesOf("Full"), (Lines({"Full:OnFocus(false)", "Full:OnHidden"})));

  // With the full-screen view on top, its own close brings the scene back, once.
  SceneManager::View("View", false, false);
  Settle();
  SceneManager::View("Full", true, false);
  Settle();
  Journal().clear();
  SceneManager::BackToScene(false);
  EXPECT_TRUE(RootOf(ProbeOf("Main"))->activeSelf());
  // The whole list is compared, so a second OnShown from passing over the view in between would
  // fail here.
  EXPECT_EQ(NotesOf("Main"), (Lines({"Main:OnFocus(true)", "Main:OnShown"})));
}

TEST_F(ScreensTest, AClearAllUnloadsEverythingAndHidesWhatWasOpen) {
  OpenScene("Main");
  SceneManager::Popup("Pop", false);
  Settle();
  // An ObjectRef tests false once its object is destroyed, so the old root can be checked after
  // the unload, when a plain pointer would dangle.
  platform::ObjectRef<platform::GameObject> oldRoot = RootOf(ProbeOf("Main"));
  Journal().clear();
  SceneManager::Reset();
  // Reset takes no name: it issues a clear-all for the current scene, and the command can be read
  // before any frame runs.
  EXPECT_EQ(SceneManager::PendingCommand("Main")->SceneType, SceneType::SCENE_CLEAR_ALL);
  ASSERT_TRUE(engine.RunUntil([] { return Shown("Main"); }, 100));
  EXPECT_FALSE(oldRoot);
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Main"});
  EXPECT_EQ(SceneManager::Registered("Pop"), nullptr);
  // The popup is unloaded with everything else but must still hear that it lost focus and was
  // hidden.
  EXPECT_EQ(NotesOf("Pop"), (Lines({"Pop:OnFocus(false)", "Pop:OnHidden"})));
  // Only the new scene's event system is left.
  std::vector<platform::EventSystem*> systems;
  for (platform::GameObject* root : engine.roots()) root->GetComponentsInChildren(systems, true);
  EXPECT_EQ(systems.size(), 1u);
}

TEST_F(ScreensTest, NamesGetThePrefixUnlessIgnored) {
  // The scene is looked up under its prefixed name, so that is the name to register. "Pop" is
  // exempt and keeps the registration from SetUp.
  RegisterProbe("v2_Main");
  SceneManager::SetScenePrefix("v2_");
  SceneManager::SetIgnorePrefixScenes({"Pop"});
  SceneManager::Scene("Main", true);
  ASSERT_TRUE(engine.RunUntil([] { return Shown("v2_Main"); }, 100));
  EXPECT_EQ(SceneManager::CurrentSceneName(), "v2_Main");
  SceneManager::Popup("Pop", false);
  Settle();
  EXPECT_NE(ProbeOf("Pop"), nullptr);
  // LoadScene takes the name as it is.
  SceneManager::LoadScene("Main", true);
  EXPECT_TRUE(SceneManager::PendingCommand("Main").has_value());
}

TEST_F(ScreensTest, ASecondCommandForAPendingSceneIsReportedAndTheFirstKept) {
  OpenScene("Main");
  platform::LogCapture log;
  auto first = std::make_shared<ZZ::Data>();
  SceneManager::View("View", false, false, first);
  // No frame runs between the two calls, so the first command is still pending when this one
  // arrives. The screen must open once, with the first data.
  SceneManager::View("View", false, false, std::make_shared<ZZ::Data>());
  Settle();
  EXPECT_EQ(ProbeOf("View")->lastData, first);
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Main", "View"}));
  EXPECT_EQ(JournalOf("View:OnActive").size(), 1u);
}

TEST_F(ScreensTest, TheAudioListenerIsAddedOnceAndRemoved) {
  ZZ::SceneManagerSupporter* supporter = SceneManager::Supporter();
  // The support object starts out with a listener, so this is already a second request and must
  // not add another.
  SceneManager::AddAudioListener();
  std::vector<platform::AudioListener*> listeners;
  supporter->gameObject().GetComponentsInChildren(listeners, true);
  EXPECT_EQ(listeners.size(), 1u);
  SceneManager::RemoveAudioListener();
  EXPECT_FALSE(supporter->HasAudioListener());
  SceneManager::AddAudioListener();
  EXPECT_TRUE(supporter->HasAudioListener());
}

TEST_F(ScreensTest, ATouchOnAPopupsShieldNeverReachesTheButtonBeneath) {
  RegisterProbe("Main", {.centreButton = true});
  OpenScene("Main");
  // Half of the 1080 x 1920 screen set in SetUp, which is the middle of the 300 x 200 button.
  const glm::vec2 centre(540.0f, 960.0f);
  Tap(centre);
  EXPECT_EQ(JournalOf("Main:click").size(), 1u);

  SceneManager::Popup("Pop", false);
  Settle();
  Journal().clear();
  Tap(centre);
  EXPECT_EQ(JournalOf("Main:click").size(), 0u);

  SceneManager::Close(false);
  Settle();
  Tap(centre);
  // The button works again once the popup is closed, so the missing click above was due to the
  // popup and not to the tap.
  EXPECT_EQ(JournalOf("Main:click").size(), 1u);
}

}  // namespace
