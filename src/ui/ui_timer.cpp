#include "ui/ui_timer.h"

#include "audio/global_speaker.h"
#include "platform/core/core.h"
#include "platform/services/services.h"
#include "platform/tween/tween.h"

namespace GameUI {

using engine::Ease;
namespace Tween = engine::Tween;

void UITimer::Describe(engine::Fields& f) {
    UIPopupPanel::Describe(f);
    f.Add("text", text)
        .Add("count", count)
        .Add("tickSound", tickSound)
        .Add("completeSound", completeSound);
}

void UITimer::Awake() {
    OnTick.Add(this, &UITimer::Tick);
    RegisterMethod("Complete", [this] { Complete(); });
}

// The check comes before the addition, so a tick lands in the frame after t passes the period.
void UITimer::Update() {
    if (t > tStep) {
        t = 0;
        OnTick.Invoke();
    } else {
        t += world().time().DeltaTime();
    }
}

void UITimer::SetActiv(bool value) {
    UIPopupPanel::SetActiv(value);
    if (value) Restart();
}

void UITimer::TimerActiv() {
    Restart();
}

// The first tick comes about 0.06 s after a start.
void UITimer::Restart() {
    count = 3;
    t = tStep * 0.9f;
}

void UITimer::Tick() {
    engine::Haptics& haptics = world().Get<engine::Haptics>();
    AppAudio::GlobalSpeaker& speaker = AppAudio::GlobalSpeaker::Instance();
    if (count > 0) {
        text->text = std::to_string(count);
        speaker.PlayOneShot(tickSound.ptr);
        haptics.Play(engine::HapticKind::LightImpact);
    } else if (count == 0) {
        text->text = "GO!";
        speaker.PlayOneShot(completeSound.ptr);
        Invoke("Complete", 0.4f);
        haptics.Play(engine::HapticKind::MediumImpact);
    }
    // Canvas y grows downwards: the text jumps up by 10 pixels and sinks back.
    engine::Transform& jump = text->transform();
    Tween::Move(jump, {0, -10, 0}, 0.3f, Ease::Elastic)
        .Join()
        .Move(jump, {0, 10, 0}, 0.6f, Ease::Linear);
    --count;
}

void UITimer::Complete() {
    text->text.clear();
    SetActiv(false);
}

}  // namespace GameUI
