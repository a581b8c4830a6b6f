#include "platform/app/quit_signals.h"

#include <csignal>
#include <initializer_list>

#include <SDL.h>

namespace engine {
namespace {

volatile std::sig_atomic_t signalled = 0;

// Only async-signal-safe steps here: a flag, and for a second signal the default action.
extern "C" void OnQuitSignal(int signal) {
    if (signalled) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    signalled = 1;
}

}  // namespace

void CatchQuitSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, OnQuitSignal);
}

bool QuitSignalled() { return signalled != 0; }

}  // namespace engine
