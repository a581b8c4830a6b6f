#pragma once
// The screen UI kit. A Canvas scales a layout made for a 1080x1920 reference screen onto the
// screen (by default min(w / 1080, h / 1920), the whole layout visible) and RectTransforms place
// their objects in it; Images and ScreenTexts draw through the Renderer's screen pass; Buttons
// and Toggles take taps and clicks; UiWindows open and close panels with their transitions; the
// WindowCloser closes them on the back key. The world's UiSystem (made by the first canvas)
// does the layout, the finger routing and the drawing; everything is reached through handles.
// Screen UI world space is screen pixels, origin top-left, y down.

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_text.h"
#include "platform/ui/selectable.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_window.h"
#include "platform/ui/window_closer.h"
