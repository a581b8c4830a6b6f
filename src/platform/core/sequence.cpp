#include "platform/core/sequence.h"

#include "platform/core/time.h"

namespace engine {

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wakeTime = Time::Now() + seconds;
    h.promise().wakeFrame = Time::FrameCount() + 1;
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wakeTime = Time::Now();
    h.promise().wakeFrame = Time::FrameCount() + 1;
}

}  // namespace engine
