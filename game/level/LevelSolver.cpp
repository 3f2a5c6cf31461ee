/*
 * Breadth-first search over the states of one Game, which is moved about as the search goes. Solve
 * keeps its nodes in one vector that is both the queue and the tree: each node names its parent by
 * index, and WayTo follows those indexes back to build the answer. StateKey decides which states
 * count as the same, and a step rule can reject a step or add its own memory to that key. A solved
 * search leaves the game completed, an unsolved one restores the starting snapshot.
 */
#include "game/level/LevelSolver.h"

#include "game/level/Game.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace Plenara {

namespace {

// The root is node 0 and is its own parent, so a walk back along `parent` must stop at index 0.
struct Node {
    LevelSnapshot snapshot;
    std::size_t parent = 0;
    Swipe swipe = Swipe::none;
    std::string memory;  // the restricting rule's, along the way here
};

// A coordinate in half cells, enough for a creature on a face and a box in a cell.
void AppendHalfCells(std::string& key, const Platform::Vector3& v) {
    // Rounding absorbs float noise: 1.5 and 1.4999 both become 3 and are stored as the bytes 03
    // 00. Sixteen bits hold coordinates up to about 16383 either side of zero.
    const Platform::Vector3 r = Platform::Math::RoundHalfEven(v * 2.0f);
    for (int axis = 0; axis < 3; ++axis) {
        const auto value = static_cast<std::int16_t>(r[axis]);
        key.push_back(static_cast<char>(value & 0xff));
        key.push_back(static_cast<char>((value >> 8) & 0xff));
    }
}

// The completing state is never stored as a node, so its swipe comes in as `last`. For a path 0,
// 3, 7 the loop collects the swipes last, s7, s3 and the states 7, 3, 0; both are then reversed,
// so states[i] is the one swipes[i] is played from.
void WayTo(const std::vector<Node>& nodes, std::size_t index, Swipe last, SolveResult& result) {
    std::vector<Swipe> swipes{last};
    std::vector<LevelSnapshot> states{nodes[index].snapshot};
    for (std::size_t i = index; i != 0; i = nodes[i].parent) {
        swipes.push_back(nodes[i].swipe);
        states.push_back(nodes[nodes[i].parent].snapshot);
    }
    result.swipes.assign(swipes.rbegin(), swipes.rend());
    result.states.assign(states.rbegin(), states.rend());
}

// The way a box moved across the creature's floor, as 1 + 2 * axis (+1 when
// towards minus); 0 when it did not move across it (it stood, or only fell).
char PushDirection(const Platform::Vector3& from, const Platform::Vector3& to, const Platform::Vector3& up) {
    Platform::Vector3 moved = to - from;
    // Taking out the part along `up` hides a fall: with up on y, a move of (1, -2, 0) becomes (1,
    // 0, 0) and gives 1, while (0, 0, -1) gives 6.
    moved -= up * Platform::Math::Dot(moved, up);
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        if (std::fabs(moved[a]) > std::fabs(moved[axis])) axis = a;
    }
    if (std::fabs(moved[axis]) < 0.5f) return 0;
    return static_cast<char>(1 + 2 * axis + (moved[axis] < 0.0f ? 1 : 0));
}

// Codes pair up as 1/2, 3/4 and 5/6, so flipping the lowest bit of code - 1 swaps the sign: 5
// gives 6 and 6 gives 5.
char Reversed(char direction) { return direction == 0 ? 0 : static_cast<char>(((direction - 1) ^ 1) + 1); }

}  // namespace

double SolveResult::StatesPerSecond() const {
    return seconds > 0.0 ? static_cast<double>(statesVisited) / seconds : 0.0;
}

std::string LevelSolver::StateKey(const LevelSnapshot& snapshot) {
    std::string key;
    key.reserve(12 + 6 * snapshot.boxes.size());
    AppendHalfCells(key, snapshot.creature.position);
    AppendHalfCells(key, snapshot.creature.rotation * Platform::Math::Up);
    for (const BoxState& box : snapshot.boxes) {
        if (box.inPlay) {
            AppendHalfCells(key, box.position);
        } else {
            // Six bytes, the length of a position, so the boxes that follow keep their offsets in
            // the key.
            key.append(6, '\x7f');  // out of play: wherever it fell
        }
    }
    return key;
}

