#pragma once
// Builders for the tree's tests: a tree from a small inline template shaped like the shipped
// one, props that the suction box can find, a straight path, and the level around the tree
// (game manager, room, score panel, speaker, camera) put together in code.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/global_speaker.h"
#include "level/game_manager.h"
#include "level/room_behav.h"
#include "level/room_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/data/template.h"
#include "platform/fx/particle_system.h"
#include "platform/input/finger_drag_updater.h"
#include "platform/render/camera.h"
#include "platform/render/world_text.h"
#include "platform/spline/spline.h"
#include "platform/spline/spline_follower.h"
#include "platform/ui/screen_text.h"
#include "props/prop.h"
#include "props/text_up.h"
#include "tree/sound_effector.h"
#include "tree/tree_controller.h"
#include "ui/ui_game_play.h"
#include "ui/ui_manager.h"

namespace tree_rig {

using namespace engine;

/// Layer of the props; the tree's suction mask holds only it.
constexpr int kPropLayer = 8;

// The guide, the steering target, the head with its face, suction particles and sound, the
// tail, the drawn path behind the head, the body, its leaves, the drag updater and three whoosh
// followers on the body (standing still unless a test sets them going).
constexpr const char* kTree = R"({
  "name": "Tree",
  "components": [
    {"type": "TreeController", "fields": {
      "input": "Input", "follower": "Guide", "whoosh": ["Whoosh0", "Whoosh1", "Whoosh2"],
      "treeDrawer": ".", "splineDrawer": ".", "speed": 2, "camTarget": "CamTarget",
      "moveModel": "Tail", "endModel": "Head",
      "_vacuumZoneSize": [1, 1, 1], "_vacuumZoneOffsetSize": [0, 0, 1.5], "_vacuumLayer": 256,
      "_soundEffector": ".", "_faceAnimator": "Head/Face", "_vacuumParticle": "Head/Suction",
      "_whoshSounds": ["whoosh"]}},
    {"type": "SplineDrawer", "fields": {"spline": "DrawnPath", "space": 5, "maxPoint": 20}},
    {"type": "TreeDrawer", "fields": {"spline": "Body", "curve": [[0, 0, 1, 1], [1, 1, 1, 1]],
                                      "leafy": "Leaves", "leafyCountMod": 1}},
    {"type": "SoundEffector", "fields": {"defaultPitch": 1, "dempPitch": 0.5, "defaultVolume": 0.8,
                                         "dempVolume": 0.2, "_audioSource": "Head"}}],
  "children": [
    {"name": "Guide", "components": [{"type": "SplineFollower", "fields": {"followSpeed": 2}}]},
    {"name": "CamTarget"},
    {"name": "Head", "components": [
       {"type": "AudioSource", "enabled": false, "fields": {"clip": "suction", "loop": true, "volume": 0.8}}],
     "children": [
       {"name": "Face", "components": [{"type": "Animator", "fields": {"machine": {
          "parameters": [{"name": "Angry", "type": "Bool"}],
          "states": [{"name": "Calm"}, {"name": "Angry"}],
          "transitions": [
            {"from": "Calm", "to": "Angry", "conditions": [{"parameter": "Angry", "mode": "True"}]},
            {"from": "Angry", "to": "Calm", "conditions": [{"parameter": "Angry", "mode": "False"}]}]}}}]},
       {"name": "Suction", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}]}]},
    {"name": "Tail"},
    {"name": "Input", "components": [{"type": "FingerDragUpdater", "enabled": false, "fields": {
       "onDrag": [{"target": ".", "component": "TreeController", "method": "SetDirection"}]}}]},
    {"name": "DrawnPath", "components": [{"type": "Spline", "fields": {"points": [
       {"position": [0, 0, -10]}, {"position": [0, 0, -5]}, {"position": [0, 0, 0]}]}}]},
    {"name": "Body", "components": [{"type": "Spline", "fields": {"points": [
       {"position": [0, 0, -10]}, {"position": [0, 0, -8]}, {"position": [0, 0, -6]},
       {"position": [0, 0, -4]}, {"position": [0, 0, -2]}, {"position": [0, 0, 0]}]}}]},
    {"name": "Leaves", "components": [{"type": "SplineMesh", "fields": {
       "spline": "Body", "channels": [{"mesh": "leaf", "count": 3}]}}]},
    {"name": "Whoosh0", "components": [{"type": "SplineFollower", "fields": {
       "spline": "Body", "followSpeed": 0, "direction": "Backward", "turnWithPath": false}}]},
    {"name": "Whoosh1", "components": [{"type": "SplineFollower", "fields": {
       "spline": "Body", "followSpeed": 0, "direction": "Backward", "turnWithPath": false}}]},
    {"name": "Whoosh2", "components": [{"type": "SplineFollower", "fields": {
       "spline": "Body", "followSpeed": 0, "direction": "Backward", "turnWithPath": false}}]}
  ]})";

// A prop as the room places them: its collider on the prop layer, a model, a floating text.
constexpr const char* kProp = R"({
  "name": "Chair", "layer": 8,
  "components": [
    {"type": "Prop", "fields": {"feedbacksDestroy": ".", "model": "Model", "coll": ".",
                                "destroySounds": ["pop"], "_textUp": "Text"}},
    {"type": "FeedbackPlayer"},
    {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}],
  "children": [
    {"name": "Model"},
    {"name": "Text", "components": [{"type": "TextUp", "fields": {"text": "Text"}}, {"type": "WorldText"}]}]
})";

