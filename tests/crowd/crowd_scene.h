#pragma once
// A world with real physics for townspeople from the shipped template: ground slabs, furniture
// walls, and a still tree (inactive, so it runs no frame step) whose head takes swallowed props.

#include <string>

#include "crowd/npc_animator_controler.h"
#include "crowd/npc_mover.h"
#include "foundation/game_layers.h"
#include "platform/anim/animator.h"
#include "platform/core/random.h"
#include "platform/data/template.h"
#include "platform/physics/physics.h"
#include "support/game_fixture.h"
#include "tree/tree_controller.h"

class CrowdScene : public GameFixture {
  protected:
    CrowdScene() { world.random().Seed(7); }

    /// A fixed box on `layer`, `size` world units, its top face at `center.y + size.y / 2`.
    engine::SceneObject& Slab(engine::Vector3 center, engine::Vector3 size,
                              int layer = GameLayers::Ground) {
        engine::SceneObject& slab = world.CreateObject("Slab");
        slab.layer = layer;
        slab.transform.SetPosition(center);
        slab.transform.SetLocalScale(size);
        slab.AddComponent<engine::BoxCollider>();
        return slab;
    }
    /// A wide floor whose top is at y = 0, reaching `halfWidth` units out from the origin.
    engine::SceneObject& Floor(float halfWidth = 100) {
        return Slab({0, -0.5f, 0}, {2 * halfWidth, 1, 2 * halfWidth});
    }

    /// A townsperson from `tmplPath` standing at `position`, facing `yaw` degrees about Y.
    NPCMover& Spawn(engine::Vector3 position, float yaw = 0,
                    const std::string& tmplPath = "templates/townsperson.json") {
        engine::LoadResult loaded = engine::Templates::Load(tmplPath);
        EXPECT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
        engine::SceneObject& person = engine::Instantiate(
            world, *loaded.value, {.position = position, .rotation = engine::Euler(0, yaw, 0)});
        return *person.GetComponent<NPCMover>();
    }
    /// A townsperson whose prop plays no sound and shows no score text when swallowed.
    NPCMover& SpawnQuiet(engine::Vector3 position, float yaw = 0) {
        engine::LoadResult loaded = engine::Templates::Parse(
            R"({"template": "templates/townsperson.json", "overrides": [{"path": ".", "type": "Prop",
                "fields": {"_textUp": null, "destroySounds": []}}]})",
            "quiet_townsperson.json");
        EXPECT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
        return *engine::Instantiate(world, *loaded.value,
                                    {.position = position, .rotation = engine::Euler(0, yaw, 0)})
                    .GetComponent<NPCMover>();
    }

    /// The tree whose head swallowed townspeople are handed to; its object stays inactive.
    TreeController& Tree() {
        if (!tree_) {
            engine::SceneObject& holder = world.CreateObject("Tree");
            holder.SetActive(false);
            tree_ = &holder.AddComponent<TreeController>();
            tree_->endModel = &world.CreateObject("Head");
        }
        return *tree_;
    }

    static engine::Animator& AnimatorOf(NPCMover& mover) {
        return *mover.GetComponent<engine::Animator>();
    }
    static engine::Transform& ParachuteOf(NPCMover& mover) { return mover._parachute->transform; }
    static engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }

  private:
    TreeController* tree_ = nullptr;
};
