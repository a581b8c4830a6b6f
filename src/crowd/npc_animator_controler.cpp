/*
 * Keeps the panic and fear flags and copies both to the animator whenever one is raised. Start
 * copies them again, so flags loaded from content reach the animator too. Speed and jumps are
 * passed straight through and not stored.
 */
#include "crowd/npc_animator_controler.h"

#include "platform/anim/anim.h"
#include "platform/core/core.h"

using namespace engine;

void NPCAnimatorControler::StartPanic() {
    _panic = true;
    SetAnimations();
}

void NPCAnimatorControler::Walk(float speed) {
    if (_animator) _animator->SetFloat("Speed", speed);
}

void NPCAnimatorControler::Fear() {
    _fear = true;
    SetAnimations();
}

void NPCAnimatorControler::Jump() {
    if (_animator) _animator->SetTrigger("Jump");
}

void NPCAnimatorControler::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("_panic", _panic).Add("_fear", _fear).Add("_animator", _animator);
}

void NPCAnimatorControler::Start() {
    if (!_animator)
        Log::Error("NPCAnimatorControler '" + gameObject().Path() +
                   "' lacks _animator; it stays still");
    SetAnimations();
}

void NPCAnimatorControler::SetAnimations() {
    // Without an animator the flags still change, so Panicked and Frightened stay right.
    if (!_animator) return;
    _animator->SetBool("Panic", _panic);
    _animator->SetBool("Fear", _fear);
}