// The floating score text the tree shows.
constexpr const char* kScoreText = R"({
  "name": "ScoreText", "components": [{"type": "TextUp", "fields": {"text": "."}}, {"type": "WorldText"}]
})";

inline std::shared_ptr<const Template> Parsed(const char* text, const char* name) {
    LoadResult loaded = Templates::Parse(text, name);
    EXPECT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
    return loaded.value;
}

struct Tree {
    SceneObject* root = nullptr;
    TreeController* controller = nullptr;
    SplineFollower* guide = nullptr;
    SceneObject* camTarget = nullptr;
    SceneObject* head = nullptr;
    SceneObject* tail = nullptr;
    Spline* drawnPath = nullptr;
    Spline* body = nullptr;
    SoundEffector* sound = nullptr;
    AudioSource* suction = nullptr;
    Animator* face = nullptr;
    ParticleSystem* particle = nullptr;
    FingerDragUpdater* input = nullptr;
    std::vector<SplineFollower*> whoosh;
};

/// A tree at the origin, its floating score text set, not yet on a path.
inline Tree SpawnTree(World& world) {
    static const std::shared_ptr<const Template> tmpl = Parsed(kTree, "tree.json");
    static const std::shared_ptr<const Template> text = Parsed(kScoreText, "score_text.json");
    Tree t;
    t.root = &Instantiate(world, *tmpl);
    t.controller = t.root->GetComponent<TreeController>();
    t.controller->_textUpPreff = {"score_text.json", text};
    t.guide = t.root->FindChild("Guide")->GetComponent<SplineFollower>();
    t.camTarget = t.root->FindChild("CamTarget");
    t.head = t.root->FindChild("Head");
    t.tail = t.root->FindChild("Tail");
    t.drawnPath = t.root->FindChild("DrawnPath")->GetComponent<Spline>();
    t.body = t.root->FindChild("Body")->GetComponent<Spline>();
    t.sound = t.root->GetComponent<SoundEffector>();
    t.suction = t.head->GetComponent<AudioSource>();
    t.face = t.root->FindChild("Head/Face")->GetComponent<Animator>();
    t.particle = t.root->FindChild("Head/Suction")->GetComponent<ParticleSystem>();
    t.input = t.root->FindChild("Input")->GetComponent<FingerDragUpdater>();
    for (const char* name : {"Whoosh0", "Whoosh1", "Whoosh2"})
        t.whoosh.push_back(t.root->FindChild(name)->GetComponent<SplineFollower>());
    return t;
}

/// A straight path from the origin along `direction`, `length` world units long.
inline Spline& StraightPath(World& world, float length, Vector3 direction = Vec3::forward) {
    Spline& path = world.CreateObject("Path").AddComponent<Spline>();
    path.SetPoints({{.position = Vec3::zero}, {.position = direction * (length / 2)}, {.position = direction * length}});
    return path;
}

/// A prop worth `score` at `position`.
inline Prop& SpawnProp(World& world, Vector3 position, int score, Color color = Color::White()) {
    static const std::shared_ptr<const Template> tmpl = Parsed(kProp, "prop.json");
    Prop& prop = *Instantiate(world, *tmpl, {.position = position}).GetComponent<Prop>();
    prop.SetScore(score);
    prop.SetColor(color);
    return prop;
}

/// What surrounds the tree in a level: the live room, its score text and the effects speaker.
struct Level {
    RoomBehav* room = nullptr;
    ScreenText* scoreText = nullptr;
    AudioSource* sounds = nullptr;
};

/// The managers are disabled so that their start-up (menu, room loading) stays out of the way;
/// the tree only reaches them through their single-instance accessors.
inline Level BuildLevel(World& world) {
    Camera& cam = world.CreateObject("Camera").AddComponent<Camera>();
    cam.main = true;

    SceneObject& speakerObject = world.CreateObject("Speaker");
    AudioSource& sounds = speakerObject.AddComponent<AudioSource>();
    speakerObject.AddComponent<AppAudio::GlobalSpeaker>().sounds = &sounds;

    SceneObject& panelObject = world.CreateObject("GamePanel");
    panelObject.SetActive(false);
    auto& panel = panelObject.AddComponent<GameUI::UIGamePlay>();
    ScreenText& scoreText = panelObject.AddComponent<ScreenText>();
    panel.scoreText = &scoreText;
    auto& ui = world.CreateObject("UI").AddComponent<GameUI::UIManager>();
    ui.SetEnabled(false);
    ui.gamePanel = &panel;

    SceneObject& managerObject = world.CreateObject("GameManager");
    GameManager& manager = managerObject.AddComponent<GameManager>();
    manager.SetEnabled(false);
    RoomManager& rooms = managerObject.AddComponent<RoomManager>();
    manager.roomManager = &rooms;
    manager.cam = &cam;
    RoomBehav& room = world.CreateObject("Room").AddComponent<RoomBehav>();
    rooms.SetCurentRoom(&room);
    return {&room, &scoreText, &sounds};
}

}  // namespace tree_rig
