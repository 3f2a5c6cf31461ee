/*
 * Answers what a swipe does to a level state by playing it in private engine copies, and avoids
 * the play when an earlier one already settles the answer. The order of use is construction,
 * Ready(), Intern, PrepareWalks, then Step, with a separate worker index for each thread. Step
 * tries the box-free walk, then lone falls, then the memory of earlier plays, and last the game on
 * the whole state. Steps read the agent table and its walks without a lock, so Intern and
 * PrepareWalks must not overlap them. Box places, remembered plays and falls are added while steps
 * run, each table under its own lock.
 */
#include "game/level/SolverModel.h"

#include "game/GameComponents.h"
#include "game/boxes/PhysicsObject.h"
#include "game/level/Game.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelSolver.h"
#include "game/walk/Character.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace Plenara {

namespace {

// Building a level fills process-wide caches (the prop and block meshes), so
// copies of the level are built one at a time, whichever thread asks.
std::mutex& BuildLock() {
    // One mutex serves all models in the process, not one per model, because the caches it guards
    // are shared too. C++ initialises it once even when several threads arrive together.
    static std::mutex lock;
    return lock;
}

// Boxes taken out of play wait here, far from anything a step could meet.
const Platform::Vector3 AWAY{0.0f, -10000.0f, 0.0f};

// Each coordinate takes 16 bits, so cells from -32768 to 32767 stay distinct. Going through uint16
// first keeps a negative value's sign bits out of its neighbours: (-1, 2, 3) becomes
// 0xFFFF00020003. The top 16 bits stay zero, which Intern relies on when it shifts the result.
// Negative coordinates sort after positive ones, which does not matter to searches that use the
// same order.
std::uint64_t PackCell(int x, int y, int z) {
    const auto field = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)); };
    return field(x) << 32 | field(y) << 16 | field(z);
}

// Doubling before rounding keeps half-cell positions apart: 1.5 gives 3 while 1 gives 2. An axis
// vector such as (0, 1, 0) becomes (0, 2, 0).
Platform::Vector3 HalfCells(const Platform::Vector3& v) { return Platform::Math::RoundHalfEven(v * 2.0f); }

// Folds twelve floats byte by byte into a bucket number. Two agents may share a hash, since Intern
// compares the full bits before it reuses an id.
std::uint64_t HashBits(const SolverAgent& agent) {
    unsigned char bytes[sizeof(float) * 12];
    const float values[12] = {
        agent.creature.position.x,           agent.creature.position.y,           agent.creature.position.z,
        agent.creature.rotation.w,           agent.creature.rotation.x,           agent.creature.rotation.y,
        agent.creature.rotation.z,           agent.creature.modelLocalRotation.w, agent.creature.modelLocalRotation.x,
        agent.creature.modelLocalRotation.y, agent.creature.modelLocalRotation.z, agent.cameraTarget};
    std::memcpy(bytes, values, sizeof(bytes));
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

// Bit for bit: a restore must give back exactly the state the game left.
bool SameBits(const SolverAgent& a, const SolverAgent& b) {
    return std::memcmp(&a.creature, &b.creature, sizeof(CreatureState)) == 0 &&
           std::memcmp(&a.cameraTarget, &b.cameraTarget, sizeof(float)) == 0;
}

std::uint64_t CellOf(const Platform::Vector3& point) {
    const Platform::Vector3 c = Platform::Math::RoundHalfEven(point);
    return PackCell(static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.z));
}

// Undoes PackCell for one field, with shift 32 for x, 16 for y and 0 for z. The cast through int16
// brings the sign back, so 0xFFFF reads as -1.
int FieldOf(std::uint64_t code, int shift) {
    return static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint16_t>((code >> shift) & 0xffff)));
}

// The cells and every cell beside them, edges and corners included, sorted.
std::vector<std::uint64_t> WithNeighbours(const std::vector<std::uint64_t>& cells) {
    // One cell yields 27. Two cells side by side yield 54 entries, of which 36 remain once
    // duplicates go. The result must stay sorted, because callers look cells up with
    // binary_search.
    std::vector<std::uint64_t> out;
    out.reserve(27 * cells.size());
    for (std::uint64_t cell : cells) {
        const int x = FieldOf(cell, 32);
        const int y = FieldOf(cell, 16);
        const int z = FieldOf(cell, 0);
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dz = -1; dz <= 1; ++dz) out.push_back(PackCell(x + dx, y + dy, z + dz));
            }
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

