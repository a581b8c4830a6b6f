#pragma once
// Work handed to another thread where the platform has threads. The browser build has none
// (they need cross-origin isolation), so there the same work runs on the calling thread when
// its result is asked for: callers write one version that is parallel where it can be.

#include <algorithm>
#include <future>
#include <thread>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#endif

namespace engine {

/// Starts `work`; its future's get() gives the result (running it first where there are no threads).
template <class Work>
auto Async(Work&& work) {
#ifdef __EMSCRIPTEN__
    return std::async(std::launch::deferred, std::forward<Work>(work));
#else
    return std::async(std::launch::async, std::forward<Work>(work));
#endif
}

/// Work done once, by the first thread that asks for its result (get or wait on any copy).
template <class Work>
auto OnFirstAsk(Work&& work) {
    return std::async(std::launch::deferred, std::forward<Work>(work)).share();
}

/// Asks for each of `results` (made by OnFirstAsk) in turn on a thread of its own that runs at a
/// lower priority where the system sets one per thread: work nobody has asked for yet is done one
/// piece after another while the processors are idle, and work asked for before its turn is done
/// at once by the asker. Nothing waits for that thread. Where there are no threads each result
/// is made when it is first asked for.
template <class T>
void AskInTurnInBackground(std::vector<std::shared_future<T>> results) {
#ifdef __EMSCRIPTEN__
    (void)results;
#else
    std::thread([results = std::move(results)] {
#ifdef __linux__
        // On Linux a priority is a thread's own: 0 names this thread alone.
        setpriority(PRIO_PROCESS, 0, std::min(getpriority(PRIO_PROCESS, 0) + 10, 19));
#endif
        for (const std::shared_future<T>& result : results) result.wait();
    }).detach();
#endif
}

/// How many threads it pays to split independent work over, at most `most`.
inline unsigned WorkerCount(unsigned most) {
#ifdef __EMSCRIPTEN__
    (void)most;
    return 1;
#else
    return std::clamp(std::thread::hardware_concurrency(), 1u, most);
#endif
}

}  // namespace engine
