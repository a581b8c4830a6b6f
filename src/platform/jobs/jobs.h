#pragma once
// Work split over a fixed pool of threads: a world's job system (`world.Get<JobSystem>()`)
// starts its workers once, when their number is set, and a ParallelFor hands out pieces of an
// index range to them and to the calling thread, which helps and returns when every piece is
// done. With no workers (the default, and always in the browser build, which has no threads)
// the same call runs the whole range on the caller, so code written once is parallel where it
// can be. Pieces run at the same time: a body writes only what no other piece touches (its
// items' results) and reads only what nothing changes meanwhile (the bodies between physics
// steps); each piece is told its thread's slot, so scratch kept per slot is never shared.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/core/world.h"

namespace engine {

class JobSystem : public Service {
public:
    explicit JobSystem(World&) {}
    JobSystem() = default;
    ~JobSystem() override;
    JobSystem(const JobSystem&) = delete;
    JobSystem& operator=(const JobSystem&) = delete;

    /// Slots are below this, however many workers there are.
    static constexpr int kMostSlots = 65;
    /// The slot of the ParallelFor body this thread is running, or 0 outside every one.
    static int CurrentSlot();

    /// Threads that help the caller (0: none; always 0 where the platform has no threads).
    int Workers() const { return static_cast<int>(threads_.size()); }
    /// Stops the current workers and starts `count` new ones (clamped to 0..kMostSlots - 1); not from
    /// inside a ParallelFor.
    void SetWorkers(int count);
    /// The number of distinct slots that ParallelFor bodies are given: the workers and the caller.
    int Slots() const { return Workers() + 1; }

    /// Calls body(begin, end, slot) on pieces of [0, count) of at most `grain` indices (0 counts
    /// as 1) that together cover the range once, on the workers and this thread, and returns when
    /// all are done. `slot` is 0 on the calling thread and 1..Workers() on the workers. The first
    /// exception thrown by a piece is rethrown here once every running piece has ended; pieces
    /// not yet started are then skipped. A ParallelFor called from inside a body runs serially
    /// on that thread, in the slot of that thread. One thread at a time issues ParallelFors on a
    /// job system (its world's).
    template <class Body>
    void ParallelFor(std::size_t count, std::size_t grain, Body&& body) {
        using Plain = std::remove_reference_t<Body>;
        Run(count, grain, const_cast<void*>(static_cast<const void*>(&body)),
            [](void* b, std::size_t begin, std::size_t end, int slot) { (*static_cast<Plain*>(b))(begin, end, slot); });
    }

private:
    using Invoke = void (*)(void* body, std::size_t begin, std::size_t end, int slot);

    void Run(std::size_t count, std::size_t grain, void* body, Invoke invoke);
    void Work(int slot);
    void TakePieces(int slot);
    void Stop();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;  // workers: a range is open, or stop
    std::condition_variable idle_;  // the caller: the last busy worker is done
    // Guarded by mutex_ (busy_ only grows under it):
    unsigned long long generation_ = 0;  // counts the ranges opened
    bool open_ = false;                  // workers may still join the current range
    bool stopping_ = false;
    std::atomic<int> busy_{0};  // workers inside the current range; joined under mutex_
    std::exception_ptr failure_;
    // The current range, written before it opens:
    void* body_ = nullptr;
    Invoke invoke_ = nullptr;
    std::size_t count_ = 0, grain_ = 1, pieces_ = 0;
    std::atomic<std::size_t> next_{0};  // the next piece to hand out
};

}  // namespace engine