// A private copy of the level and what is counted on it. The engine owns the level and `game` only
// points into it, so the pointer must be fetched again whenever the engine is replaced. One thread
// at a time may use a worker, as each play overwrites its whole state.
struct SolverModel::Worker {
    std::unique_ptr<Platform::Engine> engine;
    Game* game = nullptr;
    bool spent = false;  // the level was passed in it: build it anew
    std::size_t statesPlayed = 0;
    LevelSnapshot scratch;
};

// The place directory gets its full 65536 slots here and never grows, so Place() can index it
// without a lock while Encode adds blocks. With 16384 places to a block that makes room for 2^30
// places.
SolverModel::SolverModel(const LevelDescription& level, bool pushing)
    : level_(std::make_shared<LevelDescription>(level)),
      pushing_(pushing),
      placeBlocks_(1 << 16),
      placeLock_(std::make_unique<std::mutex>()),
      rememberedLock_(std::make_unique<std::shared_mutex>()),
      fallsLock_(std::make_unique<std::shared_mutex>()) {
    for (const auto& [cell, kind] : level.cells) {
        // Stairs count as support like any other block. Boxes are left out because they move;
        // AllBoxesRest takes their cells from the state instead.
        if (kind != CellKind::Box) solid_.push_back(PackCell(cell.x, cell.y, cell.z));
        if (kind != CellKind::Stairs) continue;
        StairsOrientation orientation;
        // Stairs without an entry of their own keep the default orientation.
        if (const auto it = level.stairs.find(cell); it != level.stairs.end()) orientation = it->second;
        stairs_[PackCell(cell.x, cell.y, cell.z)] = {Platform::Vector3(orientation.up),
                                                     Platform::Vector3(orientation.right)};
    }
    std::sort(solid_.begin(), solid_.end());
    Worker& first = WorkerAt(0);
    // Leaving early keeps ready_ false. Settled, StepDirection and the plays use worker.game
    // without a null check, so they need a model that is Ready().
    if (!first.game || !first.game->character() || !first.game->IsIdle()) return;
    start_ = first.game->TakeSnapshot();
    startCompleted_ = first.game->state() == GameState::LevelCompleted;
    if (startCompleted_) first.spent = true;
    // Fixes the number and order of boxes for the model's lifetime: each BoxCode array has this
    // length, and entry i is the same box throughout. Snapshot takes rotations from here, as a
    // box's code holds only its place.
    for (const BoxState& box : start_.boxes) boxRotations_.push_back(box.rotation);
    ready_ = true;
}

// Defined here because destroying the workers needs the complete Worker type, which the header
// only declares.
SolverModel::~SolverModel() = default;

// Returns the copy at `index`, building it on first use and again once the level was passed in it.
// A rebuild replaces the contents in place, so a Worker reference survives it but a Game pointer
// taken earlier does not. Growing workers_ would disturb other threads, so EnsureWorkers has to
// create the slots before threads ask for them.
SolverModel::Worker& SolverModel::WorkerAt(int index) {
    const auto at = static_cast<std::size_t>(index);
    if (workers_.size() <= at) workers_.resize(at + 1);
    std::unique_ptr<Worker>& worker = workers_[at];
    if (!worker) worker = std::make_unique<Worker>();
    if (worker->engine && !worker->spent) return *worker;
    const std::size_t played = worker->statesPlayed;
    const std::lock_guard<std::mutex> hold(BuildLock());
    *worker = Worker{};
    // The count outlives the rebuild, otherwise StatesPlayed would drop each time a level is
    // passed.
    worker->statesPlayed = played;
    worker->engine = std::make_unique<Platform::Engine>();
    RegisterGameComponents(*worker->engine);
    LevelBuilder::Build(*worker->engine, *level_);
    for (PhysicsObject* box : worker->engine->FindObjectsOfType<PhysicsObject>()) box->pushable = pushing_;
    worker->engine->Frame(1.0f / 60.0f);
    worker->game = Game::Instance(*worker->engine);
    if (worker->game && worker->game->character()) {
        worker->game->SettleEntry();  // the level takes no swipe while it opens
        worker->game->Settle();
    }
    return *worker;
}

// Runs on the calling thread, so workers_ has reached its size before helpers index it. It also
// rebuilds spent copies among the first `count`.
void SolverModel::EnsureWorkers(int count) {
    for (int i = 0; i < count; ++i) WorkerAt(i);
}

std::size_t SolverModel::StatesPlayed() const {
    std::size_t played = 0;
    for (const auto& worker : workers_) played += worker ? worker->statesPlayed : 0;
    return played;
}

