// What the whole game draws, read from the render list: the contrast pairs a player
// relies on in every level colour, and the gameplay screen's layout at phone, tablet
// and desktop sizes (nothing overlapping or leaving the window, touch targets and text
// large enough, the board clear of the HUD).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "app/constants.h"
#include "app/game_entry.h"
#include "gameplay/box.h"
#include "gameplay/game_controller.h"
#include "gameplay/hud_pieces.h"
#include "gameplay/templates_board.h"
#include "gameplay/tile.h"
#include "platform/backends/headless/render_recorder.h"
#include "platform/core/engine.h"
#include "platform/data/prefs.h"
#include "platform/data/resources.h"
#include "platform/input/input.h"
#include "platform/render/render_ids.h"
#include "platform/render/screen.h"
#include "screens/gameplay_layout.h"
#include "support/wait.h"

using namespace platform;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Relative luminance of an sRGB colour, and the contrast ratio of two of them.
float Luminance(glm::vec3 c) {
  const auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(glm::vec3 a, glm::vec3 b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The darkest and the lightest pixel of the backdrop pictures.
struct Backdrop {
  glm::vec3 darkest{1.0f}, lightest{0.0f};
};
Backdrop ReadBackdrops() {
  Backdrop b;
  for (int i = 1; i <= 3; ++i) {
    const std::string path = std::string(TESSARY_ASSETS_DIR) + "/Sprites/background_" + std::to_string(i) + ".png";
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
    EXPECT_NE(px, nullptr) << path;
    if (!px) continue;
    for (int k = 0; k < w * h; ++k) {
      const glm::vec3 c = glm::vec3(px[k * 3], px[k * 3 + 1], px[k * 3 + 2]) / 255.0f;
      if (Luminance(c) < Luminance(b.darkest)) b.darkest = c;
      if (Luminance(c) > Luminance(b.lightest)) b.lightest = c;
    }
    stbi_image_free(px);
  }
  return b;
}

bool Overlap(const glm::vec4& a, const glm::vec4& b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}
bool Inside(const glm::vec4& r, glm::vec2 screen, float slack = 0.5f) {
  return r.x >= -slack && r.y >= -slack && r.x + r.z <= screen.x + slack && r.y + r.w <= screen.y + slack;
}
std::string Show(const glm::vec4& r) {
  return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " + std::to_string(int(r.z)) + " x " +
         std::to_string(int(r.w)) + ")";
}

// A device: CSS pixels and how many screen pixels each is.
struct Device {
  int width, height;
  float ratio;
  platform::Screen::Insets insets{};  // CSS pixels
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height) + "@" + std::to_string(int(ratio)); }
};
// Phones both ways (a notched one among them), a tablet, desktop windows, and narrow
// desktop windows.
const Device kDevices[] = {{540, 960, 1}, {390, 844, 3}, {844, 390, 3}, {768, 1024, 2}, {1280, 720, 1},
                           {360, 640, 2}, {320, 600, 1}, {420, 500, 1}, {700, 360, 1},
                           {390, 844, 3, {0, 34, 0, 47}}, {844, 390, 3, {47, 21, 47, 0}}};

class LookTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::Screen::SetSafeInsets({});
    platform::Screen::SetPixelsPerPoint(0.0f);
    Resources::SetProvider(previous);
    PlayerPrefs::UseMemory();
  }

  // The game on `device`, started on `level`, run until the board takes swipes.
  // With `roll`, one roll is made, so the buttons that act on a played level show.
  void Start(const Device& device, const char* level = "level_easy_7", int number = 7, bool roll = true) {
    previous = Resources::SetProvider(std::make_shared<FolderResourceProvider>(TESSARY_ASSETS_DIR));
    App::GameSettings settings;
    settings.freshPlayer = true;
    settings.seed = 3;
    settings.screenWidth = int(device.width * device.ratio);
    settings.screenHeight = int(device.height * device.ratio);
    settings.screenDpi = 96.0f * device.ratio;
    entry = std::make_unique<App::GameEntry>(settings);
    platform::Screen::SetPixelsPerPoint(device.ratio);  // as the page reports a CSS pixel
    const platform::Screen::Insets css = device.insets;
    platform::Screen::SetSafeInsets({css.left * device.ratio, css.bottom * device.ratio, css.right * device.ratio,
                                     css.top * device.ratio});
    recorder = std::make_shared<RenderRecorder>();
    Render::SetBackend(recorder);
    PlayerPrefs::SetString(C::PlayerPrefKeys::GameConfig::CurrentLevelMapId, level);
    PlayerPrefs::SetInt(C::PlayerPrefKeys::GameConfig::CurrentLevel, number);
    entry->Start();
    entry->Frame(kStep);
    firstFrame = recorder->last();
    ASSERT_TRUE(RunUntil([&] {
      const Gameplay::GameController* game = entry->FindController();
      return game && game->State() == Gameplay::GameController::GameState::Running;
    }));
    Run(40);  // past the fade-in
    if (!roll) return;
    const glm::ivec3 start = entry->controller().Cube()->GridPosition();
    for (const Key key : {Key::Up, Key::Right, Key::Down, Key::Left}) {
      if (entry->controller().Cube()->GridPosition() != start) break;
      Input::Feed().KeyDown(key);
      Input::Feed().KeyUp(key, 1);
      Run(60);
    }
    ASSERT_NE(entry->controller().Cube()->GridPosition(), start) << "no roll was taken";
  }
  bool RunUntil(const std::function<bool()>& done, int frames = 900) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      entry->Frame(kStep);
      testwait::RunWorkers();
    }
    return done();
  }
  void Run(int frames) {
    RunUntil([] { return false; }, frames);
  }

  std::string NameOf(std::uint64_t id) const {
    const GameObject* o = entry->engine().FindById(id);
    return o ? o->name() : "";
  }
  // The board piece a renderer draws for: its object's parent.
  std::string PieceOf(std::uint64_t id) const {
    const GameObject* o = entry->engine().FindById(id);
    return o && o->transform().parent() ? o->transform().parent()->gameObject().name() : "";
  }
  // The first UI image or text of the object called `name` in the last frame.
  const UiItem* Ui(const std::string& name) const {
    for (const UiItem& i : recorder->last().ui) {
      if (NameOf(i.objectId) == name) return &i;
    }
    return nullptr;
  }
  glm::vec2 Screen() const { return {recorder->last().screenWidth, recorder->last().screenHeight}; }

  std::shared_ptr<ResourceProvider> previous;
  std::unique_ptr<App::GameEntry> entry;
  std::shared_ptr<RenderRecorder> recorder;
  RenderList firstFrame;
};

