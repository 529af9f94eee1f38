// The UI's place in the frame, and the order things are drawn and hit in.
//
// The first UI component made on an engine registers the UI's frame systems:
//   layout (FrameStep::Layout, step 7): every RectTransform under an active root
//          canvas resolves to screen pixels (see rect_transform.h), and buttons and
//          toggles refresh their looks.
//   clips  (FrameStep::Tween, step 6): clip players advance.
//   input  (FrameStep::Input, step 3, right after the snapshot): the current event
//          system dispatches (registered by the first event system).
#pragma once

#include <vector>

namespace platform {

class Engine;
class Graphic;
class Canvas;

namespace UiSystem {

// Registers the layout and clip systems on the current engine (idempotent).
void EnsureRegistered();
// Registers the event system's dispatch after the input snapshot (idempotent).
void EnsureInputRegistered();

// Resolves every rectangle now (the layout step's work).
void LayoutNow();

// Every drawn graphic of the current engine, back to front: canvases by effective
// sorting order (lower first), ties in tree order; inside a canvas in tree order.
// Hit testing walks this list from the end.
std::vector<Graphic*> GraphicsInDrawOrder();

// Canvases that sort on their own (root canvases and overriding nested ones), active
// and enabled, back to front.
std::vector<Canvas*> SortingCanvasesInDrawOrder();

}  // namespace UiSystem
}  // namespace platform
