#include "platform/anim/animator_system.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/time.h"

namespace engine {

AnimatorSystem::AnimatorSystem(World& world) {
    world.AddHook(Phase::Followers, [this] { Step(Time::DeltaTime()); });
}

void AnimatorSystem::Add(Animator& animator) {
    animators_.emplace_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    for (Ref<Animator>& a : animators_) {
        if (a.Is(&animator)) a = nullptr;
    }
}

void AnimatorSystem::Step(float seconds) {
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        if (Animator* a = animators_[i].Get()) a->Tick(seconds);
    }
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

int AnimatorSystem::Count() const {
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(),
                                          [](const Ref<Animator>& a) { return bool(a); }));
}

}  // namespace engine