// Works on copy 0 and so must not run beside a Step that uses worker 0. When the snapshot settles
// into a passed level, the copy is marked spent and the next WorkerAt(0) builds a new one.
LevelSnapshot SolverModel::Settled(const LevelSnapshot& snapshot, bool& completed) {
    Worker& worker = WorkerAt(0);
    worker.game->RestoreSnapshot(snapshot);
    worker.game->SettleEntry();
    worker.game->Settle();
    completed = worker.game->state() == GameState::LevelCompleted;
    if (completed) worker.spent = true;
    return worker.game->TakeSnapshot();
}

Platform::Vector3 SolverModel::StepDirection(const LevelSnapshot& state, Swipe swipe) {
    Worker& worker = WorkerAt(0);
    worker.game->RestoreSnapshot(state);
    return worker.game->StepDirection(swipe);
}

// Ids are given by exact bits, so two agents a hair apart get different ids though their grid keys
// may agree. Adding an entry can move the whole table, which makes earlier references into agents_
// invalid.
std::uint32_t SolverModel::Intern(const SolverAgent& agent) {
    std::vector<std::uint32_t>& ids = agentIds_[HashBits(agent)];
    for (std::uint32_t id : ids) {
        if (SameBits(agents_[id].agent, agent)) return id;
    }
    AgentEntry entry;
    entry.agent = agent;
    const Platform::Vector3 p = HalfCells(agent.creature.position);
    const Platform::Vector3 u = HalfCells(agent.creature.rotation * Platform::Math::Up);
    // The 48-bit place moves up by 12 bits to leave four for each part of the up vector. Half-cell
    // axis values run from -2 to 2, and adding 8 makes them 6 to 10, so they fit without a sign:
    // up (0, 1, 0) is stored as 0x8A8.
    entry.key = PackCell(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z)) << 12;
    for (int axis = 0; axis < 3; ++axis) {
        entry.key |= static_cast<std::uint64_t>(static_cast<int>(u[axis]) + 8) << (4 * (2 - axis));
    }
    agents_.push_back(std::move(entry));
    ids.push_back(static_cast<std::uint32_t>(agents_.size() - 1));
    return ids.back();
}

// Gives one id per exact position. The lookup and the insertion share one lock, so two threads
// that meet the same new place cannot file it twice.
BoxCode SolverModel::Encode(const BoxState& box) {
    if (!box.inPlay) return OUT_OF_PLAY;
    std::uint64_t hash = 1469598103934665603ull;
    unsigned char bytes[sizeof(Platform::Vector3)];
    std::memcpy(bytes, &box.position, sizeof(bytes));
    for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
    const std::lock_guard<std::mutex> hold(*placeLock_);
    std::vector<BoxCode>& ids = placeIds_[hash];
    for (BoxCode id : ids) {
        if (std::memcmp(&Place(id).position, &box.position, sizeof(Platform::Vector3)) == 0) return id;
    }
    const BoxCode id = placeCount_++;
    if (id / PLACE_BLOCK >= placeBlocks_.size()) return OUT_OF_PLAY;  // never: a billion places
    if (!placeBlocks_[id / PLACE_BLOCK]) placeBlocks_[id / PLACE_BLOCK] = std::make_unique<BoxPlace[]>(PLACE_BLOCK);
    BoxPlace& place = placeBlocks_[id / PLACE_BLOCK][id % PLACE_BLOCK];
    place.position = box.position;
    const Platform::Vector3 h = HalfCells(box.position);
    place.key = PackCell(static_cast<int>(h.x), static_cast<int>(h.y), static_cast<int>(h.z));
    const Platform::Vector3 c = Platform::Math::RoundHalfEven(box.position);
    // Only an exact match counts: 3.0 is on the grid, 3.0001 is not. The cell below is filled in
    // either way by rounding, so readers check onGrid before they rely on it.
    place.onGrid = c == box.position;
    place.cell = PackCell(static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.z));
    ids.push_back(id);
    return id;
}

// `boxes` must have room for every box of the snapshot. Codes are written in the snapshot's order,
// which has to be the order of boxRotations_.
void SolverModel::Encode(const LevelSnapshot& snapshot, SolverAgent& agent, BoxCode* boxes) {
    agent.creature = snapshot.creature;
    agent.cameraTarget = snapshot.cameraTarget;
    for (std::size_t i = 0; i < snapshot.boxes.size(); ++i) boxes[i] = Encode(snapshot.boxes[i]);
}

