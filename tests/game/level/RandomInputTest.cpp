// Random fingers and keys on the shipped levels, frame by frame, as a player
// mashing the screen would: one, two and three fingers that touch, wander and
// lift at any moment, turn and undo keys in between. Whenever the level is at
// rest, the creature and every box stand on the grid with their up on a world
// axis, and the camera's values are numbers.

#include "game/boxes/PhysicsObject.h"
#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Random.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace Plenara;
using Platform::KeyCode;
using Platform::Vector2;
using Platform::Vector3;
namespace Math = Platform::Math;

namespace {

constexpr float STEP = 1.0f / 60.0f;
constexpr int FRAMES_PER_RUN = 2400;
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

bool OnWorldAxis(const Vector3& v) {
    const Vector3 a = glm::abs(v);
    return std::fabs(glm::length(v) - 1.0f) < 1e-3f && std::fabs(std::max({a.x, a.y, a.z}) - 1.0f) < 1e-3f;
}

// Face centres sit on the half grid; boxes on the whole grid.
bool OnGrid(const Vector3& p, float cellsPerUnit) {
    const Vector3 scaled = p * cellsPerUnit;
    return Math::Approximately(scaled, Math::RoundHalfEven(scaled), 2e-3f);
}

std::string Show(const Vector3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

// Fingers that come and go at random, and now and then a key.
class Masher {
public:
    explicit Masher(std::uint64_t seed) : random_(seed) {}

    void Feed(Platform::Input& input) {
        for (std::size_t i = 0; i < fingers_.size();) {
            Finger& f = fingers_[i];
            if (random_.Range(0.0f, 1.0f) < 0.06f) {
                input.FeedTouchUp(f.id, f.position);
                fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            f.position += Vector2{random_.Range(-25.0f, 25.0f), random_.Range(-25.0f, 25.0f)};
            input.FeedTouchMove(f.id, f.position);
            ++i;
        }
        if (fingers_.size() < 3 && random_.Range(0.0f, 1.0f) < 0.08f) {
            Finger f{nextId_++, {random_.Range(0.0f, float(WIDTH)), random_.Range(0.0f, float(HEIGHT))}};
            input.FeedTouchDown(f.id, f.position);
            fingers_.push_back(f);
        }
        if (keyDown_) {
            input.FeedKeyUp(*keyDown_);
            keyDown_.reset();
        } else if (random_.Range(0.0f, 1.0f) < 0.03f) {
            constexpr KeyCode KEYS[] = {KeyCode::U,         KeyCode::Q,          KeyCode::E,        KeyCode::UpArrow,
                                        KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::DownArrow};
            keyDown_ = KEYS[random_.Range(0, static_cast<int>(std::size(KEYS)))];
            input.FeedKeyDown(*keyDown_);
        }
    }

private:
    struct Finger {
        int id;
        Vector2 position;
    };
    Platform::Random random_;
    std::vector<Finger> fingers_;
    std::optional<KeyCode> keyDown_;
    int nextId_ = 0;
};

// "" or what is wrong with the level at rest.
std::string CheckAtRest(const Game& game) {
    const Platform::Transform& creature = game.character()->transform();
    if (!OnWorldAxis(creature.up())) return "creature's up " + Show(creature.up());
    if (!OnGrid(creature.position(), 2.0f)) return "creature at " + Show(creature.position());
    for (const PhysicsObject* box : game.physicsObjects()) {
        if (!box->isEnabled()) continue;
        const Platform::Transform& t = box->transform();
        if (!OnGrid(t.position(), 1.0f)) return box->gameObject().name + " at " + Show(t.position());
        if (!OnWorldAxis(t.up())) return box->gameObject().name + "'s up " + Show(t.up());
    }
    const bool finite = std::isfinite(game.cameraDistance) && std::isfinite(game.cameraRotationHorizontal) &&
                        std::isfinite(game.cameraRotationVertical) &&
                        std::isfinite(game.cameraRotationHorizontalTarget);
    return finite ? "" : "camera values are not numbers";
}

TEST(RandomInput, AtRestTheCreatureAndTheBoxesAreOnTheGridWhateverTheFingersDo) {
    for (int level = 1; level <= 8; ++level) {
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            Platform::Engine engine;
            RegisterGameComponents(engine);
            ASSERT_EQ(engine.scenes().LoadBuildSettings(engine.contentDir() / "build.json"), "");
            ASSERT_EQ(engine.scenes().LoadSceneNow(level), "");
            engine.input().SetScreenSize(WIDTH, HEIGHT);
            Masher masher(seed);
            int restsChecked = 0;
            for (int frame = 0; frame < FRAMES_PER_RUN; ++frame) {
                masher.Feed(engine.input());
                engine.Frame(STEP);
                const Game* game = Game::Instance(engine);
                // A goal reached leaves for the map; the run has done its work.
                if (!game || engine.scenes().activeSceneIndex() != level || game->state() != GameState::InProgress)
                    break;
                if (!game->IsIdle() || game->inputDisabled()) continue;
                ++restsChecked;
                const std::string fault = CheckAtRest(*game);
                ASSERT_EQ(fault, "") << "frame " << frame;
            }
            EXPECT_GT(restsChecked, 0);
        }
    }
}

}  // namespace
