#pragma once
// The fast solver's model of a level: a state is the creature (with the
// camera's quarter turn) and every box's cell, and a swipe's successor comes
// from the game itself, played as rarely as can be.
//
// The creature's move for a swipe is played once per creature state on a
// copy of the level with every box taken out ("the walk"), and the cells its
// body passes through on the way are kept with it. That walk is the answer
// for every state with the same creature whose boxes all lie outside those
// cells and their neighbours, as long as the walk keeps the creature's way
// up: a box at rest far from the creature does not move (boxes fall only
// when pushed, when their support moves, or when the creature's way up
// turns, which turns their gravity), and nothing the creature meets reaches
// further than the neighbouring cell. Every other swipe (a box within reach,
// the way up turning with boxes in play, a walk into the void, which looks
// a hundred blocks down) is played by the game on the whole state. The
// differential test holds this against the game on every shipped level and
// thousands of made-up ones.
//
// A swipe played on a whole state is remembered by what it can have met:
// the creature, the swipe and the boxes in the cells its walk came near and
// the cells beside those. When the creature kept its way up and every box
// that moved stayed near the walk (no box went over the void), the same
// creature with the same boxes there moves them the same way whatever the
// other boxes are: they rest where nothing moved, so nothing of theirs was
// read. Such a play is answered from memory next time.
//
// A walk that turns the creature's way up turns every box's gravity, and
// after the step every box falls its new way. With no box near the walk and
// no box or creature in the line a box falls along, each box falls alone:
// where it comes to rest (or that it falls out of the level) is played once
// per place and gravity on the level with that box only, and remembered.

#include "game/level/Swipe.h"
#include "game/undo/LevelSnapshot.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {
class Engine;
}

namespace Plenara {

class Game;
struct LevelDescription;

// Everything of a state but the boxes, kept bit for bit as the game left it.
struct SolverAgent {
    CreatureState creature;
    float cameraTarget = 0.0f;
};

// A box as the state keeps it: the id of its exact place in the model's
// table of places, or OUT_OF_PLAY.
using BoxCode = std::uint64_t;

struct SolverOutcome {
    enum class Kind : std::uint8_t {
        Endless,    // the step never comes to rest: it leads nowhere
        Reached,    // a state at rest
        Completed,  // the level is passed
    };
    Kind kind = Kind::Endless;
    bool played = false;  // the game played it on the whole state
    SolverAgent agent;
};

class SolverModel {
public:
    static constexpr BoxCode OUT_OF_PLAY = ~BoxCode{0};

    // `pushing` false: the boxes stand like walls. The level is built once
    // here; `Ready()` says whether it has a creature and comes to rest.
    SolverModel(const LevelDescription& level, bool pushing = true);
    ~SolverModel();
    SolverModel(const SolverModel&) = delete;
    SolverModel& operator=(const SolverModel&) = delete;

    bool Ready() const { return ready_; }
    std::size_t BoxCount() const { return boxRotations_.size(); }
    // The level at rest after it has opened, as the game has it.
    const LevelSnapshot& Start() const { return start_; }
    bool StartCompleted() const { return startCompleted_; }
    // Puts `snapshot` into the level and lets it come to rest: the state a
    // search from there starts with, and whether it is already passed.
    LevelSnapshot Settled(const LevelSnapshot& snapshot, bool& completed);

    // The agent table: one id per distinct creature state. Not thread safe.
    std::uint32_t Intern(const SolverAgent& agent);
    const SolverAgent& Agent(std::uint32_t id) const { return agents_[id].agent; }
    // The grid part of the creature's state (half cells of its place and way
    // up), as the reference solver files states.
    std::uint64_t AgentKey(std::uint32_t id) const { return agents_[id].key; }
    // A box's place, kept bit for bit (a box may rest a hair off the grid, or
    // half a cell off it against the creature). Thread safe.
    BoxCode Encode(const BoxState& box);
    // The half cells of a box's place, as the reference solver files it.
    std::uint64_t BoxKey(BoxCode code) const { return code == OUT_OF_PLAY ? OUT_OF_PLAY : Place(code).key; }
    void Encode(const LevelSnapshot& snapshot, SolverAgent& agent, BoxCode* boxes);
    LevelSnapshot Snapshot(const SolverAgent& agent, const BoxCode* boxes) const;

    // Makes sure the walks of the given agents are known, played on up to
    // `threads` copies of the level side by side.
    void PrepareWalks(const std::vector<std::uint32_t>& agents, int threads);
    bool WalksKnown(std::uint32_t agent) const { return agents_[agent].walksKnown; }
    // The successor of (agent, boxes) for a swipe, its boxes written to
    // `boxesAfter`; the agent's walks must be known. `worker` names the copy
    // of the level a swipe the model cannot answer is played on: one per
    // thread, below `threads` of the last PrepareWalks or EnsureWorkers.
    SolverOutcome Step(int worker, std::uint32_t agent, const BoxCode* boxes, int swipe, BoxCode* boxesAfter);
    void EnsureWorkers(int count);

