// The UI elements in one include: canvases and groups, rectangles, images and texts,
// buttons and toggles, the event system, the clip player and the UI's frame systems.
#pragma once

#include "platform/ui/canvas.h"
#include "platform/ui/clip_player.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
