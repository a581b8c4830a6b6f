#include "props/text_up.h"

#include "level/game_manager.h"
#include "platform/core/core.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"
#include "props/prop.h"

using namespace engine;

namespace {

// The rotation of the camera the texts face, or `fallback` when the game manager has none.
Quaternion CameraRotation(Quaternion fallback) {
    const Ref<Camera>& cam = GameManager::Instance().cam;
    if (!cam) {
        Log::Error("GameManager has no camera; floating texts keep their own rotation");
        return fallback;
    }
    return cam->transform().Rotation();
}

}  // namespace

// A prop's own text rides on the swallowed prop, which tumbles into the tree's squashing head;
// from its first frame the text leaves for the scene root (keeping its world placement) so that
// only its own transitions move it. A text carried by a prop's own object stays where it is.
void TextUp::FloatFree() {
    if (gameObject().Parent() && !GetComponent<Prop>()) gameObject().SetParent(nullptr, true);
}

void TextUp::KeepForReuse() {
    _reused = true;
    if (const WorldText* shown = text.Get()) {
        const Transform& t = shown->transform();
        _startPosition = t.LocalPosition();
        _startRotation = t.LocalRotation();
        _startScale = t.LocalScale();
    }
}

void TextUp::EndReuse() {
    _reused = false;
    if (!gameObject().ActiveSelf()) world().Destroy(gameObject());
}

bool TextUp::Idle() const { return _reused && !gameObject().ActiveSelf(); }

void TextUp::Reuse(Vector3 position, Quaternion rotation) {
    if (WorldText* shown = text.Get()) {
        Transform& t = shown->transform();
        t.SetLocalPosition(_startPosition);
        t.SetLocalRotation(_startRotation);
        t.SetLocalScale(_startScale);
    }
    transform().SetPositionAndRotation(position, rotation);
    gameObject().SetActive(true);
}

void TextUp::Finish() {
    if (_reused)
        gameObject().SetActive(false);
    else
        world().Destroy(gameObject());
}

void TextUp::Play(const std::string& value, engine::Color color) {
    if (!text) return Fail();
    FloatFree();
    text->text = value;
    text->color = color;
    Transform& t = text->transform();
    const Quaternion facing = CameraRotation(t.Rotation());
    t.SetRotation(facing);
    Rise(t, 5, 0.5f, facing, 0.5f, 0.3f);
}

void TextUp::Play(const std::string& value) {
    if (!text) return Fail();
    FloatFree();
    text->text = value;
    Transform& t = text->transform();
    Rise(t, 2, 1.0f, CameraRotation(t.Rotation()), 0.6f, 0.6f);
}

void TextUp::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("text", text);
}

// The shrink waits for the turn, not for the rise; then the carrier of this component goes
// (or hides, when kept for reuse).
void TextUp::Rise(Transform& t, float height, float riseTime, Quaternion facing, float turnTime,
                  float shrinkTime) {
    Tween::Position(t, t.Position() + Vec3::up * height, riseTime, Ease::Bounce);
    Tween::Rotation(t, facing, turnTime, Ease::Smooth)
        .Join()
        .LocalScale(t, Vec3::zero, shrinkTime, Ease::Smooth)
        .Join()
        .Then([self = Ref<TextUp>(this)] {
            if (self) self->Finish();
        });
}

void TextUp::Fail() {
    Log::Error("TextUp on '" + gameObject().Path() +
               "' has no world text; it removes itself unseen");
    world().Destroy(gameObject());
}
