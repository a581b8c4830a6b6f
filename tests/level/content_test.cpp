// Every shipped room, loaded and instantiated as the room manager would, holds what a level needs.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "cameras/camera_toggle.h"
#include "crowd/npc_mover.h"
#include "level/room_behav.h"
#include "platform/camera/virtual_camera.h"
#include "platform/data/template.h"
#include "platform/fx/feedback_player.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/spline/spline_follower.h"
#include "props/prop.h"
#include "props/sawmill.h"
#include "support/game_fixture.h"

using namespace engine;

namespace {

// Gives paths relative to the content root with a forward slash, such as "rooms/x.json", the form
// Templates::Load is handed in the test. It runs while the suite below builds its parameter list,
// before any test body. The iterator doesn't descend into subfolders, and its order is
// unspecified, so no test may rely on which room comes first.
std::vector<std::string> ShippedRooms() {
    std::vector<std::string> rooms;
    for (const auto& entry : std::filesystem::directory_iterator(Templates::ContentRoot() / "rooms")) {
        if (entry.path().extension() == ".json") rooms.push_back("rooms/" + entry.path().filename().string());
    }
    return rooms;
}

class ShippedRoomTest : public GameFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedRoomTest, HoldsStartPathStationTwoCamerasAndProps) {
    const LoadResult loaded = Templates::Load(GetParam());
    ASSERT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors.front());
    SceneObject& root = Instantiate(world, *loaded.value);
    const RoomBehav* room = root.GetComponent<RoomBehav>();
    ASSERT_NE(room, nullptr) << "a room's root carries its RoomBehav";

    EXPECT_TRUE(room->treeStartPoint);
    ASSERT_TRUE(room->splinePath);
    EXPECT_GE(room->splinePath->PointCount(), 2);
    EXPECT_GT(room->SpaceBorder(), 0);

    ASSERT_TRUE(room->finishController);
    const Sawmill& station = *room->finishController;
    EXPECT_TRUE(station.connectPoint && station.rotateBase && station.tornadoParticle && station.cam &&
                station.camTarget && station.camFolower && station.bottleUp);
    // EvaluatePosition(1) is the far end of the path. The distance is taken to connectPoint, not
    // to the station's root, and must be under 3 units.
    const Vector3 pathEnd = room->splinePath->EvaluatePosition(1);
    EXPECT_LT(glm::distance(pathEnd, station.connectPoint->transform.Position()), 3.0f)
        << "the station stands at the end of the path";

    // Fatal, because the lines below look inside both camera toggles.
    ASSERT_TRUE(room->gameplayCam && room->rotateCam);
    EXPECT_NE(room->gameplayCam.Get(), room->rotateCam.Get());
    EXPECT_TRUE(room->gameplayCam->cam && room->rotateCam->cam);

    int props = 0, townspeople = 0;
    for (const Prop* prop : root.GetComponentsInChildren<Prop>()) {
        // A townsperson is a Prop that also has an NPCMover. Counting the two apart keeps a
        // crowded room from making up for missing props: 25 props and 15 townspeople would still
        // fail.
        const bool townsperson = prop->GetComponent<NPCMover>() != nullptr;
        (townsperson ? townspeople : props) += 1;
        EXPECT_TRUE(prop->model && prop->coll && prop->feedbacksDestroy && !prop->destroySounds.empty())
            << prop->gameObject().Path();
        // The layer is read from the collider's own object, which need not be the object that
        // holds the Prop.
        EXPECT_EQ(prop->coll->gameObject().layer, Layers::Find(townsperson ? "NPC" : "Props")) << prop->gameObject().Path();
        EXPECT_GT(prop->Score(), 0) << prop->gameObject().Path();
    }
    EXPECT_GE(props, 30);
    EXPECT_GE(townspeople, 6);
}

INSTANTIATE_TEST_SUITE_P(Rooms, ShippedRoomTest, ::testing::ValuesIn(ShippedRooms()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so "room-01.json" becomes "room_01". Names must also be
                             // unique, so two files that differ just in punctuation would clash.
                             std::string name = std::filesystem::path(info.param).stem().string();
                             for (char& c : name) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