LevelSnapshot SolverModel::Snapshot(const SolverAgent& agent, const BoxCode* boxes) const {
    LevelSnapshot snapshot;
    snapshot.creature = agent.creature;
    snapshot.cameraTarget = agent.cameraTarget;
    snapshot.boxes.resize(boxRotations_.size());
    for (std::size_t i = 0; i < boxRotations_.size(); ++i) {
        BoxState& box = snapshot.boxes[i];
        box.rotation = boxRotations_[i];
        box.inPlay = boxes[i] != OUT_OF_PLAY;
        box.position = box.inPlay ? Place(boxes[i]).position : AWAY;
    }
    return snapshot;
}

// Plays one swipe with all boxes put away and records where the body went. The result depends on
// the agent and the swipe alone, which lets Step use it again under many box layouts.
SolverModel::Walk SolverModel::PlayWalk(Worker& worker, const SolverAgent& agent, int swipe) {
    Walk walk;
    std::vector<BoxCode> none(boxRotations_.size(), OUT_OF_PLAY);
    Game& game = *worker.game;
    game.RestoreSnapshot(Snapshot(agent, none.data()));
    const Platform::Vector3 up = agent.creature.rotation * Platform::Math::Up;
    Character& creature = *game.character();
    walk.local = true;
    const auto sample = [&] {
        const Platform::Vector3 p = creature.transform().position();
        const Platform::Vector3 u = creature.transform().rotation() * Platform::Math::Up;
        // Both flags stick: one frame over the void or one frame tilted more than about eight
        // degrees (a dot product of 0.99) makes the walk non-local, even if the creature ends
        // upright.
        walk.overVoid = walk.overVoid || creature.fallingIntoTheVoid();
        walk.local = walk.local && Platform::Math::Dot(u, up) > 0.99f && !walk.overVoid;
        // Two heights along the creature's own up axis stand for its body. They can fall into
        // different cells: from height 0 they are 0.25 and 0.55, which round to cells 0 and 1.
        for (const float along : {0.25f, 0.55f}) {
            const std::uint64_t cell = CellOf(p + along * u);
            if (std::find(walk.reach.begin(), walk.reach.end(), cell) == walk.reach.end()) walk.reach.push_back(cell);
        }
    };
    sample();
    game.InputMove(LevelSolver::SWIPES[swipe]);
    const float step = game.FrameStep();
    bool settled = false;
    // Idleness is tested before each frame, so a swipe that starts no movement ends here with only
    // the first sample. The test after the loop covers a level that came to rest on the very last
    // frame.
    for (int frames = 0; frames < Game::SETTLE_FRAME_LIMIT; ++frames) {
        if (game.IsIdle()) {
            settled = true;
            break;
        }
        worker.engine->Frame(step);
        sample();
    }
    settled = settled || game.IsIdle();
    walk.reach = WithNeighbours(walk.reach);  // the body's cells, then what it can touch from them
    // `reach` now extends one cell from the body and `around` two. The first decides whether a box
    // could be met, the second which boxes belong in a memory key.
    walk.around = WithNeighbours(walk.reach);
    // The kind stays Endless and `end` is not filled in. Clearing `local` keeps Step from using
    // this walk while boxes are in play.
    if (!settled) {
        walk.local = false;
        return walk;
    }
    const LevelSnapshot after = game.TakeSnapshot();
    walk.end.creature = after.creature;
    walk.end.cameraTarget = after.cameraTarget;
    walk.kind = SolverOutcome::Kind::Reached;
    if (game.state() == GameState::LevelCompleted) {
        walk.kind = SolverOutcome::Kind::Completed;
        worker.spent = true;
    }
    return walk;
}

void SolverModel::PrepareWalks(const std::vector<std::uint32_t>& agents, int threads) {
    std::vector<std::uint32_t> unknown;
    for (std::uint32_t id : agents) {
        if (!agents_[id].walksKnown) unknown.push_back(id);
    }
    std::sort(unknown.begin(), unknown.end());
    // Duplicates must go, or two threads could write the walks of one entry at the same time.
    unknown.erase(std::unique(unknown.begin(), unknown.end()), unknown.end());
    if (unknown.empty()) return;
    // A helper has to be worth at least eight agents: 20 unknown agents with 4 threads allowed
    // give 2 workers, and 7 give 1.
    const int count = std::max(1, std::min(threads, static_cast<int>(unknown.size() / 8)));
    EnsureWorkers(count);
    const auto play = [this, &unknown, count](int w) {
        // Worker w takes every count-th agent from w on, so with two workers one has entries 0, 2,
        // 4 and the other 1, 3, 5. No entry is shared, so the walks are written without a lock.
        for (std::size_t i = static_cast<std::size_t>(w); i < unknown.size(); i += static_cast<std::size_t>(count)) {
            AgentEntry& entry = agents_[unknown[i]];
            for (int s = 0; s < 4; ++s)
                entry.walks[static_cast<std::size_t>(s)] = PlayWalk(WorkerAt(w), entry.agent, s);
            entry.walksKnown = true;
        }
    };
    std::vector<std::thread> helpers;
    for (int w = 1; w < count; ++w) helpers.emplace_back(play, w);
    play(0);
    // The helpers hold references to `unknown` and `play`, so they must finish before this
    // function returns.
    for (std::thread& helper : helpers) helper.join();
    walksPlayed_ += 4 * unknown.size();
}

