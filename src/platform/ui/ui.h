#pragma once
// The screen UI kit, over the Renderer's screen pass and the Input service. A Canvas scales a
// layout made for a 1080x1920 reference screen (min(w / 1080, h / 1920) by default) and
// RectTransforms place objects in it; Images and ScreenTexts draw; Buttons and Toggles take taps;
// UiWindows open and close panels; the world's UiSystem lays out, routes fingers and draws.
// Screen UI world space is screen pixels, origin top-left, y down; hold components by Ref.

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_text.h"
#include "platform/ui/selectable.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_model.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_window.h"
#include "platform/ui/window_closer.h"

namespace engine {
/// Makes canvases, rect transforms, windows and widgets loadable from content files.
void RegisterUiComponents();
}  // namespace engine
