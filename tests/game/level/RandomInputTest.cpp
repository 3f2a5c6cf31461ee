// Random fingers and keys on every shipped level, frame by frame, as a player
// mashing the screen would: up to four fingers that touch, wander (now and
// then off the screen) and lift at any moment, one at a time or several in
// the same frame while others stay down, and every desk key but the back key
// in between (steps, undo, restart, turns, free camera, hint). Whenever the
// level is at rest, the creature and every box stand on the grid with their
// up on a world axis, and the camera's values are numbers.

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
constexpr int LEVELS = 50;
constexpr std::uint64_t SEEDS = 3;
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

// Fingers that come and go at random, one at a time or several in the same
// frame while others stay down, now and then off the screen, and the desk's
// keys in between.
class Masher {
public:
    explicit Masher(std::uint64_t seed) : random_(seed) {}

    void Feed(Platform::Input& input) {
        // Now and then every finger but the newest lifts at once.
        const bool liftTogether = fingers_.size() > 1 && Chance(0.02f);
        for (std::size_t i = 0; i < fingers_.size();) {
            Finger& f = fingers_[i];
            const bool newest = i + 1 == fingers_.size();
            if ((liftTogether && !newest) || Chance(0.06f)) {
                input.FeedTouchUp(f.id, Wander(f.position));
                fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            f.position = Wander(f.position);
            input.FeedTouchMove(f.id, f.position);
            ++i;
        }
        if (fingers_.size() < 4 && Chance(0.08f)) {
            Finger f{nextId_++, Place()};
            input.FeedTouchDown(f.id, f.position);
            fingers_.push_back(f);
        }
        if (keyDown_) {
            input.FeedKeyUp(*keyDown_);
            keyDown_.reset();
        } else if (Chance(0.03f)) {
            // Every desk key but the back key, which leaves the level; the
            // hint, a search of the level, in about one run of three.
            constexpr KeyCode KEYS[] = {KeyCode::UpArrow, KeyCode::RightArrow, KeyCode::DownArrow, KeyCode::LeftArrow,
                                        KeyCode::W,       KeyCode::A,          KeyCode::S,         KeyCode::D,
                                        KeyCode::U,       KeyCode::Backspace,  KeyCode::R,         KeyCode::Q,
                                        KeyCode::E,       KeyCode::F};
            keyDown_ = Chance(0.005f) ? KeyCode::H : KEYS[random_.Range(0, static_cast<int>(std::size(KEYS)))];
            input.FeedKeyDown(*keyDown_);
        }
    }

private:
    struct Finger {
        int id;
        Vector2 position;
    };
    bool Chance(float p) { return random_.Range(0.0f, 1.0f) < p; }
    // Mostly on the screen; one finger in ten lands beside it, as a thumb on a bezel does.
    Vector2 Place() {
        const float w = float(WIDTH);
        const float h = float(HEIGHT);
        if (Chance(0.1f)) return {random_.Range(-0.5f * w, 1.5f * w), random_.Range(-0.5f * h, 1.5f * h)};
        return {random_.Range(0.0f, w), random_.Range(0.0f, h)};
    }
    // A small drift, or now and then a jump to anywhere.
    Vector2 Wander(Vector2 position) {
        if (Chance(0.02f)) return Place();
        return position + Vector2{random_.Range(-25.0f, 25.0f), random_.Range(-25.0f, 25.0f)};
    }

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
    const bool finite = std::isfinite(game.cameraRig.distance) && std::isfinite(game.cameraRig.rotationHorizontal) &&
                        std::isfinite(game.cameraRig.rotationVertical) &&
                        std::isfinite(game.cameraRig.rotationHorizontalTarget);
    return finite ? "" : "camera values are not numbers";
}

TEST(RandomInput, AtRestTheCreatureAndTheBoxesAreOnTheGridWhateverTheFingersDo) {
    for (int level = 1; level <= LEVELS; ++level) {
        for (std::uint64_t seed = 1; seed <= SEEDS; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            Platform::Engine engine;
            RegisterGameComponents(engine);
            ASSERT_EQ(engine.scenes().LoadBuildSettings(engine.contentDir() / Plenara::BUILD_FILE).Text(), "");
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
