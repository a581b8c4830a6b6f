// The start of every room as a player sees it: the tree's head stays in frame while the menu
// camera circles and all through the blend to the gameplay camera after PLAY, on the reference
// portrait screen and on a tall phone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/room_behav.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"
#include "level/main_scene.h"
#include "tree/tree_controller.h"

namespace {

struct Screen {
    const char* name;
    float aspect;
};
constexpr Screen kScreens[] = {{"540x960", 540.0f / 960}, {"1080x2400", 1080.0f / 2400}};

// Inside the frame with a margin of a tenth of each half, so the head is seen, not grazed.
::testing::AssertionResult HeadInFrame(const engine::Camera& camera, const TreeController& tree) {
    const engine::Vector3 head = tree.endModel->transform.Position();
    for (const Screen& screen : kScreens) {
        const engine::Vector4 clip =
            camera.ProjectionMatrix(screen.aspect) * camera.ViewMatrix() * engine::Vector4(head, 1);
        const float x = clip.x / clip.w, y = clip.y / clip.w;
        if (clip.w <= 0 || std::abs(x) > 0.9f || std::abs(y) > 0.9f)
            return ::testing::AssertionFailure() << "on " << screen.name << " the head projects to (" << x << ", "
                                                 << y << ") of the half frame" << (clip.w <= 0 ? ", behind" : "");
    }
    return ::testing::AssertionSuccess();
}

class StartFraming : public GameFixture, public ::testing::WithParamInterface<int> {
  protected:
    static constexpr float kStep = 1.0f / 30;
    void Play(float seconds) { world.Run(static_cast<int>(std::lround(seconds / kStep)), kStep); }
};

TEST_P(StartFraming, TheHeadStaysInFrameInTheMenuAndThroughTheBlendToPlay) {
    RoomBehav* room = MainScene::StartAt(world, GetParam());
    ASSERT_NE(room, nullptr);
    const TreeController& tree = *room->tree;
    const engine::Camera& camera = *engine::Camera::Main();
    // The menu camera circles the tree slowly; a player may wait at the menu through a turn.
    for (int step = 1; step <= 260; ++step) {
        world.Run(5, 0.1f);
        EXPECT_TRUE(HeadInFrame(camera, tree)) << "in the menu at " << step * 0.5f << " s";
    }
    ASSERT_TRUE(engine::ClickButton(world, "StartButton"));
    for (int step = 1; step <= 16; ++step) {
        Play(0.25f);
        EXPECT_TRUE(HeadInFrame(camera, tree)) << step * 0.25f << " s after PLAY";
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, StartFraming, ::testing::Range(0, MainScene::RoomCount()),
                         [](const ::testing::TestParamInfo<int>& info) { return "room_" + std::to_string(info.param + 1); });

}  // namespace
