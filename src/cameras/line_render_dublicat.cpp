/*
 * Mirrors one line renderer onto another each frame, so a change made to the copy's points or
 * enabled flag lasts only until the next Update.
 */
#include "cameras/line_render_dublicat.h"

#include "platform/core/core.h"
#include "platform/render/render.h"

using namespace engine;

void LineRenderDublicat::LineDuplicate() {
    // Tested on every call, because Start only logs a missing line and does not stop the updates.
    if (!lineRenderer || !dublLineRenderer) return;
    const LineRenderer& source = *lineRenderer;
    LineRenderer& copy = *dublLineRenderer;
    copy.SetEnabled(source.Enabled());
    copy.positions = source.positions;
}

void LineRenderDublicat::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("lineRenderer", lineRenderer).Add("dublLineRenderer", dublLineRenderer);
}

void LineRenderDublicat::Start() {
    if (!lineRenderer || !dublLineRenderer) {
        Log::Error("LineRenderDublicat '" + gameObject().Path() +
                   "' lacks a line to copy from or to; it copies nothing");
    }
}

void LineRenderDublicat::Update() {
    LineDuplicate();
}
