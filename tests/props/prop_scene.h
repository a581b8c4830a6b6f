#pragma once
// A world with what props, floating texts and the finish station reach: a main camera with a
// brain, a game manager holding it, a global speaker whose effect source records its one-shots,
// and a still tree (no movement step) with a head, a tail, a guide and two whoosh followers
// parked past nine tenths of their run, so a test can count WhoshWave calls.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "audio/global_speaker.h"
#include "level/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/camera.h"
#include "platform/core/random.h"
#include "platform/data/template.h"
#include "platform/render/camera.h"
#include "platform/spline/spline_follower.h"
#include "props/prop.h"
#include "support/game_fixture.h"
#include "tree/tree_controller.h"

class PropScene : public GameFixture {
  protected:
    PropScene();

    /// A prop from the content form: collider and feedback set on its object, a model child and
    /// a floating text child; `color` empty leaves the default.
    Prop& NewProp(const std::string& name, int score,
                  std::optional<engine::Color> color = std::nullopt);
    /// A prop with no references at all.
    Prop& NewBareProp(const std::string& name);
    /// How many whoosh followers WhoshWave has sent back to their start.
    int WhooshesRestarted() const;
    /// One-shots of `clipName` played on the speaker's effect source.
    int OneShotsOf(const std::string& clipName) const;

    engine::Camera* camera = nullptr;
    engine::CameraBrain* brain = nullptr;
    engine::AudioSource* sounds = nullptr;
    TreeController* tree = nullptr;
    engine::SceneObject* head = nullptr;
    engine::SceneObject* tail = nullptr;
    engine::SplineFollower* guide = nullptr;
};

namespace prop_scene {

// A chair as the prop templates write one. `%NAME%`, `%SCORE%` and `%COLOR%` are filled per prop.
inline constexpr const char* kProp = R"({
  "name": "%NAME%",
  "components": [
    {"type": "Prop", "fields": {"feedbacksDestroy": ".", "model": "Model", "coll": ".",
      "destroySounds": ["pop"], "_score": %SCORE%, "_textUp": "Float" %COLOR%}},
    {"type": "FeedbackPlayer"},
    {"type": "BoxCollider"}],
  "children": [
    {"name": "Model"},
    {"name": "Float", "components": [{"type": "TextUp", "fields": {"text": "Float/Label"}}],
     "children": [{"name": "Label", "components": [{"type": "WorldText"}]}]}]
})";

inline std::string Fill(std::string text, const std::string& key, const std::string& value) {
    const std::size_t at = text.find(key);
    return text.replace(at, key.size(), value);
}

inline std::string ColorJson(engine::Color c) {
    return "[" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + "]";
}

inline engine::SplineFollower& ParkedWhoosh(engine::World& world, engine::SceneObject& parent,
                                            const char* name) {
    engine::SplineFollower& f =
        world.CreateObject(name, &parent).AddComponent<engine::SplineFollower>();
    f.follow = false;
    f.SetDirection(engine::SplineDirection::Forward);
    f.SetPercent(0.95);
    return f;
}

}  // namespace prop_scene

inline PropScene::PropScene() {
    world.random().Seed(7);
    engine::SceneObject& main = world.CreateObject("Main Camera");
    main.transform.SetRotation(engine::Euler(30, 45, 0));
    camera = &main.AddComponent<engine::Camera>();
    brain = &main.AddComponent<engine::CameraBrain>();

    GameManager& game = world.CreateObject("Game").AddComponent<GameManager>();
    game.SetEnabled(false);  // no level flow here: only its camera is read
    game.cam = camera;

    engine::SceneObject& speaker = world.CreateObject("Speaker");
    sounds = &speaker.AddComponent<engine::AudioSource>();
    speaker.AddComponent<AppAudio::GlobalSpeaker>().sounds = sounds;

    engine::SceneObject& treeObject = world.CreateObject("Tree");
    tree = &treeObject.AddComponent<TreeController>();
    tree->SetEnabled(false);  // stands still: the tests drive its finish calls themselves
    head = &world.CreateObject("Head", &treeObject);
    head->transform.SetPosition({0, 1, 20});
    head->transform.SetRotation(engine::Euler(0, 90, 0));
    tail = &world.CreateObject("Tail", &treeObject);
    tail->transform.SetPosition({0, 1, 4});
    guide = &world.CreateObject("Guide", &treeObject).AddComponent<engine::SplineFollower>();
    tree->endModel = head;
    tree->moveModel = tail;
    tree->follower = guide;
    tree->whoosh = {&prop_scene::ParkedWhoosh(world, treeObject, "WhooshA"),
                    &prop_scene::ParkedWhoosh(world, treeObject, "WhooshB")};
}

inline Prop& PropScene::NewProp(const std::string& name, int score,
                                std::optional<engine::Color> color) {
    std::string text = prop_scene::Fill(prop_scene::kProp, "%NAME%", name);
    text = prop_scene::Fill(text, "%SCORE%", std::to_string(score));
    text = prop_scene::Fill(text, "%COLOR%",
                            color ? ", \"_color\": " + prop_scene::ColorJson(*color) : "");
    engine::LoadResult loaded = engine::Templates::Parse(text, name + ".json");
    EXPECT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
    return *engine::Instantiate(world, *loaded.value).GetComponent<Prop>();
}

inline Prop& PropScene::NewBareProp(const std::string& name) {
    return world.CreateObject(name).AddComponent<Prop>();
}

inline int PropScene::WhooshesRestarted() const {
    int restarted = 0;
    for (const engine::Ref<engine::SplineFollower>& w : tree->whoosh)
        restarted += w->Percent() == 0.0 ? 1 : 0;
    return restarted;
}

inline int PropScene::OneShotsOf(const std::string& clipName) const {
    int count = 0;
    for (const engine::OneShot& shot : sounds->Player().OneShots()) {
        count += shot.clip && shot.clip->Name() == clipName ? 1 : 0;
    }
    return count;
}