bool SolverModel::WithinReach(const Walk& walk, const BoxCode* boxes) const {
    for (std::size_t i = 0; i < boxRotations_.size(); ++i) {
        if (boxes[i] == OUT_OF_PLAY) continue;
        const BoxPlace& place = Place(boxes[i]);
        if (!place.onGrid) return true;  // off the grid: let the game say
        if (std::binary_search(walk.reach.begin(), walk.reach.end(), place.cell)) return true;
    }
    return false;
}

// `g` points the way things fall, so position + g is the supporting cell. For stairs with up (0,
// 1, 0) and right (1, 0, 0), gravity (0, -1, 0) and (1, 0, 0) count as facing, while (-1, 0, 0)
// does not.
bool SolverModel::OnFacingStairs(const Platform::Vector3& position, const Platform::Vector3& g) const {
    const Platform::Vector3 c = Platform::Math::RoundHalfEven(position + g);
    const auto it = stairs_.find(PackCell(static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.z)));
    if (it == stairs_.end()) return false;
    return Platform::Math::Dot(g, -it->second.first) > 0.9f || Platform::Math::Dot(g, it->second.second) > 0.9f;
}

bool SolverModel::RideWaits(const SolverAgent& agent, const BoxCode* boxes) const {
    if (stairs_.empty()) return false;
    const Platform::Vector3 g = Platform::Math::RoundHalfEven(agent.creature.rotation * -Platform::Math::Up);
    for (std::size_t i = 0; i < boxRotations_.size(); ++i) {
        if (boxes[i] != OUT_OF_PLAY && OnFacingStairs(Place(boxes[i]).position, g)) return true;
    }
    return false;
}

// A box may rest on another box, since each is checked in turn and a stack passes only if its
// lowest one has a block beneath. A box off the grid gives false, because its support cannot be
// read from cells.
bool SolverModel::AllBoxesRest(const SolverAgent& agent, const BoxCode* boxes) const {
    const Platform::Vector3 g = Platform::Math::RoundHalfEven(agent.creature.rotation * -Platform::Math::Up);
    std::vector<std::uint64_t> boxCells;
    for (std::size_t i = 0; i < boxRotations_.size(); ++i) {
        if (boxes[i] == OUT_OF_PLAY) continue;
        const BoxPlace& place = Place(boxes[i]);
        if (!place.onGrid) return false;
        boxCells.push_back(place.cell);
    }
    for (std::size_t i = 0; i < boxRotations_.size(); ++i) {
        if (boxes[i] == OUT_OF_PLAY) continue;
        const Platform::Vector3 below = Platform::Math::RoundHalfEven(Place(boxes[i]).position + g);
        const std::uint64_t cell =
            PackCell(static_cast<int>(below.x), static_cast<int>(below.y), static_cast<int>(below.z));
        if (!std::binary_search(solid_.begin(), solid_.end(), cell) &&
            std::find(boxCells.begin(), boxCells.end(), cell) == boxCells.end())
            return false;
    }
    return true;
}

