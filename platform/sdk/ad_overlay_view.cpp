/*
 * Draws the network's current ad on a canvas of its own. Create() builds the whole tree once and
 * hides it; from then on Update() asks MobileAds each frame what is showing, switches the canvas
 * to match and rewrites the texts when the displayed second changes. Nothing here ends an ad or
 * keeps its time: the close button only asks the network, and the canvas goes once the network
 * reports no ad.
 */
#include "platform/sdk/ad_overlay_view.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/sdk/mobile_ads.h"
#include "platform/ui/ui.h"

namespace platform {
namespace {

constexpr glm::vec2 kReference{540.0f, 960.0f};
constexpr glm::vec4 kDim{0.05f, 0.06f, 0.10f, 0.92f};
constexpr glm::vec4 kPanel{0.20f, 0.22f, 0.30f, 1.0f};
constexpr glm::vec4 kLight{0.96f, 0.96f, 0.98f, 1.0f};
constexpr glm::vec4 kAccent{0.45f, 0.80f, 0.74f, 1.0f};

GameObject* Piece(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {}) {
  GameObject* o = Engine::Current().CreateObject(name, parent);
  o->SetLayer("UI");
  o->AddComponent<RectTransform>()->Place(anchor, size, offset);
  return o;
}

Text* Caption(const char* name, GameObject* parent, glm::vec2 offset, int size, const std::string& value) {
  GameObject* o = Piece(name, parent, {0.5f, 0.5f}, {440.0f, 70.0f}, offset);
  auto* t = o->AddComponent<Text>(value, size);
  t->SetColor(kLight);
  t->SetBold(true);
  return t;
}

}  // namespace

AdOverlayView* AdOverlayView::Create() {
  Engine& engine = Engine::Current();
  GameObject* host = engine.CreateObject("AdOverlay");
  engine.DontDestroyOnLoad(host);
  host->SetLayer("UI");
  // Only added when none exists, so a scene that brings its own keeps the one it has.
  if (!EventSystem::current()) host->AddComponent<EventSystem>();
  auto* view = host->AddComponent<AdOverlayView>();

  GameObject* canvasObject = engine.CreateObject("Canvas", host);
  canvasObject->SetLayer("UI");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->SetSortingOrder(SortingOrder);
  canvas->SetReferenceResolution(kReference, 0.5f);
  // The dim layer catches every touch: nothing under the ad is played while it shows.
  GameObject* dim = engine.CreateObject("Dim", canvasObject);
  dim->SetLayer("UI");
  dim->AddComponent<RectTransform>()->Stretch();
  dim->AddComponent<Image>("", kDim);

  GameObject* panel = Piece("Panel", dim, {0.5f, 0.5f}, {460.0f, 620.0f});
  // Panel and icon let touches through to the dim layer behind them; only the close button takes
  // presses of its own.
  panel->AddComponent<Image>("ui/panel", kPanel)->SetRaycastTarget(false);
  GameObject* play = Piece("Play", panel, {0.5f, 0.5f}, {180.0f, 180.0f}, {0.0f, 60.0f});
  play->AddComponent<Image>("ui/icon_video", kAccent)->SetRaycastTarget(false);
  view->_title = Caption("Title", panel, {0.0f, 220.0f}, 34, "Advertisement");
  view->_countdown = Caption("Countdown", panel, {0.0f, -110.0f}, 30, "");
  Caption("Note", panel, {0.0f, -190.0f}, 20, "A simulated ad: nothing leaves this machine")->SetBold(false);

  GameObject* close = Piece("Close", panel, {1.0f, 1.0f}, {72.0f, 72.0f}, {-44.0f, -44.0f});
  close->AddComponent<Image>("ui/button_close", kLight);
  close->AddComponent<Button>()->onClick += [] { MobileAds::CloseOverlay(); };

  view->_root = canvasObject;
  // Only the canvas is switched off. The view sits on the host, which stays active and can switch
  // it on again.
  canvasObject->SetActive(false);
  return view;
}

void AdOverlayView::Update() {
  // One copy serves the whole update, so kind, time and visibility belong to the same moment.
  const MobileAds::Overlay ad = MobileAds::CurrentOverlay();
  GameObject* root = _root.get();
  if (!root) return;
  if (root->activeSelf() != ad.Showing()) root->SetActive(ad.Showing());
  if (!ad.Showing()) {
    // No countdown value equals -1, so the next ad writes its texts even if it starts at the same
    // second.
    _shownSeconds = -1;
    return;
  }
  // Rounded up: 4.2 seconds left reads 5, and 0 appears only when the time is used up.
  const int seconds = static_cast<int>(std::ceil(std::max(0.0f, ad.secondsLeft)));
  if (seconds == _shownSeconds) return;
  _shownSeconds = seconds;
  const bool rewarded = ad.kind == MobileAds::Overlay::Kind::RewardedVideo;
  if (Text* t = _title.get()) t->SetText(rewarded ? "Rewarded video" : "Advertisement");
  if (Text* t = _countdown.get()) {
    t->SetText(rewarded ? "Reward in " + std::to_string(seconds) + " s" : "Closes in " + std::to_string(seconds) + " s");
  }
}

}  // namespace platform