TEST_F(LookTest, ContrastPairsHoldInEveryLevelColourAndPaintedTilesDifferInMoreThanHue) {
  Start({540, 960, 1});
  const RenderList& list = recorder->last();
  glm::vec3 floor{-1.0f}, rim{-1.0f};
  for (const DrawItem& i : list.items) {
    const std::string name = PieceOf(i.objectId);
    // Holes and the level's markers draw nothing.
    EXPECT_NE(name, Gameplay::BoardTemplates::WhiteTile);
    for (const char* marker : {Gameplay::BoardTemplates::EndPoint, Gameplay::BoardTemplates::Grid,
                               Gameplay::BoardTemplates::ColorGrid, Gameplay::BoardTemplates::PlusGrid}) {
      EXPECT_NE(name, marker);
    }
    if (name == Gameplay::BoardTemplates::Boundary) rim = glm::vec3(i.color);
  }
  Gameplay::GameController& game = entry->controller();
  const Gameplay::Tile* unpainted = nullptr;
  const Gameplay::Tile* painted = nullptr;
  const auto& grid = game.GridTiles();
  for (int y = 0; y < grid.rows(); ++y) {
    for (int x = 0; x < grid.columns(); ++x) {
      if (const Gameplay::Tile* t = grid[y][x]) (t->IsCollected() ? painted : unpainted) = t;
    }
  }
  ASSERT_TRUE(unpainted && painted);
  floor = glm::vec3(unpainted->Body->material()->color());
  ASSERT_GE(rim.r, 0.0f) << "no rim drawn";

  const Backdrop backdrop = ReadBackdrops();
  // A hole shows the backdrop; the board's rim and floor stand against it.
  EXPECT_GE(Contrast(floor, backdrop.darkest), 3.0f) << "unpainted floor against a hole";
  EXPECT_GE(Contrast(rim, backdrop.darkest), 3.0f) << "board against the background";
  for (std::size_t k = 0; k < C::GameplayConfig::TileColors.size(); ++k) {
    EXPECT_GE(Contrast(glm::vec3(C::GameplayConfig::TileColors[k]), floor), 3.0f) << "painted against unpainted, colour " << k;
  }

  // Beyond colour: a painted face stands higher, and wears its own pattern.
  const auto top = [](const Gameplay::Tile* t) {
    const glm::mat4 m = t->Body->transform().LocalToWorld();
    return m[3].y + glm::length(glm::vec3(m[1])) / 2.0f;
  };
  EXPECT_GT(top(painted) - top(unpainted), 0.02f);
  EXPECT_NE(painted->Layer->sprite(), unpainted->Layer->sprite());

  // Text and icons against what is behind them.
  const glm::vec3 plate = glm::mix(backdrop.lightest, Gameplay::Hud::kPlate, 0.9f);
  EXPECT_GE(Contrast(glm::vec3(1.0f), plate), 4.5f) << "the banner's white text on its plate";
  for (const char* button : {"RestartButton", "SettingsButton"}) {
    const UiItem* icon = nullptr;
    for (const UiItem& i : recorder->last().ui) {
      const GameObject* o = entry->engine().FindById(i.objectId);
      if (o && o->name() == "Icon" && o->transform().parent() && o->transform().parent()->gameObject().name() == button) icon = &i;
    }
    const UiItem* back = Ui(button);
    ASSERT_TRUE(icon && back) << button;
    EXPECT_GE(Contrast(glm::vec3(icon->color), glm::vec3(back->color)), 4.5f) << button << "'s icon";
  }
  const UiItem* caption = Ui("LevelText");
  ASSERT_NE(caption, nullptr);
  EXPECT_GE(Contrast(glm::vec3(caption->color), backdrop.darkest), 4.5f) << "the level caption";
}