// The tests run from cheapest to dearest, and each shortcut must give what the game would. When
// the outcome is Endless, `boxesAfter` may be unwritten or partly written, so read it only for the
// other kinds.
SolverOutcome SolverModel::Step(int worker, std::uint32_t agent, const BoxCode* boxes, int swipe, BoxCode* boxesAfter) {
    const AgentEntry& entry = agents_[agent];
    const Walk& walk = entry.walks[static_cast<std::size_t>(swipe)];
    // The shortcuts all assume that boxes lie still until something touches them. A box about to
    // fall breaks that, so the game plays the state.
    if (!AllBoxesRest(entry.agent, boxes)) return PlayState(WorkerAt(worker), entry.agent, boxes, swipe, boxesAfter);
    bool anyInPlay = false;
    for (std::size_t i = 0; i < boxRotations_.size(); ++i) anyInPlay = anyInPlay || boxes[i] != OUT_OF_PLAY;
    // With no box in play the walk is the full answer, even if it turned or crossed the void.
    // Otherwise it must be local, meet no box and leave no stairs ride pending.
    if (!anyInPlay || (walk.local && !WithinReach(walk, boxes) && !RideWaits(entry.agent, boxes))) {
        std::copy(boxes, boxes + boxRotations_.size(), boxesAfter);
        SolverOutcome outcome;
        outcome.kind = walk.kind;
        outcome.agent = walk.end;
        return outcome;
    }
    // Covers a walk that turned gravity but met no box: the creature's part is known, and only the
    // falls remain. If FallAlone fails midway, the codes it wrote are overwritten once the play
    // below comes to rest.
    if (!walk.local && !walk.overVoid && walk.kind == SolverOutcome::Kind::Reached && !WithinReach(walk, boxes) &&
        !RideWaits(entry.agent, boxes) && FallAlone(worker, walk, boxes, boxesAfter)) {
        SolverOutcome outcome;
        outcome.kind = walk.kind;
        outcome.agent = walk.end;
        return outcome;
    }
    const std::string key = walk.local ? MemoryKey(agent, swipe, walk, boxes) : std::string();
    if (!key.empty()) {
        const std::shared_lock<std::shared_mutex> hold(*rememberedLock_);
        if (const auto it = remembered_.find(key); it != remembered_.end()) {
            const Remembered& play = it->second;
            for (std::size_t i = 0; i < boxRotations_.size(); ++i) {
                boxesAfter[i] = boxes[i];
                // Boxes are matched by place, not by index, so the entry also serves states where
                // other boxes stand there. Comparing with the original code stops moves from
                // chaining: given 5 to 6 and 6 to 7, the box at 5 ends at 6.
                for (const auto& [from, to] : play.moved) {
                    if (boxes[i] == from) boxesAfter[i] = to;
                }
            }
            SolverOutcome outcome;
            outcome.kind = play.kind;
            outcome.agent = play.agent;
            return outcome;
        }
    }
    const SolverOutcome outcome = PlayState(WorkerAt(worker), entry.agent, boxes, swipe, boxesAfter);
    if (!key.empty() && Rememberable(entry.agent, walk, outcome, boxes, boxesAfter)) {
        Remembered play;
        play.kind = outcome.kind;
        play.agent = outcome.agent;
        for (std::size_t i = 0; i < boxRotations_.size(); ++i) {
            if (boxes[i] != boxesAfter[i]) play.moved.emplace_back(boxes[i], boxesAfter[i]);
        }
        const std::unique_lock<std::shared_mutex> hold(*rememberedLock_);
        // Another thread may have played the same key meanwhile. emplace then keeps the entry
        // already there.
        remembered_.emplace(key, std::move(play));
    }
    return outcome;
}

