#pragma once
// Work handed to another thread where the platform has threads. The browser build has none
// (they need cross-origin isolation), so there the same work runs on the calling thread when
// its result is asked for: callers write one version that is parallel where it can be.

#include <algorithm>
#include <future>
#include <thread>
#include <utility>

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