// The HUD's pieces at every size: inside the window, apart from each other and from
// the board, large enough to touch and to read; the backdrop and the popup's dimming
// cover the window.
TEST_F(LookTest, TheGameplayScreenFitsEverySizeAndOrientation) {
  for (const Device& device : kDevices) {
    SCOPED_TRACE(device.Name() + (device.insets.top + device.insets.left > 0 ? " with insets" : ""));
    Start(device);
    if (HasFatalFailure()) return;
    const glm::vec2 screen = Screen();
    const float css = 1.0f / device.ratio;  // CSS pixels per screen pixel
    const platform::Screen::Insets& in = device.insets;
    const glm::vec4 safeOrigin{in.left * device.ratio, in.bottom * device.ratio, 0.0f, 0.0f};
    const glm::vec2 safe = screen - glm::vec2(in.left + in.right, in.bottom + in.top) * device.ratio;

    // The start-up scene's first frame already shows the backdrop over the whole window.
    bool splash = false;
    for (const UiItem& i : firstFrame.ui) splash |= i.sprite != RenderIds::None && i.rect.z >= screen.x && i.rect.w >= screen.y;
    EXPECT_TRUE(splash) << "the first frame has no full-window backdrop";

    std::vector<std::pair<std::string, glm::vec4>> hud;
    for (const char* name : {"LevelText", "RestartButton", "SettingsButton", "UndoButton"}) {
      const UiItem* i = Ui(name);
      if (!i && std::string(name) == "UndoButton") continue;  // where the HUD has one
      ASSERT_NE(i, nullptr) << name;
      hud.emplace_back(name, i->rect);
      EXPECT_TRUE(Inside(i->rect - safeOrigin, safe)) << name << " inside the safe area " << Show(i->rect);
    }
    for (std::size_t a = 0; a < hud.size(); ++a) {
      for (std::size_t b = a + 1; b < hud.size(); ++b) {
        EXPECT_FALSE(Overlap(hud[a].second, hud[b].second)) << hud[a].first << " and " << hud[b].first;
      }
    }
    for (const auto& [button, r] : hud) {
      if (button == "LevelText") continue;
      EXPECT_GE(std::min(r.z, r.w) * css, 44.0f) << button;
    }
    const UiItem* background = Ui("Background");
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->rect.z >= screen.x && background->rect.w >= screen.y) << "backdrop " << Show(background->rect);

    // Every floor tile and rim piece is on screen and clear of the HUD.
    const RenderList& list = recorder->last();
    ASSERT_FALSE(list.cameras.empty());
    const glm::mat4 vp = list.cameras[0].projection * list.cameras[0].view;
    glm::vec4 board{1e9f, 1e9f, -1e9f, -1e9f};
    for (const DrawItem& i : list.items) {
      const std::string piece = PieceOf(i.objectId);
      if (piece != Gameplay::BoardTemplates::FloorTile && piece != Gameplay::BoardTemplates::Boundary) continue;
      // The cell's corners, not its centre: the board's size is what a player sees.
      const float half = C::GameplayConfig::TileWidth / 2.0f;
      for (const glm::vec2 corner : {glm::vec2(-half, -half), glm::vec2(-half, half), glm::vec2(half, -half), glm::vec2(half, half)}) {
        const glm::vec4 clip = vp * (i.world[3] + glm::vec4(corner.x, 0.0f, corner.y, 0.0f));
        const glm::vec2 p = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
        board = {std::min(board.x, p.x), std::min(board.y, p.y), std::max(board.z, p.x), std::max(board.w, p.y)};
      }
    }
    const glm::vec4 boardRect{board.x, board.y, board.z - board.x, board.w - board.y};
    EXPECT_TRUE(Inside(boardRect - safeOrigin, safe)) << "board inside the safe area " << Show(boardRect);
    for (const auto& [name, rect] : hud) EXPECT_FALSE(Overlap(boardRect, rect)) << "board and " << name;
    // As large as fits: the board's longer side spans most of its share of the window.
    EXPECT_GT(std::max(boardRect.z / screen.x, boardRect.w / screen.y), 0.4f) << "board " << Show(boardRect);

    // The settings popup: dimming over the whole window, its pieces inside, its
    // targets and texts large enough.
    const glm::vec4 gear = Ui("SettingsButton")->rect;
    const glm::vec2 centre{gear.x + gear.z / 2.0f, gear.y + gear.w / 2.0f};
    Input::Feed().TouchBegin(0, centre);
    Input::Feed().TouchEnd(0, centre, 2);
    ASSERT_TRUE(RunUntil([&] { return Ui("CloseButton") != nullptr; }, 120)) << "the settings popup";
    Run(40);
    const UiItem* dim = Ui("Dim");
    ASSERT_NE(dim, nullptr);
    EXPECT_TRUE(dim->rect.z >= screen.x && dim->rect.w >= screen.y) << "dimming " << Show(dim->rect);
    for (const char* piece : {"Panel", "CloseButton", "Switch"}) {
      const UiItem* i = Ui(piece);
      ASSERT_NE(i, nullptr) << piece;
      EXPECT_TRUE(Inside(i->rect, screen)) << piece << " " << Show(i->rect);
      if (std::string(piece) != "Panel") {
        EXPECT_GE(std::min(i->rect.z, i->rect.w) * css, 44.0f) << piece;
      }
    }
    // The switches' white icons against their tracks.
    for (const UiItem& i : recorder->last().ui) {
      const GameObject* o = entry->engine().FindById(i.objectId);
      const GameObject* parent = o && o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr;
      if (!parent || o->name() != "Icon" || parent->name() != "Switch") continue;
      const UiItem* track = nullptr;
      for (const UiItem& t : recorder->last().ui) track = t.objectId == parent->id() ? &t : track;
      ASSERT_NE(track, nullptr);
      EXPECT_GE(Contrast(glm::vec3(i.color), glm::vec3(track->color)), 4.5f) << "a switch's icon on its track";
    }
    for (const UiItem& i : recorder->last().ui) {
      if (i.kind == UiKind::Text && i.color.a > 0.05f) {
        EXPECT_GE(i.fontSize * css, 12.0f) << "text \"" << recorder->last().Text(i) << "\"";
      }
    }
    entry.reset();
    Resources::SetProvider(previous);
  }
}

