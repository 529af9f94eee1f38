// The web front end: the game in a browser page, on the same start-up and frame
// function as the desktop window. The page (index.html) has handed the bundle of
// level files, pictures and clips to the game's store under /assets before main()
// runs (platform/backends/web/web_defaults.cpp); main() installs
// the browser as the host, starts the game and hands its frame function to the web
// backend's host loop (platform/backends/web/web_loop.h).
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/constants.h"
#include "app/game_entry.h"
#include "gameplay/box.h"
#include "gameplay/game_controller.h"
#include "gameplay/hint_driver.h"
#include "gameplay/level_model.h"
#include "gameplay/tile.h"
#include "input/swipe_manager.h"
#include "levels/player_pref_helper.h"
#include "platform/backends/gl/gl_renderer.h"
#include "platform/backends/web/web_gl.h"
#include "platform/backends/web/web_glue.h"
#include "platform/backends/web/web_host.h"
#include "platform/backends/web/web_loop.h"
#include "platform/backends/web/web_page.h"
#include "platform/backends/web/web_test_hook.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs.h"
#include "platform/render/font_data.h"
#include "platform/render/render_list.h"
#include "platform/render/screen.h"
#include "platform/sdk/ad_overlay_view.h"
#include "platform/ui/rect_transform.h"
#include "screens/framework/scene_manager.h"
#include "screens/framework/scene_transition.h"
#include "screens/gameplay_controller.h"

namespace {

// One frame's record while the test hook traces.
struct FrameTrace {
  double start;    // performance.now() at the frame's start, milliseconds
  double cpu;      // milliseconds spent in the frame function
  bool turning;    // the block's rotation changed in this frame
};

struct WebApp {
  std::unique_ptr<App::GameEntry> game;
  std::shared_ptr<platform::gl::GlRenderer> renderer;
  bool playable = false;  // a frame has accepted swipes
  glm::quat lastCube{1.0f, 0.0f, 0.0f, 0.0f};
  bool tracing = false;
  std::vector<FrameTrace> trace;
  // The swipes the game has taken, for the test hook.
  platform::ObjectRef<ZInput::SwipeManager> counted;
  int swipes = 0;
  int stillFrames = 0;  // frames that drew nothing, their picture unchanged
};

WebApp& TheApp() {
  static WebApp app;
  return app;
}

// A swipe is taken only while the game controller runs.
bool Playable() {
  const Gameplay::GameController* controller = TheApp().game->FindController();
  return controller && controller->State() == Gameplay::GameController::GameState::Running;
}

bool CubeTurned() {
  WebApp& app = TheApp();
  const Gameplay::GameController* controller = app.game->FindController();
  Gameplay::Box* cube = controller ? controller->Cube() : nullptr;
  if (!cube) return false;
  const glm::quat now = cube->gameObject().transform().rotation();
  const bool turned = now != app.lastCube;
  app.lastCube = now;
  return turned;
}

// Counts the swipes of the game's detector, once it exists.
void CountSwipes() {
  WebApp& app = TheApp();
  const Gameplay::GameController* controller = app.game->FindController();
  ZInput::SwipeManager* swipes = controller ? controller->SwipeManager : nullptr;
  if (!swipes || app.counted.get() == swipes) return;
  app.counted = platform::ObjectRef<ZInput::SwipeManager>(swipes);
  swipes->OnSwipe.Add([](const ZInput::SwipeAction&) { ++TheApp().swipes; });
}

// What the page learns after each frame.
void AfterFrame(double start, double cpu) {
  WebApp& app = TheApp();
  if (app.tracing) app.trace.push_back({start, cpu, CubeTurned()});
  if (app.renderer && app.renderer->skippedLast()) ++app.stillFrames;
  // A fade-out lasts its time however long its frames take: the sprite sheet, which the
  // start-up scene does not draw, goes up during the first, and the programs the board
  // is drawn with are readied then.
  if (app.renderer) {
    if (const ZZ::SceneTransition* fade = ZZ::SceneManager::Transition();
        fade && fade->state() == ZZ::SceneTransition::State::SHIELD_FADE_OUT) {
      app.renderer->PrepareSheet();
      app.renderer->Warm();
    }
  }
  if (!app.playable && Playable()) {
    app.playable = true;
    web_mark("tessary-playable");
  }
  CountSwipes();
}

// window.tessary's answers; apps/web/README.md lists them.
std::string Answer(std::string_view query) {
  using nlohmann::json;
  WebApp& app = TheApp();
  platform::Engine& engine = app.game->engine();
  if (query == "state") {
    int tiles = 0, painted = 0;
    json board = nullptr;
    int rolls = 0;
    json hint = json::array();
    if (auto* screen = dynamic_cast<Scenes::GameplayController*>(ZZ::SceneManager::Registered(C::Scenes::Tessary))) {
      if (const Gameplay::HintDriver* driver = screen->Hint; driver && driver->IsShowing()) {
        for (const Gameplay::Hints::Badge& b : driver->Shown()) hint.push_back({b.cell.x, b.cell.z, b.number});
      }
    }
    if (const Gameplay::GameController* controller = app.game->FindController()) {
      if (const Gameplay::MidEnd& mid = controller->Mid(); mid.HasLevel()) {
        board = Gameplay::Model::Encode(mid.Level(), mid.Board(), mid.Current());
        rolls = mid.Rolls();
      }
      const Gameplay::TileGrid& grid = controller->GridTiles();
      for (int y = 0; y < grid.rows(); ++y) {
        for (Gameplay::Tile* tile : grid[y]) {
          if (!tile) continue;
          ++tiles;
          painted += tile->IsCollected();
        }
      }
    }
    const platform::RenderList& list = platform::Render::LastList();
    json texts = json::array();
    for (const platform::UiItem& item : list.ui) {
      if (item.kind == platform::UiKind::Text) texts.push_back(std::string(list.Text(item)));
    }
    return json{
        {"frame", engine.clock().frameCount},
        {"playable", Playable()},
        {"level", Data::PlayerPrefHelper::GetCurrentLevelMapId()},
        {"levelNumber", Data::PlayerPrefHelper::GetCurrentLevel()},
        {"tiles", tiles},
        {"painted", painted},
        {"board", board},
        {"rolls", rolls},
        {"hint", hint},
        {"drawItems", list.items.size()},
        {"texts", texts},
        {"sound", platform::PlayerPrefs::GetInt(C::PlayerPrefKeys::IsEnableSound, 1)},
        {"music", platform::PlayerPrefs::GetInt(C::PlayerPrefKeys::IsEnableMusic, 1)},
        {"audioRunning", web_audio_running() != 0},
        {"lastRelease", platform::web::LastReleaseMs()},
        {"swipes", app.swipes},
        {"stillFrames", app.stillFrames},
        {"shield", ZZ::SceneManager::ActiveShield()},
        {"width", platform::Screen::width()},
        {"height", platform::Screen::height()},
    }
        .dump();
  }
  if (query.rfind("find ", 0) == 0) {
    // "Parent/Child/...": the first active object of the first name, then children.
    const std::string_view path = query.substr(5);
    platform::GameObject* object = nullptr;
    for (std::size_t start = 0; start <= path.size();) {
      const std::size_t end = std::min(path.find('/', start), path.size());
      const std::string_view name = path.substr(start, end - start);
      object = object ? object->FindChild(name) : engine.Find(name);
      if (!object || !object->activeInHierarchy()) {
        object = nullptr;
        break;
      }
      start = end + 1;
    }
    if (!object) return "null";
    json answer{{"name", object->name()}};
    if (auto* rect = object->GetComponent<platform::RectTransform>(); rect && rect->IsResolved()) {
      const platform::Rect& r = rect->screenRect();
      answer["rect"] = {r.min.x, r.min.y, r.width(), r.height()};  // pixels, from the bottom-left
    }
    return answer.dump();
  }
  if (query == "trace on" || query == "trace off") {
    json frames = json::array();
    for (const FrameTrace& f : app.trace) frames.push_back({{"start", f.start}, {"cpu", f.cpu}, {"turning", f.turning}});
    app.trace.clear();
    app.tracing = query == "trace on";
    platform::web::MarkFrames(app.tracing);
    return frames.dump();
  }
  return "null";
}

// A renderer for the current WebGL context, sized to the canvas.
bool MakeRenderer() {
  WebApp& app = TheApp();
  auto renderer = std::make_shared<platform::gl::GlRenderer>(&platform::BakedFonts());
  if (!renderer->ok()) return false;
  renderer->SetDrawableSize(platform::Screen::width(), platform::Screen::height());
  renderer->SkipStillFrames(true);
  renderer->SheetWaits(true);
  app.renderer = renderer;
  platform::Render::SetBackend(renderer);
  return true;
}

}  // namespace

