/*
 * Carries one screen's controller through being loaded, shown and hidden. Awake reports the
 * controller to the scene manager, while an animated Show or Hide only records a state that Update
 * later turns into the real call. Requests without animation go straight to the controller.
 * OnActive keeps the data whose callbacks OnShown and OnHidden run between the controller's own
 * notification and the global event. The rest prepares the screen's canvases and passes the event
 * system between screens.
 */
#include "screens/framework/controller_supporter.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "screens/framework/controller.h"
#include "screens/framework/framework_templates.h"
#include "screens/framework/scene_manager.h"

namespace ZZ {

namespace {
// Per engine, like the scene manager's state: a fresh engine starts without handlers.
struct SupporterEvents {
  platform::Event<Controller*> open;
  platform::Event<Controller*> close;
};
SupporterEvents& Events() { return platform::Engine::Current().Service<SupporterEvents>(); }
}  // namespace

platform::Event<Controller*>& ControllerSupporter::OnOpen() { return Events().open; }
platform::Event<Controller*>& ControllerSupporter::OnClose() { return Events().close; }

void ControllerSupporter::Awake() {
  if (m_Controller) SceneManager::OnLoaded(m_Controller);
}

void ControllerSupporter::Update() { UpdateFrameCounter(); }

void ControllerSupporter::OnActive(DataPtr data) {
  // The controller gets its copy before the move below, which would otherwise leave it an empty
  // pointer.
  m_Controller->OnActive(data);
  m_Data = std::move(data);
}

void ControllerSupporter::Show(bool hasAnimation) {
  if (!hasAnimation) {
    m_Controller->Show(false);
    return;
  }
  // The screen takes its starting pose now, so it is not seen in its final place during the
  // waiting frames.
  m_Controller->HideBeforeShowing();
  // There is one counter and one state, so a newer animated request replaces a waiting one: a Hide
  // two frames after a Show starts the count again and that Show never begins.
  m_FrameCounter = 0;
  m_State = State::SHOW;
}

void ControllerSupporter::Hide(bool hasAnimation) {
  if (!hasAnimation) {
    m_Controller->Hide(false);
    return;
  }
  m_FrameCounter = 0;
  m_State = State::HIDE;
}

void ControllerSupporter::OnShown() {
  m_Controller->OnShown();
  // Both the data and its callback are optional; the global event is raised either way.
  if (m_Data && m_Data->OnShown) m_Data->OnShown(m_Controller);
  OnOpen().Invoke(m_Controller);
}

void ControllerSupporter::OnHidden() {
  m_Controller->OnHidden();
  if (m_Data && m_Data->OnHidden) m_Data->OnHidden(m_Controller);
  OnClose().Invoke(m_Controller);
}

// Ascending bubble sort by sorting order; equal orders keep their relative places.
// Empty entries keep their slots and the canvases are sorted among the other slots.
void ControllerSupporter::Sort() {
  std::vector<std::size_t> slots;
  for (std::size_t i = 0; i < m_CanvasArray.size(); ++i) {
    if (m_CanvasArray[i]) slots.push_back(i);
  }
  const std::size_t n = slots.size();
  if (n < 2) return;
  for (std::size_t j = 0; j + 1 < n; ++j) {
    // The test runs before the decrement, so the body sees k from n - 2 down to j: with n = 3 and
    // j = 0 it compares slots 1 and 2, then 0 and 1.
    for (std::size_t k = n - 1; k-- > j;) {
      platform::Canvas*& a = m_CanvasArray[slots[k]];
      platform::Canvas*& b = m_CanvasArray[slots[k + 1]];
      if (b->sortingOrder() < a->sortingOrder()) std::swap(a, b);
    }
  }
}

void ControllerSupporter::ResortCanvasList(std::int32_t min) {
  Sort();
  for (std::size_t i = 0; i < m_CanvasArray.size(); ++i) {
    // Numbers follow the index, so an empty entry uses one up: with min 10, a list of canvas,
    // null, canvas gets 10 and 12.
    if (platform::Canvas* canvas = m_CanvasArray[i]) canvas->SetSortingOrder(min + static_cast<std::int32_t>(i));
  }
}

void ControllerSupporter::AssignCameraUI(platform::Camera* cameraUI) {
  if (!cameraUI) return;
  for (platform::Canvas* canvas : m_CanvasArray) {
    if (canvas) canvas->SetWorldCamera(cameraUI);
  }
}

void ControllerSupporter::CreateShields() {
  if (m_CreatedShields) return;
  for (platform::Canvas* canvas : m_CanvasArray) {
    if (!canvas) continue;
    platform::GameObject* shield = platform::Templates::Instantiate(kShieldTemplate, &canvas->gameObject());
    if (!shield) continue;
    shield->SetName(kShieldTemplate);
    shield->SetLayer("UI");
    if (auto* image = shield->GetComponent<platform::Image>()) image->SetColor(SceneManager::ShieldColor());
    // First child: drawn behind everything else on the canvas.
    shield->SetSiblingIndex(0);
    platform::Transform& t = shield->transform();
    t.SetLocalScale(glm::vec3(1.0f));
    t.SetLocalPosition(glm::vec3(t.localPosition().x, t.localPosition().y, 0.0f));
    if (auto* rect = shield->GetComponent<platform::RectTransform>()) {
      // Anchors go first because the offsets are measured from them. The shield then reaches 2
      // units past each edge: an 800 by 600 canvas gets one of 804 by 604.
      rect->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
      rect->SetPivot(glm::vec2(0.5f));
      rect->SetOffsetMax(glm::vec2(2.0f));
      rect->SetOffsetMin(glm::vec2(-2.0f));
    }
  }
  m_CreatedShields = true;
}

void ControllerSupporter::DestroyEventSystem() {
  if (platform::EventSystem* es = m_EventSystem.get()) platform::Engine::Current().Destroy(&es->gameObject());
}

void ControllerSupporter::ActiveEventSystem(bool active) {
  platform::EventSystem* es = m_EventSystem.get();
  if (!es) return;
  es->SetEnabled(active);
  // Detached from the screen's tree, so that deactivating the screen's root does not switch it off
  // too.
  if (active) es->gameObject().SetParent(nullptr);
}

void ControllerSupporter::ReplaceEventSystem(Controller* controller) {
  if (!controller || !controller->Supporter) return;
  // The reference moves rather than being shared: once the other supporter's is emptied, its
  // DestroyEventSystem can no longer destroy the object taken over here.
  m_EventSystem = controller->Supporter->m_EventSystem;
  controller->Supporter->m_EventSystem = {};
}

void ControllerSupporter::UpdateFrameCounter() {
  if (m_State == State::IDLE) return;
  // Updates one to three after a request return here; the fourth starts the animation.
  if (++m_FrameCounter < WAIT_ANIM_FRAME) return;
  const State state = m_State;
  // Cleared before the call, because a controller without an animation reports its end within it,
  // and a new request made from there must not be overwritten.
  m_State = State::IDLE;
  if (state == State::SHOW) {
    m_Controller->Show(true);
  } else {
    m_Controller->Hide(true);
  }
}

}  // namespace ZZ