// A window resized in play is laid out anew: the HUD and the board move into the new
// shape at once.
TEST_F(LookTest, AResizedWindowIsLaidOutAnew) {
  Start({540, 960, 1});
  if (HasFatalFailure()) return;
  for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(360, 700), glm::ivec2(900, 500)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    platform::Screen::SetSize(size.x, size.y, 96.0f);
    platform::Screen::SetPixelsPerPoint(1.0f);
    Run(3);
    const glm::vec2 screen = Screen();
    ASSERT_EQ(screen, glm::vec2(size));
    std::vector<glm::vec4> rects;
    for (const char* name : {"LevelText", "RestartButton", "SettingsButton"}) {
      const UiItem* i = Ui(name);
      ASSERT_NE(i, nullptr) << name;
      EXPECT_TRUE(Inside(i->rect, screen)) << name << " " << Show(i->rect);
      for (const glm::vec4& other : rects) EXPECT_FALSE(Overlap(i->rect, other)) << name;
      rects.push_back(i->rect);
    }
    const RenderList& list = recorder->last();
    const glm::mat4 vp = list.cameras[0].projection * list.cameras[0].view;
    for (const DrawItem& i : list.items) {
      if (PieceOf(i.objectId) != Gameplay::BoardTemplates::Boundary) continue;
      const glm::vec4 clip = vp * i.world[3];
      const glm::vec2 p = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
      EXPECT_TRUE(Inside({p.x, p.y, 0.0f, 0.0f}, screen)) << "a rim piece at " << p.x << ", " << p.y;
      for (const glm::vec4& r : rects) EXPECT_FALSE(Overlap({p.x, p.y, 1.0f, 1.0f}, r)) << "a rim piece under the HUD";
    }
  }
}

// The banner's plate shows only under its texts: it comes and goes with them.
TEST_F(LookTest, TheBannersPlateComesAndGoesWithItsText) {
  Start({540, 960, 1}, "level_easy_1", 1, false);
  if (HasFatalFailure()) return;
  Input::Feed().KeyDown(Key::Up);
  Input::Feed().KeyUp(Key::Up, 1);
  bool seen = false;
  for (int frame = 0; frame < 200; ++frame) {
    Run(1);
    const UiItem* plate = Ui("Plate");
    if (!plate || plate->color.a < 0.05f) continue;
    seen = true;
    const UiItem* text = Ui("TextLevel");
    ASSERT_NE(text, nullptr) << "a plate without its text, frame " << frame;
    EXPECT_GT(text->color.a, 0.05f) << "a plate under a faded text, frame " << frame;
  }
  EXPECT_TRUE(seen) << "no banner";
}

