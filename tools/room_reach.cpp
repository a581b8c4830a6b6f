// room_reach: how much of each room the tree can reach. For every room of the main scene it
// counts the props (and their points) that lie within the border plus the suction box's half
// width of the path, the farthest the box's side can sweep, and lists the ones beyond it.
//   room_reach [--content DIR] [--min SHARE] [--list]     e.g. room_reach --min 0.9
// Exits 1 when a room's share of props is below SHARE (the test of shipped content runs it so).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "level/game_components.h"
#include "level/main_scene.h"
#include "level/room_behav.h"
#include "platform/data/template.h"
#include "platform/prefs/preference_store.h"
#include "platform/spline/spline.h"
#include "props/prop.h"
#include "tree/tree_controller.h"

namespace {

struct Far {
    std::string path;
    engine::Vector3 position;
    engine::Vector2 nearest;  // the closest point of the path on the floor (x, z)
    float distance;
};

struct Nearest {
    engine::Vector2 point;
    float distance;
};

struct Reach {
    std::string name;
    float limit = 0;
    int props = 0, reached = 0;
    int points = 0, reachedPoints = 0;
    std::vector<Far> beyond;
};

// The closest point of the path to `p` on the floor, the path sampled every few centimetres.
Nearest NearestOnPath(const engine::Spline& path, engine::Vector3 p) {
    const int samples = std::max(200, static_cast<int>(path.CalculateLength() * 20));
    Nearest best{{0, 0}, 1e30f};
    engine::Vector3 previous = path.EvaluatePosition(0);
    for (int i = 1; i <= samples; ++i) {
        const engine::Vector3 next = path.EvaluatePosition(static_cast<double>(i) / samples);
        const engine::Vector2 a(previous.x, previous.z), b(next.x, next.z), q(p.x, p.z);
        const engine::Vector2 ab = b - a;
        const float along = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0;
        const engine::Vector2 on = a + ab * along;
        if (glm::distance(q, on) < best.distance) best = {on, glm::distance(q, on)};
        previous = next;
    }
    return best;
}

Reach Measure(const RoomBehav& room) {
    Reach r;
    r.name = room.gameObject().name;
    r.limit = room.SpaceBorder() + room.tree->_vacuumZoneSize.x;
    for (const Prop* prop : room.world().FindAll<Prop>()) {
        if (!prop->gameObject().ActiveInHierarchy() || !prop->activ) continue;
        const engine::Vector3 at = prop->transform().Position();
        const Nearest nearest = NearestOnPath(*room.splinePath, at);
        ++r.props;
        r.points += prop->Score();
        if (nearest.distance <= r.limit) {
            ++r.reached;
            r.reachedPoints += prop->Score();
        } else {
            r.beyond.push_back({prop->gameObject().Path(), at, nearest.point, nearest.distance});
        }
    }
    return r;
}

std::optional<Reach> MeasureRoom(int level) {
    engine::World world;
    const RoomBehav* room = MainScene::StartAt(world, level);
    if (!room || !room->tree || !room->splinePath) return std::nullopt;
    return Measure(*room);
}

float Share(int part, int whole) { return whole > 0 ? static_cast<float>(part) / whole : 1; }

}  // namespace

int main(int argc, char** argv) {
    float min = 0;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--min" && i + 1 < argc) min = std::strtof(argv[++i], nullptr);
        else if (arg == "--content" && i + 1 < argc) engine::Templates::SetContentRoot(argv[++i]);
        else if (arg == "--list") list = true;
        else {
            std::fprintf(stderr, "usage: room_reach [--content DIR] [--min SHARE] [--list]\n");
            return 2;
        }
    }
    RegisterGameComponents();
    const int rooms = MainScene::RoomCount();
    if (rooms == 0) {
        std::fprintf(stderr, "room_reach: the main scene lists no rooms (content at %s)\n",
                     engine::Templates::ContentRoot().string().c_str());
        return 1;
    }
    bool short_ = false;
    std::printf("| room | reach | props in reach | share | points in reach | share |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int level = 0; level < rooms; ++level) {
        const std::optional<Reach> r = MeasureRoom(level);
        if (!r) {
            std::fprintf(stderr, "room_reach: room %d does not load with its tree and path\n", level + 1);
            return 1;
        }
        const float share = Share(r->reached, r->props);
        short_ = short_ || share < min;
        std::printf("| %d %s | %.1f | %d / %d | %.1f %% | %d / %d | %.1f %% |\n", level + 1, r->name.c_str(), r->limit,
                    r->reached, r->props, 100 * share, r->reachedPoints, r->points,
                    100 * Share(r->reachedPoints, r->points));
        if (list) {
            for (const Far& f : r->beyond)
                std::printf("    %s at (%.2f, %.2f, %.2f): %.1f from the path at (%.2f, %.2f)\n", f.path.c_str(),
                            f.position.x, f.position.y, f.position.z, f.distance, f.nearest.x, f.nearest.y);
        }
    }
    if (short_) std::fprintf(stderr, "room_reach: a room has less than %.0f %% of its props in reach\n", 100 * min);
    return short_ ? 1 : 0;
}
