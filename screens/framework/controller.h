// The base of every screen's controller: the notifications a screen receives from the
// scene manager, and the show and hide entry points that hand over to the screen's
// animation. Each screen's scene holds exactly one controller and one supporter.
//
// Order of notifications a controller receives:
//   1. its scene loaded: every registered controller (this one last) gets
//      OnAnySceneLoaded(this)
//   2. executed: the previous top gets OnFocus(false); this one OnActive(data),
//      OnFocus(true); its show begins (at once, or four frames after HideBeforeShowing);
//      then every registered controller gets OnAnySceneActivated(this)
//   3. shown: popups, views and overlays as soon as the show ends, full scenes when the
//      fade-in ends: OnShown(), Data.OnShown, ControllerSupporter::OnOpen
//   4. covered by another screen: OnFocus(false); uncovered again: OnFocus(true) (and a
//      new shown notification when a full-screen view went away)
//   5. closed: after its hide, OnFocus(false), root deactivated, then OnHidden(),
//      Data.OnHidden, ControllerSupporter::OnClose
//   6. replaced by a plain scene or covered by a full-screen view: root deactivated,
//      then the hidden notification (no OnFocus)
//   7. the Back button while it is the top and no overlay is up: OnKeyBack(), which
//      closes a popup or view (with its animation) unless the screen says otherwise
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "screens/framework/scene_data.h"

namespace ZZ {

class ControllerSupporter;
class SceneAnimation;

class IController {
 public:
  virtual ~IController() = default;
  virtual std::string SceneName() const = 0;
};

class Controller : public platform::Component, public IController {
 public:
  ControllerSupporter* Supporter = nullptr;  // the screen's supporter, set by its scene
  SceneAnimation* Animation = nullptr;       // the show/hide animation; may be null

  // The command this screen was last executed with (written by the scene manager).
  const ZZ::SceneData& SceneData() const { return _sceneData; }
  void SetSceneData(const ZZ::SceneData& data) { _sceneData = data; }

  virtual void OnActive(DataPtr data);
  virtual void OnFocus(bool isFocus);
  virtual void OnShown();
  virtual void OnHidden();
  virtual void OnKeyBack();
  virtual void OnAnySceneLoaded(Controller* controller);
  virtual void OnAnySceneActivated(Controller* controller);
  // Plays the animation's show / hide, or reports it finished at once without one.
  virtual void Show(bool hasAnimation);
  virtual void Hide(bool hasAnimation);

  // The pose before an animated show (the animation's, when there is one).
  void HideBeforeShowing();

 private:
  ZZ::SceneData _sceneData;
};

}  // namespace ZZ
