#include "platform/core/sequence.h"

#include <array>
#include <new>

namespace engine {
namespace {

// Kept frames, one list per frame size, each linked through the frames themselves. A program
// has a few sizes of sequence; sizes past the table's room are allocated and freed as usual.
// Sequences run on the thread that steps the worlds.
struct FreeFrame {
    FreeFrame* next;
};
struct KeptFrames {
    std::size_t size = 0;  // 0: the slot is unused
    FreeFrame* first = nullptr;
};
std::array<KeptFrames, 16> kept;

KeptFrames* KeptFor(std::size_t size) {
    for (KeptFrames& frames : kept) {
        if (frames.size == size) return &frames;
        if (frames.size == 0) {
            frames.size = size;
            return &frames;
        }
    }
    return nullptr;
}

}  // namespace

// NOLINTNEXTLINE(misc-new-delete-overloads,cert-dcl54-cpp): freed with its size, see the header
void* Sequence::promise_type::operator new(std::size_t size) {
    if (KeptFrames* frames = KeptFor(size); frames && frames->first) {
        FreeFrame* frame = frames->first;
        frames->first = frame->next;
        return frame;
    }
    return ::operator new(size);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    KeptFrames* frames = KeptFor(size);
    if (!frames || size < sizeof(FreeFrame)) {
        ::operator delete(frame);
        return;
    }
    frames->first = ::new (frame) FreeFrame{frames->first};
}

}  // namespace engine
