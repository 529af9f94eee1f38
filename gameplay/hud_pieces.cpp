/*
 * Creates game objects on the UI layer and gives them the components that draw and take touches.
 * Fill and Place make a new object through NewRect and return its rectangle. AddImage, AddText and
 * AddButton then add components to the object that owns a given rectangle, so the rectangle has to
 * be made first. AddButton reuses the others, with the image on the rectangle itself and the
 * caption in a child.
 */
#include "gameplay/hud_pieces.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "ui/x_button.h"
#include "ui/x_text.h"

namespace Gameplay::Hud {

namespace {
platform::RectTransform* NewRect(const std::string& name, platform::GameObject* parent) {
  platform::GameObject* object = platform::Engine::Current().CreateObject(name, parent);
  object->SetLayer("UI");
  return object->AddComponent<platform::RectTransform>();
}
}  // namespace

platform::Canvas* AddCanvas(platform::GameObject& object, int sortingOrder) {
  object.SetLayer("UI");
  // An object that already has a rectangle keeps it instead of getting a second one.
  if (!object.GetComponent<platform::RectTransform>()) object.AddComponent<platform::RectTransform>();
  auto* canvas = object.AddComponent<platform::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  canvas->SetReferenceResolution(kHudReference, 0.5f);
  return canvas;
}

platform::RectTransform* Fill(const std::string& name, platform::GameObject* parent) {
  platform::RectTransform* rect = NewRect(name, parent);
  rect->Stretch();
  return rect;
}

platform::RectTransform* Place(const std::string& name, platform::GameObject* parent, glm::vec2 anchor,
                               glm::vec2 size, glm::vec2 offset) {
  platform::RectTransform* rect = NewRect(name, parent);
  rect->Place(anchor, size, offset);
  return rect;
}

platform::Image* AddImage(platform::RectTransform& rect, const std::string& sprite, bool catchesTouches,
                          glm::vec4 color) {
  auto* image = rect.gameObject().AddComponent<platform::Image>(sprite, color);
  image->SetRaycastTarget(catchesTouches);
  return image;
}

UI::XText* AddText(platform::RectTransform& rect, const std::string& value, int fontSize, glm::vec4 color,
                   bool bold) {
  auto* text = rect.gameObject().AddComponent<platform::Text>(value, fontSize);
  text->SetColor(color);
  text->SetBold(bold);
  // The wrapper is built around the Text, so that component has to exist first.
  auto* x = rect.gameObject().AddComponent<UI::XText>(text);
  x->SetValue(value);
  return x;
}

UI::XButton* AddButton(platform::RectTransform& rect, const std::string& sprite, const std::string& caption,
                       int fontSize) {
  // Made a raycast target so that touches land on the button's own image.
  platform::Image* image = AddImage(rect, sprite, true);
  auto* button = rect.gameObject().AddComponent<platform::Button>();
  UI::XButton::Parts parts;
  parts.image = image;
  parts.button = button;
  // An empty caption makes no label object and leaves parts.text as Parts sets it up; the same
  // test below then skips SetText.
  if (!caption.empty()) {
    platform::RectTransform* label = Fill("Label", &rect.gameObject());
    parts.text = AddText(*label, caption, fontSize, kInk)->Text();
  }
  auto* x = rect.gameObject().AddComponent<UI::XButton>(parts);
  if (!caption.empty()) x->SetText(caption);
  return x;
}

}  // namespace Gameplay::Hud
