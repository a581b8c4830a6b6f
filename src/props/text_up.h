#pragma once

#include <string>

#include "platform/core/core.h"
#include "platform/data/data.h"
#include "platform/math/math.h"

namespace engine {
class WorldText;
}

/// A floating text: Play shows a string, rises with a bounce facing the camera, shrinks to
/// nothing and destroys the object that carries this component. Each one plays once, unless
/// it is kept for reuse: then its carrier hides at the end, ready for the next Play.
class TextUp : public engine::Component {
    GW_COMPONENT(TextUp, "TextUp")

    engine::Ref<engine::WorldText> text;  ///< on this object or a child

    /// Shows `text` in `color`, faces the camera at once, rises 5 units in 0.5 s; gone at 0.8 s.
    void Play(const std::string& text, engine::Color color);
    /// Shows `text` in its current colour, rises 2 units in 1 s; gone at 1.2 s.
    void Play(const std::string& text);

    /// From now on the end of a play hides the carrier instead of destroying it; Reuse puts the
    /// text back to its local placement of now.
    void KeepForReuse();
    /// Kept for reuse and hidden: free for Reuse and the next Play.
    bool Idle() const;
    /// Shows a hidden kept text again, its carrier at `position` and `rotation` (world), the
    /// text placed as when it was kept, ready to Play.
    void Reuse(engine::Vector3 position, engine::Quaternion rotation);
    /// Ends the reuse: the carrier is destroyed at the end of its play, or now if it is hidden.
    void EndReuse();

    void Describe(engine::Fields& f) override;

  private:
    void Finish();

    bool _reused = false;
    // The text's local placement that each reuse starts from.
    engine::Vector3 _startPosition{0, 0, 0};
    engine::Quaternion _startRotation{1, 0, 0, 0};
    engine::Vector3 _startScale{1, 1, 1};

    void Rise(engine::Transform& t, float height, float riseTime, engine::Quaternion facing,
              float turnTime, float shrinkTime);
    void Fail();
    void FloatFree();
};
