#pragma once
// The bot behind --autoplay: at the menu it buys (and so puts on) the cheapest hat it can
// afford, presses start, steers the tree towards the most props ahead, presses next after each
// finish, and goes on level after level. For demos and soak runs.

#include <string>
#include <vector>

#include "platform/data/data.h"

class Prop;
class TreeController;

class AutoPlayer : public engine::Component {
    GW_COMPONENT(AutoPlayer, "AutoPlayer")

    /// Seconds a screen stays before the bot presses its button, as a player would look at it.
    float patience = 1.2f;
    /// How fast the bot may swing the head sideways, world units per second.
    float steerSpeed = 9;
    /// How far ahead of the guide the bot looks for props, world units.
    float lookAhead = 22;

    void Describe(engine::Fields& f) override;
    void Update() override;

private:
    /// True while the bot is busy in the shop (or about to open it).
    bool Shop();
    void PressWhenShown(const std::string& button, float& shownFor);
    void Steer(TreeController& tree);
    /// The sideways offset (guide axes) that sweeps the most props ahead, or 0 when none is.
    float BestOffset(const TreeController& tree);

    /// A prop ahead: its sideways offset and how much sweeping it counts.
    struct Ahead {
        float x, weight;
    };
    std::vector<Ahead> ahead_;  // kept from frame to frame, so that steering allocates nothing
    float startShownFor_ = 0;
    float shopShownFor_ = 0;
    float nextShownFor_ = 0;
};
