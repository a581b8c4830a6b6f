#pragma once

#include <string>

#include "platform/core/core.h"
#include "platform/data/data.h"
#include "platform/math/math.h"

namespace engine {
class WorldText;
}

/// A floating text: Play shows a string, rises with a bounce facing the camera, shrinks to
/// nothing and destroys the object that carries this component. Each one plays once.
class TextUp : public engine::Component {
    GW_COMPONENT(TextUp, "TextUp")

    engine::Ref<engine::WorldText> text;  ///< on this object or a child

    /// Shows `text` in `color`, faces the camera at once, rises 5 units in 0.5 s; gone at 0.8 s.
    void Play(const std::string& text, engine::Color color);
    /// Shows `text` in its current colour, rises 2 units in 1 s; gone at 1.2 s.
    void Play(const std::string& text);

    void Describe(engine::Fields& f) override;

  private:
    void Rise(engine::Transform& t, float height, float riseTime, engine::Quaternion facing,
              float turnTime, float shrinkTime);
    void Fail();
    void FloatFree();
};