    // The way a swipe walks from `state` (LevelHints' arrow).
    Platform::Vector3 StepDirection(const LevelSnapshot& state, Swipe swipe);

    // How many swipes the game played: the walks, and whole states.
    std::size_t WalksPlayed() const { return walksPlayed_; }
    std::size_t StatesPlayed() const;

private:
    struct Walk {
        SolverOutcome::Kind kind = SolverOutcome::Kind::Endless;
        bool local = false;     // kept the way up, never over the void
        bool overVoid = false;  // went over the void, which looks a hundred blocks down
        SolverAgent end;
        std::vector<std::uint64_t> reach;   // sorted cells the body came near
        std::vector<std::uint64_t> around;  // those and the cells beside them
    };
    struct AgentEntry {
        SolverAgent agent;
        std::uint64_t key = 0;
        bool walksKnown = false;
        std::array<Walk, 4> walks;
    };
    struct Worker;
    struct Remembered {
        SolverOutcome::Kind kind = SolverOutcome::Kind::Reached;
        SolverAgent agent;
        std::vector<std::pair<BoxCode, BoxCode>> moved;  // place before, place after
    };
    struct BoxPlace {
        Platform::Vector3 position{0.0f};
        std::uint64_t key = 0;   // half cells
        std::uint64_t cell = 0;  // the cell, when the place is exactly one
        bool onGrid = false;
    };
    // Places are filed in blocks that never move, so that threads read the
    // places filed before while one files a new one.
    static constexpr std::size_t PLACE_BLOCK = 1 << 14;
    const BoxPlace& Place(BoxCode code) const { return placeBlocks_[code / PLACE_BLOCK][code % PLACE_BLOCK]; }

    Worker& WorkerAt(int index);
    Walk PlayWalk(Worker& worker, const SolverAgent& agent, int swipe);
    SolverOutcome PlayState(Worker& worker, const SolverAgent& agent, const BoxCode* boxes, int swipe,
                            BoxCode* boxesAfter);
    bool WithinReach(const Walk& walk, const BoxCode* boxes) const;
    // The memory's key for a play: the agent, the swipe and the boxes near
    // the walk; empty when a box is off the grid.
    std::string MemoryKey(std::uint32_t agent, int swipe, const Walk& walk, const BoxCode* boxes) const;
    // Every box falling alone along the gravity the walk leaves: false when
    // one cannot be answered so (its line holds another box or the creature,
    // or it would ride stairs).
    bool FallAlone(int worker, const Walk& walk, const BoxCode* boxes, BoxCode* boxesAfter);
    BoxCode PlayFall(Worker& worker, const SolverAgent& agent, BoxCode box, bool& alone);
    bool Rememberable(const SolverAgent& before, const Walk& walk, const SolverOutcome& outcome, const BoxCode* boxes,
                      const BoxCode* boxesAfter) const;
    // A box resting on stairs whose steps face its gravity: its ride was
    // blocked when it last ran and may go on at the next step, wherever the
    // creature is.
    bool RideWaits(const SolverAgent& agent, const BoxCode* boxes) const;
    // Every box in play lies on a block or on another box in the creature's
    // gravity. One whose support has gone falls when the game next looks,
    // which only the game can say.
    bool AllBoxesRest(const SolverAgent& agent, const BoxCode* boxes) const;
    bool OnFacingStairs(const Platform::Vector3& position, const Platform::Vector3& gravity) const;

    std::shared_ptr<const LevelDescription> level_;
    bool pushing_ = true;
    bool ready_ = false;
    LevelSnapshot start_;
    bool startCompleted_ = false;
    std::vector<Platform::Quaternion> boxRotations_;
    // Stairs blocks by cell: their way up and their right.
    std::unordered_map<std::uint64_t, std::pair<Platform::Vector3, Platform::Vector3>> stairs_;
    std::vector<std::uint64_t> solid_;  // blocks and stairs blocks, sorted
    std::vector<std::unique_ptr<Worker>> workers_;
    std::vector<AgentEntry> agents_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> agentIds_;  // hash of the bits -> ids
    std::size_t walksPlayed_ = 0;
    std::vector<std::unique_ptr<BoxPlace[]>> placeBlocks_;
    std::size_t placeCount_ = 0;
    std::unordered_map<std::uint64_t, std::vector<BoxCode>> placeIds_;  // hash of the bits -> ids
    std::unique_ptr<std::mutex> placeLock_;
    std::unordered_map<std::string, Remembered> remembered_;
    std::unique_ptr<std::shared_mutex> rememberedLock_;
    // (place, gravity) -> where the box comes to rest; OUT_OF_PLAY - 1: not alone.
    std::unordered_map<std::uint64_t, BoxCode> falls_;
    std::unique_ptr<std::shared_mutex> fallsLock_;
};

}  // namespace Plenara
