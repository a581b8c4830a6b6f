#include "props/prop.h"

#include <string>

#include "audio/global_speaker.h"
#include "platform/core/core.h"
#include "platform/fx/fx.h"
#include "platform/physics/physics.h"
#include "platform/tween/tween.h"
#include "props/text_up.h"
#include "tree/tree_controller.h"

using namespace engine;

void Prop::Destroy(TreeController& parent) {
    // A prop's references are content data: one line names every gap, and the swallow goes on
    // without the missing parts.
    ReportMissingRequired(*this, "it is swallowed without them");
    gameObject().SetParent(parent.endModel.Get(), true);
    activ = false;
    if (coll) coll->SetEnabled(false);
    if (feedbacksDestroy) feedbacksDestroy->Play();
    PlayDestroySound();
    if (_textUp) _textUp->Play("+" + std::to_string(_score), _color);
    StartSwallowTweens(parent);
    OnDestroy.Invoke();
}

void Prop::Describe(Fields& f) {
    Component::Describe(f);
    f.Require("feedbacksDestroy", feedbacksDestroy).Require("model", model).Require("coll", coll);
    f.Require("destroySounds", destroySounds).Add("inBottleSize", inBottleSize).Add("activ", activ);
    f.Add("_score", _score).Require("_textUp", _textUp).Add("_color", _color);
}

// The prop swings 8 units out in front of the mouth while it tips over and spins, is pulled in
// to 1 unit, keeps shrinking and hides at 0.9 s, when it restarts one of the tree's whooshes.
// A prop without its model shrinks whole, so that its hiding step still runs.
void Prop::StartSwallowTweens(TreeController& parent) {
    Transform& self = transform();
    // The tree is found through the prop, so that the callback holds one handle and fits the
    // tween's callback storage without a heap block; the callback only runs while the shrinking
    // object (the prop's or its model's) lives.
    _swallower = &parent;
    auto hide = [prop = Ref<Prop>(this)] {
        if (!prop) return;
        prop->gameObject().SetActive(false);
        if (TreeController* tree = prop->_swallower.Get()) tree->WhoshWave();
    };
    Transform& shrinking = model ? model->transform : self;
    Tween::LocalScale(shrinking, {0.3f, 0.3f, 0.3f}, 0.9f, Ease::Smooth).Join().Then(hide);
    Tween::LocalPosition(self, {0, 0, 8}, 0.4f, Ease::Smooth)
        .Join()
        .LocalPosition(self, {0, 0, 1}, 0.2f, Ease::Accelerate);
    Tween::LocalRotation(self, Euler(-90, 0, 0), 0.4f, Ease::Back);
    Tween::Turn(self, {0, 360, 0}, 0.2f, Ease::Smooth);
}

void Prop::LeaveSwallow() {
    Tween::Stop(transform());
    if (model) Tween::Stop(model->transform);
}

void Prop::PlayDestroySound() {
    if (destroySounds.empty()) return;
    const int i = world().random().Range(0, static_cast<int>(destroySounds.size()));
    AppAudio::GlobalSpeaker::Instance().PlayOneShot(destroySounds[i].ptr);
}

void Prop::CheckContent(ContentCheck& check) const {
    if (_score <= 0) check.Problem("_score", "a prop is worth more than 0 points, got " + std::to_string(_score));
}