int main() {
  namespace web = platform::web;
  web_mark("tessary-main");
  platform::SetSystem(web::MakeWebSystem());
  platform::Audio::SetDeviceOutput(web::MakeWebAudioOutput());
  web::InstallVibration();

  WebApp& app = TheApp();
  web::OpenHost({
      .frame = [](float seconds) { TheApp().game->Frame(seconds); },
      .paused =
          [](bool hidden) {
            TheApp().game->SetPaused(hidden);
            if (!hidden && TheApp().renderer) TheApp().renderer->RedrawSoon();
          },
      .resized =
          [](int width, int height) {
            if (TheApp().renderer) TheApp().renderer->SetDrawableSize(width, height);
          },
      .afterFrame = AfterFrame,
  });

  App::GameSettings settings;
  settings.prefs = std::make_shared<platform::PrefsStore>(
      std::make_shared<platform::StoragePrefsBackend>(web::MakeLocalStorage()));
  settings.screenWidth = platform::Screen::width();
  settings.screenHeight = platform::Screen::height();
  settings.screenDpi = platform::Screen::dpi();
  app.game = std::make_unique<App::GameEntry>(settings);
  if (!web::OpenWebGl([] { MakeRenderer(); }) || !MakeRenderer()) {
    web_page_failed("THIS BROWSER CANNOT SHOW THE GAME (NO WEBGL2)");
    return 1;
  }
  app.game->Start();
  platform::AdOverlayView::Create();

  web::InstallTestHook(Answer);
  web_mark("tessary-started");
  web::RunHost();  // main returns and the page lives on
  return 0;
}