// Combines separately played falls into one answer. Every box needs a line free of other boxes and
// the creature, otherwise the order of falling could matter. Returns false as soon as one box
// fails, leaving `boxesAfter` partly written.
bool SolverModel::FallAlone(int worker, const Walk& walk, const BoxCode* boxes, BoxCode* boxesAfter) {
    const Platform::Vector3 g = Platform::Math::RoundHalfEven(walk.end.creature.rotation * -Platform::Math::Up);
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        if (std::fabs(g[a]) > std::fabs(g[axis])) axis = a;
    }
    // Goes on only if gravity is exactly one unit along one axis, since the line test and the
    // gravity number below depend on it.
    if (std::fabs(g[axis]) != 1.0f || Platform::Math::Dot(g, g) != 1.0f) return false;
    const Platform::Vector3 up = -g;
    const Platform::Vector3 p = walk.end.creature.position;
    const Platform::Vector3 body[2] = {Platform::Math::RoundHalfEven(p + 0.25f * up),
                                       Platform::Math::RoundHalfEven(p + 0.55f * up)};
    // Whether `at` lies on the line a box at `from` falls along.
    const auto ahead = [&](const Platform::Vector3& from, const Platform::Vector3& at) {
        for (int a = 0; a < 3; ++a) {
            if (a != axis && at[a] != from[a]) return false;
        }
        // Strictly ahead, so a box is never in its own way. With gravity (0, -1, 0), a box at
        // height 5 has one at height 1 ahead: (1 - 5) * -1 = 4.
        return (at[axis] - from[axis]) * g[axis] > 0.0f;
    };
    const std::size_t count = boxRotations_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (boxes[i] == OUT_OF_PLAY) continue;
        const BoxPlace& place = Place(boxes[i]);
        if (!place.onGrid || ahead(place.position, body[0]) || ahead(place.position, body[1])) return false;
        for (std::size_t j = 0; j < count; ++j) {
            if (j != i && boxes[j] != OUT_OF_PLAY && ahead(place.position, Place(boxes[j]).position)) return false;
        }
    }
    // Numbers the six directions 0 to 5: +x, -x, +y, -y, +z, -z. Multiplying the place by 8 leaves
    // room for them, so place 10 falling along -y has key 83.
    const std::uint64_t gravity = static_cast<std::uint64_t>(2 * axis + (g[axis] < 0.0f ? 1 : 0));
    for (std::size_t i = 0; i < count; ++i) {
        if (boxes[i] == OUT_OF_PLAY) {
            boxesAfter[i] = OUT_OF_PLAY;
            continue;
        }
        const std::uint64_t key = boxes[i] * 8 + gravity;
        BoxCode rest = 0;
        bool known = false;
        {
            const std::shared_lock<std::shared_mutex> hold(*fallsLock_);
            if (const auto it = falls_.find(key); it != falls_.end()) {
                rest = it->second;
                known = true;
            }
        }
        if (!known) {
            bool alone = true;
            // No lock is held during the play, so other threads can keep reading falls. Two of
            // them may play the same fall, and the first one filed stays.
            rest = PlayFall(WorkerAt(worker), walk.end, boxes[i], alone);
            // Failure is remembered too, so the fall is not tried again. The marker differs from
            // OUT_OF_PLAY, which is a valid result for a box that fell out, and place ids stay far
            // below both.
            if (!alone) rest = OUT_OF_PLAY - 1;
            const std::unique_lock<std::shared_mutex> hold(*fallsLock_);
            falls_.emplace(key, rest);
        }
        if (rest == OUT_OF_PLAY - 1) return false;
        boxesAfter[i] = rest;
    }
    return true;
}

BoxCode SolverModel::PlayFall(Worker& worker, const SolverAgent& agent, BoxCode box, bool& alone) {
    ++worker.statesPlayed;
    std::vector<BoxCode> only(boxRotations_.size(), OUT_OF_PLAY);
    // Slot 0 stands in for whichever box is falling, as the result is filed by place and gravity
    // and not by box. The other boxes wait out of play.
    only[0] = box;
    Game& game = *worker.game;
    game.RestoreSnapshot(Snapshot(agent, only.data()));
    const Platform::Vector3 start = Place(box).position;
    PhysicsObject* falling = nullptr;
    for (PhysicsObject* candidate : worker.engine->FindObjectsOfType<PhysicsObject>()) {
        if (candidate->isEnabled() && candidate->transform().position() == start) falling = candidate;
    }
    if (!falling) {
        alone = false;
        return OUT_OF_PLAY;
    }
    // A box that rides stairs leaves its line, where others may stand in its
    // way; one that rests on stairs facing it had its ride blocked, maybe by
    // the creature.
    const Platform::Vector3 g = Platform::Math::RoundHalfEven(agent.creature.rotation * -Platform::Math::Up);
    const auto offLine = [&] {
        // Takes away the part of the movement along gravity and measures the rest. Moving (0, -3,
        // 0) under gravity (0, -1, 0) leaves 0; moving (1, -1, 0) leaves 1, so the box has left
        // its line.
        const Platform::Vector3 moved = falling->transform().position() - start;
        return glm::length(moved - g * Platform::Math::Dot(moved, g)) > 1e-3f;
    };
    // No swipe is entered here, so the fall is started by hand. The creature already stands where
    // the walk ended, with gravity turned.
    falling->ProcessGravity();
    const float step = game.FrameStep();
    for (int frames = 0; frames < Game::SETTLE_FRAME_LIMIT && !game.IsIdle() && alone; ++frames) {
        worker.engine->Frame(step);
        alone = !offLine();
    }
    if (!alone || !game.IsIdle()) {
        alone = false;
        return OUT_OF_PLAY;
    }
    const BoxState after = falling->CurrentState();
    if (!after.inPlay) return OUT_OF_PLAY;
    if (OnFacingStairs(after.position, g)) alone = false;
    return Encode(after);
}