StepRule LevelSolver::NeverFartherFrom(const Platform::Vector3& goal) {
    return [goal](const LevelSnapshot& before, const LevelSnapshot& after, std::string&) {
        // A hair of slack for float positions: a step round the goal at the same
        // distance is not a step away.
        return Platform::Math::Distance(after.creature.position, goal) <=
               Platform::Math::Distance(before.creature.position, goal) + 0.01f;
    };
}

StepRule LevelSolver::NoBoxPushedBack() {
    return [](const LevelSnapshot& before, const LevelSnapshot& after, std::string& memory) {
        // The root's memory is empty; this fills it with zeros on the first step and leaves later
        // entries alone.
        memory.resize(after.boxes.size(), 0);  // per box, the way it was last pushed
        const Platform::Vector3 up = before.creature.rotation * Platform::Math::Up;
        for (std::size_t i = 0; i < after.boxes.size(); ++i) {
            if (!before.boxes[i].inPlay || !after.boxes[i].inPlay) continue;
            const char pushed = PushDirection(before.boxes[i].position, after.boxes[i].position, up);
            if (pushed == 0) continue;
            if (pushed == Reversed(memory[i])) return false;
            memory[i] = pushed;
        }
        return true;
    };
}

SolveResult LevelSolver::Solve(const SolveLimits& limits) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto elapsed = [&start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    SolveResult result;
    game_.SettleEntry();  // the level takes no swipe while it opens
    game_.Settle();
    if (game_.state() == GameState::LevelCompleted) {
        result.solved = true;
        return result;
    }
    std::vector<Node> nodes{{game_.TakeSnapshot(), 0, Swipe::none, {}}};
    std::unordered_set<std::string> visited{StateKey(nodes.front().snapshot)};
    std::size_t expanded = 0;
    for (std::size_t next = 0; next < nodes.size(); ++next, ++expanded) {
        // Tested once per expansion, and one expansion adds at most four nodes, so a limit of 100
        // can end at 103.
        if (nodes.size() >= limits.maxStates || (limits.maxSeconds > 0.0 && elapsed() > limits.maxSeconds)) break;
        for (Swipe swipe : SWIPES) {
            // Each swipe starts from the parent's exact state, as the swipe before it has moved
            // the game on. Nodes are reached by index because push_back may move the vector's
            // storage.
            game_.RestoreSnapshot(nodes[next].snapshot);
            game_.InputMove(swipe);
            ++result.stepsPlayed;
            if (game_.Settle() < 0) continue;  // a step that never ends leads nowhere
            LevelSnapshot after = game_.TakeSnapshot();
            std::string memory = nodes[next].memory;
            // Checked before completion, so the winning step has to keep the rule too.
            if (limits.rule && !limits.rule(nodes[next].snapshot, after, memory)) continue;
            if (game_.state() == GameState::LevelCompleted) {
                result.solved = true;
                WayTo(nodes, next, swipe, result);
                break;
            }
            // The same place with another memory is another state, because the rule may allow
            // different steps from there.
            if (!visited.insert(StateKey(after) + memory).second) continue;
            nodes.push_back({std::move(after), next, swipe, std::move(memory)});
        }
        if (result.solved) {
            // The break skips the loop's own increment, so the node being expanded is counted
            // here.
            ++expanded;
            break;
        }
    }
    if (!result.solved) game_.RestoreSnapshot(nodes.front().snapshot);
    // A limit leaves the loop with nodes still waiting, so the two counts match only when the
    // queue ran dry.
    result.exhausted = !result.solved && expanded == nodes.size();
    result.statesVisited = nodes.size();
    result.seconds = elapsed();
    // The root is not a new state: 9 nodes after 4 expansions give 2.0.
    result.branching = expanded > 0 ? static_cast<double>(nodes.size() - 1) / static_cast<double>(expanded) : 0.0;
    return result;
}

}  // namespace Plenara
