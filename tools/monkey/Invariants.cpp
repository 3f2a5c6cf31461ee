/*
 * Judges the state of a running game after each frame and returns the first broken rule as text,
 * or an empty string. AfterFrame looks at new log lines first, then at transforms, then at the
 * whole trace, and last at the rules for a level at rest; a fault found early spares the later
 * checks. The counters kept between calls tie it to one call per frame on one engine. The strict
 * grid and undo rules apply only while the game is idle, since movement legitimately breaks them.
 */
#include "tools/monkey/Invariants.h"

#include "game/boxes/PhysicsObject.h"
#include "game/level/Game.h"
#include "game/walk/Character.h"
#include "platform/backends/headless/HeadlessRun.h"
#include "platform/core/Engine.h"

#include <cmath>

namespace Monkey {

namespace {

using Platform::Vector3;

constexpr float GRID_TOLERANCE = 1e-3f;
// The whole trace is built and searched every this many frames (and at every
// rest); transforms are checked every frame.
constexpr long FULL_TRACE_EVERY = 15;

// Measures the distance to the nearest multiple of spacing, in world units. With spacing 0.5,
// 1.4996 is 2.9992 cells, 0.0004 off, and passes; 1.498 is 0.002 off and fails. NaN fails too, as
// its comparison is false.
bool OnGrid(float v, float spacing) {
    const float cells = v / spacing;
    return std::fabs(cells - std::round(cells)) * spacing < GRID_TOLERANCE;
}

bool OnGrid(const Vector3& p, float spacing) {
    return OnGrid(p.x, spacing) && OnGrid(p.y, spacing) && OnGrid(p.z, spacing);
}

// Holds for unit vectors only: if the largest part is about 1, the others must be near 0. A tilt
// of 45 degrees has 0.7071 as its largest part and fails.
bool OnWorldAxis(const Vector3& v) {
    const Vector3 a = glm::abs(v);
    return std::fabs(std::max({a.x, a.y, a.z}) - 1.0f) < GRID_TOLERANCE;
}

std::string Where(const Vector3& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// The path of the first number in `j` that is NaN or infinite, or "".
std::string FindNonFinite(const nlohmann::json& j, const std::string& path) {
    // Integers cannot be NaN or infinite and are passed over. The search runs on the values in
    // memory because dumping the JSON as text would turn such numbers into null.
    if (j.is_number_float()) return std::isfinite(j.get<double>()) ? "" : path;
    if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string found = FindNonFinite(j[i], path + "/" + std::to_string(i));
            if (!found.empty()) return found;
        }
    }
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string found = FindNonFinite(it.value(), path + "/" + it.key());
            if (!found.empty()) return found;
        }
    }
    return {};
}

}  // namespace

std::string Invariants::AfterFrame() {
    ++frames_;
    std::string fault = NewErrorLines();
    if (fault.empty()) {
        for (const auto& object : engine_.objects()) {
            if (object->IsDestroyed()) continue;
            const Vector3 p = object->transform().position();
            const Platform::Quaternion q = object->transform().rotation();
            const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) &&
                                std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
            if (!finite) {
                return "the transform of " + Platform::ObjectPath(object.get()) + " is not a number: at " + Where(p) +
                       (object->activeInHierarchy() ? "" : " (inactive)");
            }
        }
    }
    const Plenara::Game* game = Plenara::Game::Instance(engine_);
    // 0 stands for no game. When a load changes the id from 5 to 9, that frame sees a difference
    // and is not judged at rest; the next frame sees 9 twice and may be.
    const std::uint64_t gameId = game ? game->gameObject().id() : 0;
    const bool started = gameId == gameSeen_;
    gameSeen_ = gameId;
    const bool resting = game && started && game->IsIdle();
    if (fault.empty() && (resting || frames_ % FULL_TRACE_EVERY == 0)) fault = NonFiniteInTrace();
    // AtRest dereferences the game without a check and relies on resting, which is true only when
    // there is one.
    if (fault.empty() && resting) fault = AtRest();
    return fault;
}

std::string Invariants::NewErrorLines() {
    const auto& lines = engine_.log().Lines();
    // The log keeps a bounded number of lines: count from what is still there.
    const std::size_t total = lines.size() + engine_.log().DroppedCount();
    std::string fault;
    for (std::size_t i = linesSeen_; i < total; ++i) {
        if (i < engine_.log().DroppedCount()) continue;
        const auto& line = lines[i - engine_.log().DroppedCount()];
        if (line.level == Platform::LogLevel::Error && fault.empty()) fault = "error logged: " + line.text;
    }
    linesSeen_ = total;
    return fault;
}

std::string Invariants::NonFiniteInTrace() const {
    nlohmann::json trace;
    trace["objects"] = Platform::HeadlessRun::DescribeObjects(engine_, {});
    if (const Plenara::Game* game = Plenara::Game::Instance(engine_)) game->ReportState(trace["game"]);
    const std::string path = FindNonFinite(trace, "");
    return path.empty() ? "" : "the trace holds a number that is not finite at " + path;
}

std::string Invariants::AtRest() {
    const Plenara::Game& game = *Plenara::Game::Instance(engine_);
    const Plenara::Character* creature = game.character();
    // Only a level in play, its opening done and nothing falling, is at rest.
    if (!creature || game.state() != Plenara::GameState::InProgress || game.inputDisabled() || creature->isFalling) {
        return {};
    }
    // Counted before the checks, so a rest that fails them is included.
    ++restsChecked_;
    const Vector3 at = creature->transform().position();
    // Face centres lie half a cell from block centres, hence the spacing of 0.5; boxes below must
    // sit on whole cells.
    if (!OnGrid(at, 0.5f)) return "at rest the creature is off the grid at " + Where(at);
    if (!OnWorldAxis(creature->transform().up())) return "at rest the creature's up is off the world axes";
    const std::size_t depth = creature->undoSteps().size();
    if (depth == 0) return "the creature's undo stack lost the level's start";
    if (game.undoSteps().size() != depth) {
        return "undo depths differ: camera " + std::to_string(game.undoSteps().size()) + ", creature " +
               std::to_string(depth);
    }
    for (const Plenara::PhysicsObject* box : game.physicsObjects()) {
        const std::string name = box->gameObject().name;
        // Depth is compared before disabled and falling boxes are skipped: their place may be off
        // the grid, but their undo stack must still match.
        if (box->undoSteps().size() != depth) {
            return "undo depths differ: " + name + " " + std::to_string(box->undoSteps().size()) + ", creature " +
                   std::to_string(depth);
        }
        if (!box->isEnabled() || box->isFalling()) continue;
        const Vector3 p = box->transform().position();
        if (!OnGrid(p, 1.0f)) return "at rest " + name + " is off the grid at " + Where(p);
        if (!OnWorldAxis(box->transform().up())) return "at rest " + name + "'s up is off the world axes";
    }
    return {};
}

}  // namespace Monkey
