#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/world.h"

namespace engine {

/// The haptic kinds, numbered as callers index them (0 selection ... 6 heavy impact).
enum class HapticKind { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

/// "Selection" ... "HeavyImpact"; "Unknown" for a number outside the seven.
std::string_view HapticKindName(HapticKind kind);

struct HapticRequest {
    HapticKind kind = HapticKind::Selection;
    bool played = false;  ///< false while haptics were off, or for an unknown kind
};

/// Haptic feedback behind one global on/off switch. A played haptic rumbles the first game
/// controller when one is connected (SDL's controller support starts at the first played
/// haptic); every request is recorded, played or not. The running world holds it as a
/// service: `world.Get<Haptics>()`.
class Haptics : public Service {
public:
    Haptics();
    explicit Haptics(World& world);
    ~Haptics() override;
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    /// The global switch; on at start. While off, requests play nothing.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }
    /// Asks for one haptic of `kind`; plays it when switched on and `kind` is one of the seven.
    void Play(HapticKind kind);

    /// Every request so far, in order.
    const std::vector<HapticRequest>& Requests() const { return requests_; }
    /// The requests as [{"kind": "Selection", "played": true}, ...].
    nlohmann::json RequestsJson() const;

private:
    void Rumble(HapticKind kind);

    struct Controller;
    bool enabled_ = true;
    std::vector<HapticRequest> requests_;
    std::unique_ptr<Controller> controller_;
};

}  // namespace engine
