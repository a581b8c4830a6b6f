/*
 * Contrasts two kinds of single holder: Singleton, which is created on demand and survives scene
 * loads, and LocalGameObject, which is never created by asking and dies with its scene. In both, a
 * second holder's whole object is destroyed at the end of the frame, so tests call Step(0) before
 * looking. A Ref turns false when its target is gone, which makes it the way to check for removal;
 * plain references to a removed holder must not be used after the step.
 */
#include <gtest/gtest.h>

#include "foundation/local_game_object.h"
#include "foundation/singleton.h"
#include "platform/core/log.h"
#include "platform/data/component_types.h"

using namespace engine;

namespace {

class Holder : public Singleton<Holder> {
    GW_COMPONENT(Holder, "Tests.Holder")
    int ownWork = 0;
    void Awake() override {
        // The base call may mark this object for removal but doesn't stop the lines after it, so
        // work added here also runs on a duplicate.
        Singleton<Holder>::Awake();
        ++ownWork;
    }
};

class Bare : public Singleton<Bare> {
    GW_COMPONENT(Bare, "Bare")
};

class Scoped : public LocalGameObject<Scoped> {
    GW_COMPONENT(Scoped, "Tests.Scoped")
};

TEST(Singleton, SecondHolderIsRemovedAfterItsOwnCreationWork) {
    World world;
    SceneObject& a = world.CreateObject("a");
    Holder& first = a.AddComponent<Holder>();
    SceneObject& b = world.CreateObject("b");
    Ref<Component> neighbour(&b.AddComponent<Component>());
    Holder& second = b.AddComponent<Holder>();
    EXPECT_EQ(second.ownWork, 1) << "the duplicate still runs its own creation work once";
    EXPECT_EQ(&Holder::Instance(), &first);
    Ref<SceneObject> gone(&b);
    world.Step(0);
    EXPECT_FALSE(gone) << "the duplicate's object goes at the end of the frame";
    EXPECT_FALSE(neighbour) << "with every other component on it";
    // Set by the duplicate's removal alone: the first holder is alive and Instance() still returns
    // it.
    EXPECT_TRUE(Holder::isApplicationQuitting);
    world.LoadScene([](World&) {});
    world.Step(0);
    EXPECT_EQ(&Holder::Instance(), &first) << "kept alive across scene loads";
}

TEST(Singleton, InstanceCreatesOneNamedHolderOnDemand) {
    World world;
    Bare& made = Bare::Instance();
    ASSERT_EQ(world.Roots().size(), 1u);
    EXPECT_EQ(world.Roots()[0]->name, "[SINGLETON] Bare");
    EXPECT_EQ(world.Roots()[0]->Components().size(), 1u);
    EXPECT_EQ(&Bare::Instance(), &made);
    EXPECT_EQ(world.Roots().size(), 1u);
}

TEST(Singleton, HolderFoundBeforeItsCreationStepRecognisesItself) {
    World world;
    SceneObject& o = world.CreateObject("h");
    o.Attach(std::make_unique<Holder>(), false);  // as a template does before any Awake
    Holder& h = *o.GetComponent<Holder>();
    // Instance() finds the attached holder before its Awake has run. The later Awake must then see
    // itself as the registered one, or it would destroy its own object as a duplicate.
    EXPECT_EQ(&Holder::Instance(), &h);
    world.Awaken(o);
    EXPECT_EQ(h.ownWork, 1);
    world.Step(0);
    EXPECT_TRUE(Ref<Holder>(&h)) << "neither destroyed nor registered twice";
    EXPECT_EQ(&Holder::Instance(), &h);
}

TEST(Singleton, DestroyedHolderIsReplacedOnNextInstance) {
    World world;
    Bare& first = Bare::Instance();
    world.Destroy(first.gameObject());
    world.Step(0);
    EXPECT_TRUE(Bare::isApplicationQuitting);
    // The flag doesn't block creation: Instance() makes a new holder even while it is true.
    Bare& second = Bare::Instance();
    EXPECT_TRUE(Ref<Bare>(&second));
}

TEST(LocalGameObject, LocalNeverCreatesAndDuplicateLogsOnce) {
    World world;
    LogCapture log;
    EXPECT_EQ(Scoped::Local(), nullptr);
    EXPECT_TRUE(world.Roots().empty());
    Scoped& first = world.CreateObject("a").AddComponent<Scoped>();
    Ref<SceneObject> dup(&world.CreateObject("b"));
    dup->AddComponent<Scoped>();
    world.Step(0);
    EXPECT_FALSE(dup);
    EXPECT_EQ(log.Count(LogLevel::Error, "DOUBLE LOCAL"), 1);
    // The duplicate error is the one problem logged, so the null result of Local() above was
    // silent.
    EXPECT_EQ(log.Problems().size(), 1u);
    EXPECT_EQ(Scoped::Local(), &first);
    world.LoadScene([](World&) {});
    world.Step(0);
    EXPECT_EQ(Scoped::Local(), nullptr) << "a local holder dies with its scene";
}

}  // namespace
