// The UI's place in the frame, and the order things are drawn and hit in.
//
// The UI layer is the engine's layout module (made with the engine, see
// platform/core/modules.h). Its work in the frame:
//   input  (step 3, the first system after the input snapshot): the current event
//          system dispatches, before any Update.
//   clips  (step 6, the first system after the tweens): clip players advance.
//   layout (step 7, the module itself): every RectTransform under an active root
//          canvas resolves to screen pixels (see rect_transform.h), and buttons and
//          toggles refresh their looks.
#pragma once

#include <vector>

namespace platform {

class Engine;
class Graphic;
class Canvas;

namespace UiSystem {

// Resolves every rectangle now (the layout step's work).
void LayoutNow();

// Every drawn graphic of the current engine, back to front: canvases by effective
// sorting order (lower first), ties in tree order; inside a canvas in tree order.
// Hit testing walks this list from the end.
std::vector<Graphic*> GraphicsInDrawOrder();
// The same into `out` (emptied first): a steady UI needs no allocation (the render list).
void GraphicsInDrawOrder(std::vector<Graphic*>& out);

// Canvases that sort on their own (root canvases and overriding nested ones), active
// and enabled, back to front.
std::vector<Canvas*> SortingCanvasesInDrawOrder();

}  // namespace UiSystem
}  // namespace platform
