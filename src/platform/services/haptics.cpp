#include "platform/services/haptics.h"

#include <SDL.h>

#include <array>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 7> kNames{"Selection",   "Success",      "Warning",    "Failure",
                                                 "LightImpact", "MediumImpact", "HeavyImpact"};

bool Known(HapticKind kind) {
    auto i = static_cast<std::size_t>(kind);
    return i < kNames.size();
}

// Low- and high-frequency motor strengths (0..65535) and duration of each kind's rumble.
struct Pulse {
    Uint16 low, high;
    Uint32 milliseconds;
};
constexpr std::array<Pulse, 7> kPulses{{{0x0000, 0x2800, 20},
                                        {0x3000, 0x6000, 120},
                                        {0x6000, 0x4000, 160},
                                        {0x9000, 0x7000, 260},
                                        {0x1800, 0x3800, 30},
                                        {0x4000, 0x6000, 50},
                                        {0xA000, 0x8000, 80}}};

}  // namespace

// The first attached game controller, opened on demand and dropped when it goes away.
struct Haptics::Controller {
    bool sdlReady = false;
    SDL_GameController* pad = nullptr;

    Controller() {
        sdlReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!sdlReady) Log::Info(std::string("HAPTICS: no game controller support: ") + SDL_GetError());
    }
    ~Controller() {
        if (pad) SDL_GameControllerClose(pad);
        if (sdlReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    SDL_GameController* Pad() {
        if (pad && !SDL_GameControllerGetAttached(pad)) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
        for (int i = 0; !pad && sdlReady && i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
        return pad;
    }
};

std::string_view HapticKindName(HapticKind kind) {
    return Known(kind) ? kNames[static_cast<std::size_t>(kind)] : "Unknown";
}

// Room for the requests of a long session taken at once, so that asking for a haptic in play
// does not allocate (the list only ever grows: the dump reports all of it).
constexpr std::size_t kRequestsAhead = 1024;

Haptics::Haptics() { requests_.reserve(kRequestsAhead); }

Haptics::Haptics(World&) : Haptics() {}

Haptics::~Haptics() = default;

void Haptics::Play(HapticKind kind) {
    bool played = enabled_ && Known(kind);
    requests_.push_back({kind, played});
    if (played) Rumble(kind);
}

nlohmann::json Haptics::RequestsJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (const HapticRequest& r : requests_)
        out.push_back({{"kind", HapticKindName(r.kind)}, {"played", r.played}});
    return out;
}

void Haptics::Rumble(HapticKind kind) {
    if (!controller_) controller_ = std::make_unique<Controller>();
    SDL_GameController* pad = controller_->Pad();
    if (!pad) return;
    const Pulse& p = kPulses[static_cast<std::size_t>(kind)];
    SDL_GameControllerRumble(pad, p.low, p.high, p.milliseconds);
}

}  // namespace engine
