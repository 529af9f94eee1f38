// The scenes of the settings popup, the message popup and the loading overlay, laid out
// on canvases scaled from 1080 x 1920 (a phone held upright):
//   "Settings"    dimmed screen; a panel with the title, a close button, a sound and
//                 music row and a vibration row, each with a switch; scales in
//   "MessageBox"  dimmed screen; a panel with the title, the message, a close button in
//                 its corner and an OK button at its foot; scales in
//   "Loading"     dimmed screen with a spinner at its centre
//
// Sprites the front ends draw (an empty sprite is a plain rectangle in its colour):
//   "ui/panel"              the dialog panels
//   "ui/button"             the OK button
//   "ui/button_close"       the close buttons (a cross)
//   "ui/toggle_track"       the switches' track
//   "ui/icon_sound_on"      sound and music on (a speaker with waves)
//   "ui/icon_sound_off"     sound and music off (a crossed-out speaker)
//   "ui/icon_vibration_on"  vibration on (a phone with motion lines)
//   "ui/icon_vibration_off" vibration off (a crossed-out phone)
//   "ui/spinner"            the loading spinner (an open ring)
//   "ui/shield"             popup shields (screens/framework/framework_templates.h)
#pragma once

namespace Scenes {

// Registers the three scene builders (once per process is enough; again is harmless).
void RegisterPopupScenes();

}  // namespace Scenes
