/*
 * Toggles the world's time scale between 0 and 1 on a Space press, with `stop` choosing the value
 * before it flips.
 */
#include "cameras/time_stoper.h"

#include "platform/core/core.h"
#include "platform/input/input.h"

using namespace engine;

void TimeStoper::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("stop", stop);
}

void TimeStoper::Update() {
    if (!world().Get<Input>().GetKeyDown(Key::Space)) return;
    world().time().SetTimeScale(stop ? 1.0f : 0.0f);
    stop = !stop;
}