// Near boxes are sorted so that their order in the state does not matter: places 7 and 3 give the
// same key as 3 and 7. The length is 5 bytes plus 8 per box, so a usable key is never empty and an
// empty one can mean that no memory applies.
std::string SolverModel::MemoryKey(std::uint32_t agent, int swipe, const Walk& walk, const BoxCode* boxes) const {
    std::vector<BoxCode> near;
    for (std::size_t i = 0; i < boxRotations_.size(); ++i) {
        if (boxes[i] == OUT_OF_PLAY) continue;
        const BoxPlace& place = Place(boxes[i]);
        if (!place.onGrid) return {};
        if (std::binary_search(walk.around.begin(), walk.around.end(), place.cell)) near.push_back(boxes[i]);
    }
    std::sort(near.begin(), near.end());
    std::string key(sizeof(agent) + 1 + near.size() * sizeof(BoxCode), '\0');
    std::memcpy(key.data(), &agent, sizeof(agent));
    key[sizeof(agent)] = static_cast<char>(swipe);
    if (!near.empty()) std::memcpy(key.data() + sizeof(agent) + 1, near.data(), near.size() * sizeof(BoxCode));
    return key;
}

// Decides whether a play depended only on what its key holds. The outcome kind is tested first,
// because an Endless play leaves `boxesAfter` unwritten.
bool SolverModel::Rememberable(const SolverAgent& before, const Walk& walk, const SolverOutcome& outcome,
                               const BoxCode* boxes, const BoxCode* boxesAfter) const {
    if (outcome.kind == SolverOutcome::Kind::Endless) return false;
    const Platform::Vector3 upBefore = HalfCells(before.creature.rotation * Platform::Math::Up);
    const Platform::Vector3 upAfter = HalfCells(outcome.agent.creature.rotation * Platform::Math::Up);
    if (upBefore != upAfter) return false;  // every box's gravity turned
    const auto near = [&walk](int x, int y, int z) {
        return std::binary_search(walk.around.begin(), walk.around.end(), PackCell(x, y, z));
    };
    for (std::size_t i = 0; i < boxRotations_.size(); ++i) {
        if (boxes[i] == boxesAfter[i]) continue;
        if (boxesAfter[i] == OUT_OF_PLAY) return false;  // it looked into the void
        const BoxPlace& from = Place(boxes[i]);
        const BoxPlace& to = Place(boxesAfter[i]);
        if (!to.onGrid || !std::binary_search(walk.reach.begin(), walk.reach.end(), to.cell)) return false;
        // Everything between where it was and where it came to rest was near.
        const int a[3] = {FieldOf(from.cell, 32), FieldOf(from.cell, 16), FieldOf(from.cell, 0)};
        const int b[3] = {FieldOf(to.cell, 32), FieldOf(to.cell, 16), FieldOf(to.cell, 0)};
        // Checks the whole block of cells spanned by the two places, since the path taken is not
        // known. Going from (1, 0, 0) to (2, 1, 0) tests four cells, and one outside `around` is
        // enough to refuse.
        for (int x = std::min(a[0], b[0]); x <= std::max(a[0], b[0]); ++x) {
            for (int y = std::min(a[1], b[1]); y <= std::max(a[1], b[1]); ++y) {
                for (int z = std::min(a[2], b[2]); z <= std::max(a[2], b[2]); ++z) {
                    if (!near(x, y, z)) return false;
                }
            }
        }
    }
    return true;
}

SolverOutcome SolverModel::PlayState(Worker& worker, const SolverAgent& agent, const BoxCode* boxes, int swipe,
                                     BoxCode* boxesAfter) {
    SolverOutcome outcome;
    outcome.played = true;
    ++worker.statesPlayed;
    Game& game = *worker.game;
    game.RestoreSnapshot(Snapshot(agent, boxes));
    game.InputMove(LevelSolver::SWIPES[swipe]);
    // A level that does not come to rest returns here with the kind still Endless and `boxesAfter`
    // untouched.
    if (game.Settle() < 0) return outcome;
    worker.scratch = game.TakeSnapshot();
    Encode(worker.scratch, outcome.agent, boxesAfter);
    outcome.kind = SolverOutcome::Kind::Reached;
    if (game.state() == GameState::LevelCompleted) {
        outcome.kind = SolverOutcome::Kind::Completed;
        // The snapshot is already taken, so the copy can be given up. The next WorkerAt for this
        // index rebuilds it before another state is restored.
        worker.spent = true;
    }
    return outcome;
}

}  // namespace Plenara
