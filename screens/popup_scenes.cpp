/*
 * Builds the settings popup, the message box and the loading overlay in code, and registers a
 * builder for each. A builder opens a screen, adds a canvas with a dim over it, lays out its
 * content and hands the widgets to the screen's controller before calling Finish. The two popups
 * also pass Finish an animation that works on the dim and the panel; the loading overlay has no
 * panel and passes none. Sizes are in canvas units, and the small helpers at the top are shared by
 * the builders.
 */
#include "screens/popup_scenes.h"

#include <string>

#include "app/constants.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "screens/framework/popup_animation.h"
#include "screens/framework/screen_scene.h"
#include "screens/loading.h"
#include "screens/message_box.h"
#include "screens/settings.h"
#include "ui/x_button.h"
#include "ui/x_text.h"
#include "ui/x_toggle.h"

namespace Scenes {

namespace {

// A calm palette: a dark slate panel with soft white text.
constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kPanel{0.16f, 0.18f, 0.23f, 1.0f};
// Tints the loading spinner as well as the labels.
constexpr glm::vec4 kTextColor{0.95f, 0.95f, 0.97f, 1.0f};
constexpr glm::vec4 kAccent{0.15f, 0.50f, 0.39f, 1.0f};  // deep enough for the white icon at 4.5:1
// The switch's track takes this colour when off and the accent when on.
constexpr glm::vec4 kSwitchOff{0.42f, 0.45f, 0.52f, 1.0f};

platform::GameObject* Make(const std::string& name, platform::GameObject* parent) {
  return platform::Engine::Current().CreateObject(name, parent);
}

// A rectangle pinned at `anchor` of its parent, `size` big, its centre `offset` away.
platform::GameObject* Box(const std::string& name, platform::GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                          glm::vec2 offset = glm::vec2(0.0f)) {
  platform::GameObject* o = Make(name, parent);
  o->AddComponent<platform::RectTransform>()->Place(anchor, size, offset);
  return o;
}

// The size is that of the box the text is aligned in, not of the text, so a left-aligned label
// starts at the box's left edge.
platform::Text* Label(const std::string& name, platform::GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 offset, std::string value, int fontSize,
                      platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter) {
  auto* text = Box(name, parent, anchor, size, offset)->AddComponent<platform::Text>(std::move(value), fontSize);
  text->SetColor(kTextColor);
  text->SetAlignment(alignment);
  return text;
}

// The full-screen dim that also keeps touches from the screens beneath.
platform::CanvasGroup* Dim(platform::GameObject* canvas) {
  // Each builder makes the dim before the content that goes over it. The group sits on the dim
  // alone, a sibling of the panel, so changing it leaves the panel as it is.
  platform::GameObject* dim = Make("Dim", canvas);
  dim->AddComponent<platform::RectTransform>()->Stretch();
  dim->AddComponent<platform::Image>("", kDim);
  return dim->AddComponent<platform::CanvasGroup>();
}

platform::GameObject* Panel(platform::GameObject* canvas, glm::vec2 size) {
  platform::GameObject* panel = Box("Panel", canvas, glm::vec2(0.5f), size);
  panel->AddComponent<platform::Image>("ui/panel", kPanel);
  return panel;
}

// The centre is 60 units in from the panel's top right corner and half the side is 75, so the
// button sticks out 15 units past both edges.
UI::XButton* CloseButton(platform::GameObject* panel) {
  // 150 units: still 44 CSS pixels on the smallest phones and narrow windows.
  platform::GameObject* o = Box("CloseButton", panel, glm::vec2(1.0f), glm::vec2(150.0f), glm::vec2(-60.0f, -60.0f));
  auto* image = o->AddComponent<platform::Image>("ui/button_close");
  auto* button = o->AddComponent<platform::Button>();
  UI::XButton::Parts parts;
  parts.image = image;
  parts.button = button;
  return o->AddComponent<UI::XButton>(std::move(parts));
}

// A labelled row with a switch on its right.
UI::XToggle* SwitchRow(const std::string& name, platform::GameObject* panel, float y, std::string caption,
                       const std::string& iconOn, const std::string& iconOff) {
  // The row is 740 wide: the caption's box takes 0 to 440 and the switch 480 to 740, flush with
  // the right end, which leaves 40 between them. In the 860-wide panel the row keeps 60 free at
  // either side.
  platform::GameObject* row = Box(name, panel, glm::vec2(0.5f), glm::vec2(740.0f, 160.0f), glm::vec2(0.0f, y));
  Label("Label", row, glm::vec2(0.0f, 0.5f), glm::vec2(440.0f, 120.0f), glm::vec2(220.0f, 0.0f), std::move(caption),
        52, platform::TextAnchor::MiddleLeft);
  platform::GameObject* o = Box("Switch", row, glm::vec2(1.0f, 0.5f), glm::vec2(260.0f, 150.0f), glm::vec2(-130.0f, 0.0f));
  auto* track = o->AddComponent<platform::Image>("ui/toggle_track", kAccent);
  auto* toggle = o->AddComponent<platform::Toggle>();
  // Made without a picture; the two sprite names go to the XToggle below, one for each state.
  auto* icon = Box("Icon", o, glm::vec2(0.5f), glm::vec2(96.0f))->AddComponent<platform::Image>();
  // Lets a touch on the icon reach the switch under it.
  icon->SetRaycastTarget(false);
  UI::XToggle::Parts parts;
  parts.toggle = toggle;
  parts.image = track;
  parts.icon = icon;
  parts.spriteOn = iconOn;
  parts.spriteOff = iconOff;
  parts.colorOn = kAccent;
  parts.colorOff = kSwitchOff;
  return o->AddComponent<UI::XToggle>(std::move(parts));
}

// The animation lives on the canvas and keeps pointers to the dim and the panel's transform, so
// both have to stay alive as long as it does. The caller passes the result to Finish.
Utils::PopupAnimation* ScaleIn(platform::GameObject* canvas, platform::CanvasGroup* dim, platform::GameObject* panel) {
  auto* animation = canvas->AddComponent<Utils::PopupAnimation>();
  animation->_bg = dim;
  animation->_panel = &panel->transform();
  return animation;
}

// Measured from the panel's centre, the title's box ends at 220 and the first row starts at 120.
// The rows are 160 high and 220 apart, leaving 60 between them, and the last one ends 120 above
// the panel's bottom edge. Another row would need a taller panel.
void BuildSettings(const platform::Scene&) {
  ZZ::ScreenBuilder screen(C::Scenes::Popups::Settings);
  platform::GameObject* canvas = &screen.AddCanvas("Canvas")->gameObject();
  platform::CanvasGroup* dim = Dim(canvas);
  platform::GameObject* panel = Panel(canvas, glm::vec2(860.0f, 760.0f));
  Label("Title", panel, glm::vec2(0.5f, 1.0f), glm::vec2(600.0f, 120.0f), glm::vec2(0.0f, -100.0f), "Settings", 72);
  UI::XButton* close = CloseButton(panel);
  UI::XToggle* sound = SwitchRow("Sound", panel, 40.0f, "Sound & music", "ui/icon_sound_on", "ui/icon_sound_off");
  UI::XToggle* haptic =
      SwitchRow("Vibration", panel, -180.0f, "Vibration", "ui/icon_vibration_on", "ui/icon_vibration_off");
  screen.AddEventSystem();
  auto* settings = screen.SetController<Popups::Settings>();
  settings->CloseBtn = close;
  settings->SoundBtn = sound;
  settings->HapticBtn = haptic;
  screen.Finish(ScaleIn(canvas, dim, panel));
}

// Makes both the close and the OK button; MessageBox::OnActive then shows one of them according to
// the data. From the panel's centre, the message spans 150 down to -110 and the OK button -145 to
// -275, so they stay 35 apart.
void BuildMessageBox(const platform::Scene&) {
  ZZ::ScreenBuilder screen(C::Scenes::Popups::MessageBox);
  platform::GameObject* canvas = &screen.AddCanvas("Canvas")->gameObject();
  platform::CanvasGroup* dim = Dim(canvas);
  platform::GameObject* panel = Panel(canvas, glm::vec2(860.0f, 640.0f));
  // Title and message start empty and get their words from MessageBox::OnActive each time the
  // popup is opened.
  platform::Text* title =
      Label("Title", panel, glm::vec2(0.5f, 1.0f), glm::vec2(600.0f, 120.0f), glm::vec2(0.0f, -100.0f), "", 64);
  platform::Text* message = Label("Message", panel, glm::vec2(0.5f), glm::vec2(740.0f, 260.0f),
                                  glm::vec2(0.0f, 20.0f), "", 44);
  UI::XButton* close = CloseButton(panel);
  platform::GameObject* ok = Box("OKButton", panel, glm::vec2(0.5f, 0.0f), glm::vec2(360.0f, 130.0f),
                                 glm::vec2(0.0f, 110.0f));
  auto* okImage = ok->AddComponent<platform::Image>("ui/button", kAccent);
  auto* okButton = ok->AddComponent<platform::Button>();
  platform::Text* okText = Label("Text", ok, glm::vec2(0.5f), glm::vec2(360.0f, 130.0f), glm::vec2(0.0f), "OK", 56);
  UI::XButton::Parts okParts;
  okParts.image = okImage;
  okParts.button = okButton;
  // The close button has only a picture, so its parts leave this field alone.
  okParts.text = okText;
  auto* okX = ok->AddComponent<UI::XButton>(std::move(okParts));
  screen.AddEventSystem();
  auto* box = screen.SetController<Popups::MessageBox>();
  box->CloseBt = close;
  box->OKBt = okX;
  // The wrapper goes on the same object as the text it drives, and the controller reaches the text
  // through it.
  box->Title = title->gameObject().AddComponent<UI::XText>(title);
  box->Msg = message->gameObject().AddComponent<UI::XText>(message);
  screen.Finish(ScaleIn(canvas, dim, panel));
}

// Adds no event system, unlike the two popups, as nothing here is there to be pressed.
void BuildLoading(const platform::Scene&) {
  ZZ::ScreenBuilder screen(C::Scenes::Loading);
  platform::GameObject* canvas = &screen.AddCanvas("Canvas")->gameObject();
  Dim(canvas);
  platform::GameObject* spinner = Box("Spinner", canvas, glm::vec2(0.5f), glm::vec2(160.0f));
  // With the spinner out of the way of touches, they land on the dim, which keeps them from the
  // screens beneath.
  spinner->AddComponent<platform::Image>("ui/spinner", kTextColor)->SetRaycastTarget(false);
  auto* loading = screen.SetController<Loading>();
  // Loading::OnEnable starts no spin while this is null, so it has to be set before the overlay is
  // enabled.
  loading->_image = &spinner->transform();
  screen.Finish();
}

}  // namespace

// The message box and loading controllers return these same constants from SceneName, so a scene's
// name has to change in both places together.
void RegisterPopupScenes() {
  platform::SceneManager::Register(C::Scenes::Popups::Settings, BuildSettings);
  platform::SceneManager::Register(C::Scenes::Popups::MessageBox, BuildMessageBox);
  platform::SceneManager::Register(C::Scenes::Loading, BuildLoading);
}

}  // namespace Scenes
