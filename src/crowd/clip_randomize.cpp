#include "crowd/clip_randomize.h"

#include "platform/anim/animator.h"
#include "platform/core/random.h"

using namespace engine;

GW_REGISTER_STATE_HOOK(ClipRandomize);

void ClipRandomize::Describe(Fields& f) {
    f.Add("ranomizeFieldName", ranomizeFieldName).Add("randomMax", randomMax);
}

void ClipRandomize::OnStateEnter(Animator& animator, const AnimatorStateInfo& /*state*/,
                                 int /*layer*/) {
    animator.SetInteger(ranomizeFieldName, Random::Range(0, randomMax));
}
