#pragma once
// Work handed to another thread where the platform has threads. The browser build has none
// (they need cross-origin isolation), so there the same work runs on the calling thread when
// its result is asked for: callers write one version that is parallel where it can be.

#include <algorithm>
#include <future>
#include <thread>
#include <utility>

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

/// Starts `work` that nothing waits for soon. Its thread runs at a lower priority where the system
/// sets one per thread, so that the work the next frame waits for has the processors first and this
/// fills the time they are idle; threads it starts run at that priority too.
template <class Work>
auto AsyncInBackground(Work&& work) {
#ifdef __linux__
    return std::async(std::launch::async, [work = std::forward<Work>(work)]() mutable {
        // On Linux a priority is a thread's own: 0 names this thread alone.
        setpriority(PRIO_PROCESS, 0, std::min(getpriority(PRIO_PROCESS, 0) + 10, 19));
        return work();
    });
#else
    return Async(std::forward<Work>(work));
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
