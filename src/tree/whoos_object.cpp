/*
 * Sets the follower's speed once and subscribes to its end event, whose handler switches the
 * object off; without a follower it logs an error and does neither.
 */
#include "tree/whoos_object.h"

#include "platform/core/core.h"

using namespace engine;

void WhoosObject::Deactivate(double /*value*/) { gameObject().SetActive(false); }

void WhoosObject::Start() {
    SplineFollower* f = follower.Get();
    if (!f) {
        Log::Error("WhoosObject on '" + gameObject().Path() + "' has no follower; it stays where it is");
        return;
    }
    f->SetFollowSpeed(speed);
    f->OnEndReached.Add(this, &WhoosObject::Deactivate);
}

void WhoosObject::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("follower", follower).Add("speed", speed);
}
