// A burst of swallows as a player sees it on the reference screen: five shipped props close
// together go into the tree within a few frames, and their ten floating texts (each prop's "+N"
// and the tree's "N") stay readable while they are up: at every moment, most of them are at
// least half clear of all the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level/main_scene.h"
#include "level/room_behav.h"
#include "platform/data/template.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/world_text.h"
#include "platform/ui/ui_system.h"
#include "props/prop.h"
#include "props/text_up.h"
#include "support/game_fixture.h"
#include "tree/tree_controller.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr Vector2 kScreen{540, 960};

struct ScreenBox {
    Vector2 min, max;
    bool Holds(Vector2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

class SwallowBurst : public GameFixture {
  protected:
    // The pixels a floating text covers: its laid-out block, turned and scaled as drawn.
    ScreenBox Covers(const engine::WorldText& text) {
        const engine::Camera& camera = *engine::Camera::Main();
        const Vector2 block = world.Get<engine::Renderer>().MeasureText(text.text, text.size);
        const engine::Matrix4 toClip =
            camera.ProjectionMatrix(kScreen.x / kScreen.y) * camera.ViewMatrix() * text.transform().LocalToWorld();
        ScreenBox box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (const Vector2 corner : {Vector2(-1, -1), Vector2(1, -1), Vector2(-1, 1), Vector2(1, 1)}) {
            const engine::Vector4 clip = toClip * engine::Vector4(0.5f * corner * block, 0, 1);
            const Vector2 pixel{(clip.x / clip.w * 0.5f + 0.5f) * kScreen.x, (0.5f - clip.y / clip.w * 0.5f) * kScreen.y};
            box.min = glm::min(box.min, pixel);
            box.max = glm::max(box.max, pixel);
        }
        return box;
    }
    // Every floating text on show: one played by a TextUp, still of some size.
    std::vector<const engine::WorldText*> FloatingTexts() {
        std::vector<const engine::WorldText*> shown;
        for (const engine::WorldText* text : world.FindAll<engine::WorldText>()) {
            const engine::SceneObject& o = text->gameObject();
            const bool floating = o.GetComponent<TextUp>() || (o.Parent() && o.Parent()->GetComponent<TextUp>());
            if (floating && !text->text.empty() && text->transform().LocalScale().x > 0.5f) shown.push_back(text);
        }
        return shown;
    }
    // The share of the texts on show whose boxes are at least half clear of every other text's.
    float ReadableShare() {
        std::vector<ScreenBox> boxes;
        for (const engine::WorldText* text : FloatingTexts()) boxes.push_back(Covers(*text));
        int readable = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            constexpr int kSamples = 12;
            int clear = 0;
            for (int sx = 0; sx < kSamples; ++sx) {
                for (int sy = 0; sy < kSamples; ++sy) {
                    const Vector2 p = boxes[i].min + (boxes[i].max - boxes[i].min) *
                                                         Vector2((sx + 0.5f) / kSamples, (sy + 0.5f) / kSamples);
                    bool covered = false;
                    for (std::size_t j = 0; j < boxes.size() && !covered; ++j) covered = j != i && boxes[j].Holds(p);
                    clear += !covered;
                }
            }
            readable += 2 * clear >= kSamples * kSamples;
        }
        return boxes.empty() ? 1 : static_cast<float>(readable) / static_cast<float>(boxes.size());
    }
};

TEST_F(SwallowBurst, FiveSwallowsCloseTogetherKeepTheirTextsReadable) {
    world.Get<engine::Renderer>().SetScreenSize(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
    RoomBehav* room = MainScene::StartAt(world, 0);
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(engine::ClickButton(world, "StartButton"));
    Simulate(3.5f);  // past the blend to the gameplay camera
    const engine::Transform& tree = room->tree->transform();
    const engine::Transform& head = room->tree->endModel->transform;
    // Two staggered rows a prop's width apart, across the suction box, a little ahead of it.
    const Vector3 ahead = glm::normalize(Vector3(head.Forward().x, 0, head.Forward().z));
    const Vector3 side{ahead.z, 0, -ahead.x};
    const Vector3 ground{head.Position().x, tree.Position().y, head.Position().z};
    const char* const kinds[] = {"cup", "books", "ball", "clock", "box"};
    const float across[] = {-1.5f, 0, 1.5f, -0.75f, 0.75f};
    const float along[] = {6, 6, 6, 7.5f, 7.5f};
    for (int i = 0; i < 5; ++i) {
        const engine::LoadResult prop = engine::Templates::Load(std::string("templates/props/") + kinds[i] + ".json");
        ASSERT_TRUE(prop) << kinds[i];
        engine::Instantiate(world, *prop.value, {.position = ground + along[i] * ahead + across[i] * side});
    }
    const int before = room->Score();
    float least = 1;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        if (FloatingTexts().size() >= 2) least = std::min(least, ReadableShare());
    }
    ASSERT_GT(room->Score(), before) << "the burst was swallowed";
    EXPECT_GE(least, 0.7f) << "at the worst moment, fewer than 7 in 10 texts on show were at least half clear";
}

}  // namespace
