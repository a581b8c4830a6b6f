#include "platform/jobs/jobs.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace engine {
namespace {

// The slot of the body this thread is running, or -1 outside every ParallelFor.
thread_local int runningSlot = -1;

struct InSlot {
    explicit InSlot(int slot) : previous(runningSlot) { runningSlot = slot; }
    ~InSlot() { runningSlot = previous; }
    InSlot(const InSlot&) = delete;
    InSlot& operator=(const InSlot&) = delete;
    int previous;
};

// How long the caller stays awake for the last pieces before it sleeps: they end within
// microseconds, and a sleep and a wake cost more than that.
constexpr std::chrono::microseconds kAwakeWait{50};

}  // namespace

JobSystem::~JobSystem() { Stop(); }

int JobSystem::CurrentSlot() { return std::max(runningSlot, 0); }

void JobSystem::SetWorkers(int count) {
    Stop();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    count = 0;  // no threads in this build: everything runs on the caller
#endif
    count = std::clamp(count, 0, kMostSlots - 1);
    stopping_ = false;
    threads_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) threads_.emplace_back([this, i] { Work(i + 1); });
}

void JobSystem::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
}

void JobSystem::Run(std::size_t count, std::size_t grain, void* body, Invoke invoke) {
    if (count == 0) return;
    grain = std::max<std::size_t>(grain, 1);
    if (threads_.empty() || runningSlot >= 0 || count <= grain) {
        const int slot = std::max(runningSlot, 0);
        const InSlot in(slot);
        invoke(body, 0, count, slot);
        return;
    }
    body_ = body;
    invoke_ = invoke;
    count_ = count;
    grain_ = grain;
    pieces_ = (count + grain - 1) / grain;
    next_.store(0, std::memory_order_relaxed);
    {
        const std::lock_guard lock(mutex_);
        failure_ = nullptr;
        open_ = true;
        ++generation_;
    }
    wake_.notify_all();
    TakePieces(0);
    {
        const std::lock_guard lock(mutex_);
        open_ = false;  // a worker that wakes only now finds nothing to join
    }
    // Yielding, not spinning: a worker waiting for this core gets it.
    const auto awakeUntil = std::chrono::steady_clock::now() + kAwakeWait;
    while (busy_.load() > 0 && std::chrono::steady_clock::now() < awakeUntil) std::this_thread::yield();
    std::exception_ptr failure;
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return busy_.load() == 0; });
        failure = std::exchange(failure_, nullptr);
    }
    if (failure) std::rethrow_exception(failure);
}

void JobSystem::TakePieces(int slot) {
    const InSlot in(slot);
    for (;;) {
        const std::size_t piece = next_.fetch_add(1, std::memory_order_relaxed);
        if (piece >= pieces_) return;
        const std::size_t begin = piece * grain_;
        try {
            invoke_(body_, begin, std::min(begin + grain_, count_), slot);
        } catch (...) {
            next_.store(pieces_, std::memory_order_relaxed);  // skip what has not started
            const std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
            return;
        }
    }
}

void JobSystem::Work(int slot) {
    unsigned long long seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (open_ && generation_ != seen); });
        if (stopping_) return;
        seen = generation_;
        ++busy_;
        lock.unlock();
        TakePieces(slot);
        lock.lock();
        if (busy_.fetch_sub(1) == 1) idle_.notify_one();
    }
}

}  // namespace engine
