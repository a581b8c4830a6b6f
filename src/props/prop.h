#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/data/data.h"
#include "platform/math/math.h"

namespace engine {
class Collider;
class FeedbackPlayer;
}  // namespace engine

class TextUp;
class TreeController;

/// Anything the tree can swallow, townspeople included. Swallowing takes the prop over into
/// the tree's head, where it tips, spins, shrinks and hides itself 0.9 s later; it is never
/// deleted, since the finish station brings it back into its bottle.
class Prop : public engine::Component {
    GW_COMPONENT(Prop, "Prop")

    engine::Ref<engine::FeedbackPlayer> feedbacksDestroy;         ///< effects played when swallowed
    engine::Ref<engine::SceneObject> model;                       ///< the visible model
    engine::Ref<engine::Collider> coll;                           ///< what the suction box finds
    std::vector<engine::Asset<engine::AudioClip>> destroySounds;  ///< one plays, at random
    engine::Vector3 inBottleSize{0.5f, 0.5f, 0.5f};  ///< local scale of `model` in the bottle
    bool activ = true;                               ///< false once swallowed

  private:
    int _score = 0;
    engine::Ref<TextUp> _textUp;
    engine::Color _color = engine::Color::White();
    engine::Ref<TreeController> _swallower;  // the tree that swallowed the prop

  public:
    /// Invoked at the end of Destroy, before any of its transitions has advanced. It hides the
    /// component's OnDestroy step by name on purpose; Prop does not override that step.
    engine::Callback<> OnDestroy;

    /// Hands the prop to `parent`'s head and starts the swallow animation; runs once per prop.
    void Destroy(TreeController& parent);

    /// Ends the swallow animation where it stands, hiding step included: the finish station
    /// takes the prop over, also when it was swallowed less than 0.9 s before.
    void LeaveSwallow();

    /// Points the prop is worth.
    int Score() const { return _score; }
    /// Sets the points the prop is worth.
    void SetScore(int value) { _score = value; }
    /// Colour of the prop's score texts.
    engine::Color Color() const { return _color; }
    /// Sets the colour of the prop's score texts.
    void SetColor(engine::Color value) { _color = value; }

    void Describe(engine::Fields& f) override;
    /// A prop is worth points.
    void CheckContent(engine::ContentCheck& check) const;

  private:
    void StartSwallowTweens(TreeController& parent);
    void PlayDestroySound();
};