// The tutorial's hand swipes from the block's own cell, on every shape of screen.
TEST_F(LookTest, TheTutorialHandStartsOnTheBlock) {
  for (const Device& device : {Device{540, 960, 1}, Device{844, 390, 3}, Device{1280, 720, 1}}) {
    SCOPED_TRACE(device.Name());
    Start(device, "level_easy_1", 1, false);
    if (HasFatalFailure()) return;
    const RenderList& list = recorder->last();
    ASSERT_FALSE(list.cameras.empty());
    const glm::mat4 vp = list.cameras[0].projection * list.cameras[0].view;
    const glm::vec3 block = entry->controller().Cube()->transform().position();
    const glm::vec4 clip = vp * glm::vec4(block.x, 0.0f, block.z, 1.0f);
    const glm::vec2 target = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * Screen();
    const glm::vec4 next = vp * glm::vec4(block.x + 1.0f, 0.0f, block.z, 1.0f);
    const float cell = glm::length((glm::vec2(next) / next.w * 0.5f + 0.5f) * Screen() - target);
    float nearest = 1e9f;
    for (int frame = 0; frame < 150; ++frame) {
      Run(1);
      const UiItem* hand = Ui("Hand");
      if (!hand || hand->color.a < 0.5f) continue;
      // Its fingertip: the top middle of the upright hand, a little inside.
      const glm::vec2 tip{hand->rect.x + hand->rect.z / 2.0f, hand->rect.y + hand->rect.w * 0.9f};
      nearest = std::min(nearest, glm::length(tip - target));
    }
    EXPECT_LT(nearest, cell / 2.0f) << "the hand never reaches the block's cell";
    entry.reset();
    Resources::SetProvider(previous);
  }
}

// The layout rule alone, over many shapes: its rectangles never meet, stay inside, and
// keep their targets touchable from a 320 CSS pixel window up to a desktop monitor. The
// canvas always holds 540 x 960 units' worth of area, so its shape alone varies.
TEST(HudLayout, RectanglesStayApartInsideAndTouchable) {
  for (const float aspect : {0.3f, 0.46f, 0.5625f, 0.75f, 1.0f, 1.2f, 1.78f, 2.16f, 3.0f}) {
    const float height = std::sqrt(540.0f * 960.0f / aspect);
    const glm::vec2 canvas{aspect * height, height};
    // No insets; a notch and a home indicator upright; the same turned sideways.
    for (const glm::vec4 insets : {glm::vec4(0.0f), glm::vec4(0, 30, 0, 50), glm::vec4(50, 20, 50, 0)}) {
      for (const float css : {0.5f, 0.8f, 1.3f}) {
        SCOPED_TRACE(std::to_string(int(canvas.x)) + "x" + std::to_string(int(canvas.y)) + " at " + std::to_string(css) +
                     " inset " + Show(insets));
        const Scenes::HudLayout l = Scenes::LayOutHud(canvas, css, insets);
        const glm::vec2 safe = canvas - glm::vec2(insets.x + insets.z, insets.y + insets.w);
        const glm::vec4 origin{insets.x, insets.y, 0.0f, 0.0f};
        const std::pair<const char*, glm::vec4> rects[] = {{"caption", l.levelText}, {"restart", l.restart},
                                                          {"undo", l.undo},         {"settings", l.settings},
                                                          {"skip", l.skipShown},    {"tutorial", l.tutorialText},
                                                          {"counter", l.counter},   {"board", l.board}};
        for (std::size_t a = 0; a < std::size(rects); ++a) {
          EXPECT_TRUE(Inside(rects[a].second - origin, safe)) << rects[a].first << " " << Show(rects[a].second);
          for (std::size_t b = a + 1; b < std::size(rects); ++b) {
            EXPECT_FALSE(Overlap(rects[a].second, rects[b].second)) << rects[a].first << " and " << rects[b].first;
          }
        }
        for (const glm::vec4& target : {l.restart, l.undo, l.settings, l.skipShown}) {
          EXPECT_GE(std::min(target.z, target.w) * css, 44.0f);
        }
        EXPECT_FALSE(Overlap(l.skipHidden, {0, 0, canvas.x, canvas.y})) << "the parked skip button shows";
      }
    }
  }
}

}  // namespace
