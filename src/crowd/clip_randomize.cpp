/*
 * Writes a random integer to an animator parameter when its state is entered.
 */
#include "crowd/clip_randomize.h"

#include "platform/anim/anim.h"
#include "platform/core/core.h"

using namespace engine;

void ClipRandomize::Describe(Fields& f) {
    f.Add("ranomizeFieldName", ranomizeFieldName).Add("randomMax", randomMax);
}

void ClipRandomize::OnStateEnter(Animator& animator, const AnimatorStateInfo& /*state*/,
                                 int /*layer*/) {
    // With randomMax 3 the parameter receives 0, 1 or 2.
    animator.SetInteger(ranomizeFieldName, animator.world().random().Range(0, randomMax));
}
