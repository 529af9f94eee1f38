/*
 * Pins down the order in which the engine does its work: component callbacks, coroutines, per-step
 * systems, scene loads, tweens and destruction. Most tests let components and coroutines append
 * short strings to one event list, run a few frames of fixed length and compare the whole list, so
 * a changed order fails as well as a missing call. The rest check object lifetime and transform
 * arithmetic directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/tween/tween.h"

using namespace platform;

namespace {

// Points at the running fixture's list and is null outside a test; Recorder checks it before
// writing.
std::vector<std::string>* g_events = nullptr;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : _tag(std::move(tag)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // The engine outlives the test body and destroys what is left without a recorder.
  void Note(const char* what) {
    if (g_events) g_events->push_back(_tag + "." + what);
  }
  std::string _tag;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  // Runs before the fixture's members are destroyed, so callbacks from the engine's destructor
  // find null and record nothing.
  void TearDown() override { g_events = nullptr; }
  std::vector<std::string> events;
  Engine engine;
};

TEST_F(EngineTest, FrameRunsUpdateSequencesSystemsEndOfFrameThenDestroys) {
  GameObject* a = engine.CreateObject("a");
  a->AddComponent<Recorder>("c");
  engine.AddSystem(FrameStep::Input, [&] { events.push_back("input"); });
  engine.AddSystem(FrameStep::Tween, [&] { events.push_back("tween"); });
  engine.AddSystem(FrameStep::Layout, [&] { events.push_back("layout"); });
  engine.AddSystem(FrameStep::Render, [&] { events.push_back("render"); });
  // The list is passed as a parameter, not captured: parameters are copied into the coroutine
  // frame, while captures live in the lambda object, a temporary that is gone before the first
  // resume.
  a->StartCoroutine([](std::vector<std::string>& ev) -> Routine {
    co_yield WaitForNextFrame{};
    ev.push_back("seq.next");
    co_yield WaitForEndOfFrame{};
    ev.push_back("seq.end");
  }(events));
  // Only requests the destruction. The object stays usable until the end of the next frame, which
  // is why its id can still be read here and why it gets a full Start and Update.
  engine.Destroy(a);
  const auto id = a->id();
  // Drops the Awake and OnEnable that AddComponent already raised, leaving the events of the frame
  // alone.
  events.clear();
  engine.Tick(0.016f);
  EXPECT_EQ(events, (std::vector<std::string>{"input", "c.Start", "c.Update", "seq.next", "tween", "layout", "render",
                                              "seq.end", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_EQ(engine.FindById(id), nullptr);
}

TEST_F(EngineTest, LifecycleOrderParentsBeforeChildrenAndDeactivation) {
  GameObject* parent = engine.CreateObject("p");
  GameObject* child = engine.CreateObject("k", parent);
  parent->AddComponent<Recorder>("p");
  child->AddComponent<Recorder>("k");
  EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable", "k.Awake", "k.OnEnable"}));
  events.clear();
  engine.Tick(0.016f);
  EXPECT_EQ(events, (std::vector<std::string>{"p.Start", "k.Start", "p.Update", "k.Update"}));
  events.clear();
  // The change reaches the child at once, without waiting for a frame, and parents come before
  // children here too.
  parent->SetActive(false);
  EXPECT_EQ(events, (std::vector<std::string>{"p.OnDisable", "k.OnDisable"}));
  events.clear();
  engine.Tick(0.016f);
  EXPECT_TRUE(events.empty());
  parent->SetActive(true);
  // Awake belongs to the first activation only, so it is not repeated.
  EXPECT_EQ(events, (std::vector<std::string>{"p.OnEnable", "k.OnEnable"}));
}

TEST_F(EngineTest, InactiveObjectAwakesOnFirstActivation) {
  GameObject* o = engine.CreateObject("o");
  o->SetActive(false);
  o->AddComponent<Recorder>("c");
  EXPECT_TRUE(events.empty());
  o->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

// Waits once in the given way, then notes its tag and the frame it resumed on. The tag is taken by
// value because the coroutine outlives the call; the list is a reference and must outlive the
// coroutine. The seconds matter only to the two timed kinds.
Routine Waiter(std::vector<std::string>& ev, std::string tag, Yielded::Kind kind, float seconds) {
  switch (kind) {
    case Yielded::Kind::Seconds: co_yield WaitForSeconds{seconds}; break;
    case Yielded::Kind::RealSeconds: co_yield WaitForSecondsRealtime{seconds}; break;
    case Yielded::Kind::EndOfFrame: co_yield WaitForEndOfFrame{}; break;
    default: co_yield WaitForNextFrame{}; break;
  }
  ev.push_back(tag + "@" + std::to_string(Time::frameCount()));
}

TEST_F(EngineTest, WaitsResumeOnTheRightFrame) {
  // 0.1 s frames, time scale 0.5: game time advances 0.05 per frame.
  engine.SetTimeScale(0.5f);
  GameObject* o = engine.CreateObject("o");
  struct Case {
    const char* tag;
    Yielded::Kind kind;
    float seconds;
  };
  const Case cases[] = {
      {"next", Yielded::Kind::NextFrame, 0},       {"end", Yielded::Kind::EndOfFrame, 0},
      {"game0.2", Yielded::Kind::Seconds, 0.2f},   {"real0.2", Yielded::Kind::RealSeconds, 0.2f},
      {"game0", Yielded::Kind::Seconds, 0.0f},
  };
  for (const Case& c : cases) o->StartCoroutine(Waiter(events, c.tag, c.kind, c.seconds));
  engine.Run(6, 0.1f);
  // Real time reaches 0.2 after two frames of 0.1, game time after four of 0.05. A wait of zero
  // seconds still lasts until the next frame. Within frame 1 the routines resume in the order they
  // were started, except that the end-of-frame wait comes last.
  EXPECT_EQ(events, (std::vector<std::string>{"next@1", "game0@1", "end@1", "real0.2@2", "game0.2@4"}));
}

TEST_F(EngineTest, SequenceWaitsForAnotherAndNestedRoutine) {
  GameObject* o = engine.CreateObject("o");
  // With 0.1 s frames the 0.25 s have passed on frame 3, at 0.3. The nested routine then waits one
  // frame more, hence 4.
  Coroutine slow = o->StartCoroutine(Waiter(events, "slow", Yielded::Kind::Seconds, 0.25f));
  o->StartCoroutine([](std::vector<std::string>& ev, Coroutine other) -> Routine {
    co_yield other;
    ev.push_back("after@" + std::to_string(Time::frameCount()));
    co_yield Waiter(ev, "nested", Yielded::Kind::NextFrame, 0);
    ev.push_back("outer@" + std::to_string(Time::frameCount()));
  }(events, slow));
  engine.Run(5, 0.1f);
  // The waiter resumes in the same pass as the sequence it waited for; a nested routine
  // runs inline and the outer one goes on as soon as it ends.
  EXPECT_EQ(events, (std::vector<std::string>{"slow@3", "after@3", "nested@4", "outer@4"}));
}

TEST_F(EngineTest, SequencesEndWithTheirOwner) {
  GameObject* o = engine.CreateObject("o");
  int steps = 0;
  auto counter = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_yield WaitForNextFrame{};
    }
  };
  Coroutine running = o->StartCoroutine(counter(steps));
  engine.Run(2);
  EXPECT_EQ(steps, 3);  // first step inside StartCoroutine, then one per frame
  o->SetActive(false);
  engine.Run(2);
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(running.IsDone());

  o->SetActive(true);
  // One step on starting and one in the last frame take the count from 3 to 5. Had reactivation
  // revived the first routine as well, the count would be higher.
  Coroutine again = o->StartCoroutine(counter(steps));
  engine.Destroy(o);
  engine.Run(1);  // destroy happens at the end of this frame, after one more step
  EXPECT_EQ(steps, 5);
  engine.Run(3);
  EXPECT_EQ(steps, 5);
  EXPECT_TRUE(again.IsDone());
}

TEST_F(EngineTest, OwnerDestroyedFromInsideItsOwnSequenceIsSafe) {
  GameObject* o = engine.CreateObject("o");
  bool after = false;
  o->StartCoroutine([](Engine& e, GameObject* self, bool& reached) -> Routine {
    co_yield WaitForNextFrame{};
    // The owner goes away while its routine is still running, so the coroutine frame has to last
    // until the next co_yield. From there it is never resumed, and `reached` stays false.
    e.DestroyImmediate(self);
    co_yield WaitForNextFrame{};
    reached = true;
  }(engine, o, after));
  engine.Run(3);
  EXPECT_FALSE(after);
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(EngineTest, ErrorInSequenceIsLoggedAndEndsOnlyThatSequence) {
  LogCapture log;
  GameObject* o = engine.CreateObject("o");
  Coroutine bad = o->StartCoroutine([]() -> Routine {
    co_yield WaitForNextFrame{};
    throw std::runtime_error("boom");
  }());
  int ticks = 0;
  o->StartCoroutine([](int& n) -> Routine {
    for (;;) {
      ++n;
      co_yield WaitForNextFrame{};
    }
  }(ticks));
  engine.Run(3);
  EXPECT_TRUE(bad.IsDone());
  EXPECT_TRUE(log.Contains("boom"));
  // One step on starting plus one in each of three frames: the other routine's exception cost this
  // one nothing.
  EXPECT_EQ(ticks, 4);
}

TEST_F(EngineTest, DelayedDestroyAndWeakReferences) {
  GameObject* o = engine.CreateObject("o");
  GameObject* child = engine.CreateObject("child", o);
  ObjectRef<GameObject> ref(child);
  // The delay runs in frame time: 0.2 after two frames is short of 0.25, 0.3 after the third is
  // past it. The reference is to the child, which goes with its parent.
  engine.Destroy(o, 0.25f);
  engine.Run(2, 0.1f);
  EXPECT_TRUE(ref.IsAlive());
  engine.Run(1, 0.1f);
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(EngineTest, TransformsComposeAndRotateAboutAPoint) {
  GameObject* parent = engine.CreateObject("p");
  parent->transform().SetLocalPosition({1, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  GameObject* child = engine.CreateObject("c", parent);
  child->transform().SetLocalPosition({0, 0, 1});
  // A quarter turn about y carries the child's local +z onto +x, so the world position is (1, 0,
  // 0) + (1, 0, 0).
  const glm::vec3 world = child->transform().position();
  EXPECT_NEAR(world.x, 2.0f, 1e-5f);
  EXPECT_NEAR(world.z, 0.0f, 1e-5f);

  child->transform().SetPosition({5, 5, 5});
  EXPECT_NEAR(glm::distance(child->transform().position(), glm::vec3(5, 5, 5)), 0.0f, 1e-5f);

  GameObject* box = engine.CreateObject("box");
  box->transform().SetPosition({0, 1.05f, 0});
  // Seen from the pivot the box is at (0, 1, -0.5). A quarter turn about x makes that (0, 0.5, 1),
  // and adding the pivot back gives (0, 0.55, 1.5).
  box->transform().RotateAround({0, 0.05f, 0.5f}, {1, 0, 0}, 90);
  EXPECT_NEAR(glm::distance(box->transform().position(), glm::vec3(0, 0.55f, 1.5f)), 0.0f, 1e-5f);
}

TEST_F(EngineTest, SceneLoadsCompleteOnALaterFrameAndSingleKeepsSurvivors) {
  SceneManager::Register("A", [](const Scene&) { Engine::Current().CreateObject("inA"); });
  SceneManager::Register("B", [](const Scene&) { Engine::Current().CreateObject("inB"); });
  GameObject* keeper = engine.CreateObject("keeper");
  engine.DontDestroyOnLoad(keeper);
  engine.CreateObject("loose");

  // Nothing is built yet: the load finishes in the next Tick, which leaves time to attach a
  // completion handler. The default mode then removes "loose" but spares the object marked to
  // survive.
  auto op = SceneManager::LoadSceneAsync("A");
  ASSERT_TRUE(op);
  bool completed = false;
  op->completed().Add([&] { completed = true; });
  EXPECT_FALSE(op->isDone());
  engine.Tick(0.016f);
  EXPECT_TRUE(completed);
  EXPECT_NE(engine.Find("inA"), nullptr);
  EXPECT_EQ(engine.Find("loose"), nullptr);

  SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
  engine.Tick(0.016f);
  EXPECT_NE(engine.Find("inA"), nullptr);
  EXPECT_NE(engine.Find("inB"), nullptr);
  // An additive load adds objects without changing which scene is active.
  EXPECT_EQ(SceneManager::GetActiveScene().name, "A");

  SceneManager::UnloadSceneAsync("A");
  engine.Tick(0.016f);
  EXPECT_EQ(engine.Find("inA"), nullptr);
  EXPECT_NE(engine.Find("keeper"), nullptr);
  EXPECT_EQ(SceneManager::LoadSceneAsync("nope"), nullptr);
}

TEST_F(EngineTest, ModulesRunFirstInTheirStepHoweverLateTheLayerIsFirstUsed) {
  // The systems are added before any layer is touched; each still sees its step's work done.
  bool sceneLoaded = false;
  // Starts at a value no touch count can have, so a system that did not run is told apart from one
  // that saw no touches.
  int touches = -1;
  float tweened = -1;
  engine.AddSystem(FrameStep::Scenes, [&] { sceneLoaded = SceneManager::GetSceneByName("M").has_value(); });
  engine.AddSystem(FrameStep::Input, [&] { touches = Input::touchCount(); });
  float value = 0;
  engine.AddSystem(FrameStep::Tween, [&] { tweened = value; });

  SceneManager::Register("M", [](const Scene&) {});
  SceneManager::LoadSceneAsync("M");
  Input::Feed().TouchBegin(0, {10, 20});
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.1f).SetEase(Ease::Linear);
  engine.Tick(0.05f);
  EXPECT_TRUE(sceneLoaded);
  EXPECT_EQ(touches, 1);
  // One 0.05 s frame is half of the 0.1 s linear tween. The system sees 0.5 only if the tweens
  // advanced before it in the same step.
  EXPECT_NEAR(tweened, 0.5f, 1e-5f);
}

// Calls into input, tweens and scenes from OnDestroy, the last moment a component can need them.
// It keeps a reference to the caller's list, so the list must outlive the engine.
class LayerUserOnDestroy : public Component {
 public:
  explicit LayerUserOnDestroy(std::vector<std::string>& seen) : _seen(seen) {}
  void OnDestroy() override {
    _seen.push_back("touches=" + std::to_string(Input::touchCount()));
    _seen.push_back("killed=" + std::to_string(Tweens::Kill(gameObject())));
    _seen.push_back("scenes=" + std::to_string(SceneManager::LoadedScenes().size()));
  }

 private:
  std::vector<std::string>& _seen;
};

TEST(EngineModules, LayersOutliveTheObjectsAnEngineDestroysOnTheWayOut) {
  std::vector<std::string> seen;
  {
    Engine engine;
    GameObject* o = engine.CreateObject("user");
    o->AddComponent<LayerUserOnDestroy>(seen);
    // Ten seconds long, so it is still running when the engine goes away after 0.1 s; Kill must
    // therefore report exactly one.
    Tweens::MoveX(o->transform(), 1.0f, 10.0f);
    engine.Tick(0.1f);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"touches=0", "killed=1", "scenes=1"}));
  EXPECT_FALSE(Engine::HasCurrent());
}

}  // namespace
