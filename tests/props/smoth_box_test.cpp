/*
 * Runs Fit on a carrier with listed bones and one unlisted child, then checks the local scales it
 * leaves. The cases give the carrier's scale, the factor and the scale expected of the bones; the
 * carrier and the unlisted child must keep the scale they began with.
 */
#include "props/smoth_box.h"

#include <gtest/gtest.h>

#include "support/game_fixture.h"

using namespace engine;

namespace {

struct FitCase {
    const char* name;
    Vector3 carrierScale;
    float fitMod;
    int bones;
    Vector3 boneScale;  // every bone's scale after Fit
};

class SmothBoxTest : public GameFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(SmothBoxTest, FitGivesEveryBoneTheCarriersInverseScaleTimesTheFactor) {
    const FitCase& c = GetParam();
    SceneObject& carrier = world.CreateObject("Box");
    carrier.transform.SetLocalScale(c.carrierScale);
    SmothBox& box = carrier.AddComponent<SmothBox>();
    box.fitMod = c.fitMod;
    // A child of the carrier that never enters box.bones: a Fit that walked the children instead
    // of the list would change it.
    SceneObject& outsider = world.CreateObject("NotABone", &carrier);
    outsider.transform.SetLocalScale({3, 3, 3});
    for (int i = 0; i < c.bones; ++i) {
        SceneObject& bone = world.CreateObject("Bone" + std::to_string(i), &carrier);
        bone.transform.SetLocalScale({7, 7, 7});
        box.bones.emplace_back(&bone);
    }

    box.Fit();

    // Exact comparison works because the carrier scales are powers of two: 1 / 4 is 0.25 with no
    // rounding.
    for (const Ref<SceneObject>& bone : box.bones)
        EXPECT_EQ(bone->transform.LocalScale(), c.boneScale);
    EXPECT_EQ(outsider.transform.LocalScale(), Vector3(3, 3, 3));
    EXPECT_EQ(carrier.transform.LocalScale(), c.carrierScale);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmothBoxTest,
    ::testing::Values(FitCase{"NoBones", {2, 1, 4}, 1, 0, {0, 0, 0}},
                      FitCase{"Uneven", {2, 1, 4}, 1, 2, {0.5f, 1, 0.25f}},
                      FitCase{"UnitCarrierWithFactorTwo", {1, 1, 1}, 2, 3, {2, 2, 2}},
                      // A flattened axis has no inverse: the bone keeps what it had there.
                      FitCase{"FlattenedAxis", {2, 0, 4}, 1, 1, {0.5f, 7, 0.25f}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace
