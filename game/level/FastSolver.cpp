/*
 * Searches a level breadth first from one resting state, trying four swipes per state until a
 * goal, a limit or the last reachable state. Run takes the states in batches: SolverModel plays
 * the swipes of a batch, on several threads if asked, and the calling thread then files the
 * outcomes in Search. Search is queue and visited set in one, since a state's index is its place
 * in the order found and nothing is removed. Solve and SolveFrom end at the first goal, while
 * Explore goes on and records the edges in a graph.
 */
#include "game/level/FastSolver.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <unordered_map>

namespace Plenara {

namespace {

// Marks a free slot of the hash table, so it cannot also serve as a state's index.
constexpr std::uint32_t EMPTY = std::numeric_limits<std::uint32_t>::max();

// Folds one value into a running hash. The shifts of h make the order of the values count, not
// just which values occur.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

// The states found so far, flat: per state its agent, its boxes, the way
// back to the start and the restricting rule's memory.
struct FastSolver::Search {
    Search(SolverModel& m, std::size_t count) : model(m), boxCount(count) {}
    SolverModel& model;
    // The stride of `boxes`: with 3 boxes, state 4 owns the codes 12 to 14.
    std::size_t boxCount;
    std::vector<std::uint32_t> agent;
    std::vector<BoxCode> boxes;
    // The state each one was first reached from. The start names itself, so a walk back ends at
    // index 0 and not at a marker.
    std::vector<std::uint32_t> parent;
    std::vector<std::uint8_t> swipe;
    std::vector<std::uint32_t> memory;
    // The rule's memories, each text held once; states carry its index. Index 0 is the empty text,
    // which the start has.
    std::vector<std::string> memories{std::string()};
    std::unordered_map<std::string, std::uint32_t> memoryIds{{std::string(), 0}};
    // State indices under open addressing. The length must stay a power of two, since `& mask`
    // stands in for a remainder; Grow only doubles it.
    std::vector<std::uint32_t> slots = std::vector<std::uint32_t>(1024, EMPTY);

    std::size_t Size() const { return agent.size(); }
    // Points into the vector, so it holds only until an Add makes `boxes` reallocate.
    const BoxCode* BoxesOf(std::size_t node) const { return boxes.data() + node * boxCount; }

    // Built from the same keys that Same compares. A difference Same ignores must be ignored here
    // too, or one state would be filed twice.
    std::uint64_t Hash(std::uint64_t agentKey, std::uint32_t memoryId, const BoxCode* b) const {
        std::uint64_t h = Mix(agentKey, memoryId);
        for (std::size_t i = 0; i < boxCount; ++i) h = Mix(h, model.BoxKey(b[i]));
        return h * 0xff51afd7ed558ccdull;
    }
    bool Same(std::uint32_t node, std::uint64_t agentKey, std::uint32_t memoryId, const BoxCode* b) const {
        if (model.AgentKey(agent[node]) != agentKey || memory[node] != memoryId) return false;
        const BoxCode* known = BoxesOf(node);
        for (std::size_t i = 0; i < boxCount; ++i) {
            // Equal codes settle it without asking the model; unequal ones may still share a key
            // and then count as the same box state.
            if (known[i] != b[i] && model.BoxKey(known[i]) != model.BoxKey(b[i])) return false;
        }
        return true;
    }
    // Doubles the table and files every state again, as a slot depends on the mask. No comparison
    // is needed: the states are known to differ.
    void Grow() {
        std::vector<std::uint32_t> old(slots.size() * 2, EMPTY);
        old.swap(slots);
        const std::size_t mask = slots.size() - 1;
        for (std::uint32_t node : old) {
            if (node == EMPTY) continue;
            std::size_t at = Hash(model.AgentKey(agent[node]), memory[node], BoxesOf(node)) & mask;
            while (slots[at] != EMPTY) at = (at + 1) & mask;
            slots[at] = node;
        }
    }
    // Files the state unless it is known; its index, and whether it is new.
    std::pair<std::uint32_t, bool> Add(std::uint32_t agentId, const BoxCode* b, std::uint32_t memoryId,
                                       std::uint32_t from, std::uint8_t by) {
        // Keeps the table at most half full, so the probing below always meets an EMPTY slot. With
        // 1024 slots, filing on top of 512 states gives 2 * 513 = 1026 and doubles it. It must
        // come before the mask is taken.
        if (2 * (Size() + 1) > slots.size()) Grow();
        const std::uint64_t key = model.AgentKey(agentId);
        const std::size_t mask = slots.size() - 1;
        std::size_t at = Hash(key, memoryId, b) & mask;
        for (; slots[at] != EMPTY; at = (at + 1) & mask) {
            // A known state keeps its first parent and swipe; as the search is breadth first, that
            // way is already a shortest one.
            if (Same(slots[at], key, memoryId, b)) return {slots[at], false};
        }
        const auto node = static_cast<std::uint32_t>(Size());
        slots[at] = node;
        agent.push_back(agentId);
        // `b` must not point into `boxes` itself: a vector cannot insert a range of its own
        // elements.
        boxes.insert(boxes.end(), b, b + boxCount);
        parent.push_back(from);
        swipe.push_back(by);
        memory.push_back(memoryId);
        return {node, true};
    }
    std::uint32_t MemoryId(const std::string& text) {
        // The size before the push is the index the text is about to get, which keeps map and list
        // in step.
        const auto [it, added] = memoryIds.emplace(text, static_cast<std::uint32_t>(memories.size()));
        if (added) memories.push_back(text);
        return it->second;
    }
    LevelSnapshot SnapshotOf(std::size_t node) const { return model.Snapshot(model.Agent(agent[node]), BoxesOf(node)); }
    std::size_t Bytes() const {
        // The agent's capacity also stands for `parent` and `memory`, which grow along with it.
        // The rule's texts are not counted.
        return agent.capacity() * sizeof(std::uint32_t) * 3 + swipe.capacity() + boxes.capacity() * sizeof(BoxCode) +
               slots.capacity() * sizeof(std::uint32_t);
    }
};

FastSolver::FastSolver(const LevelDescription& level, bool pushing)
    : model_(std::make_unique<SolverModel>(level, pushing)) {}

int FastSolver::AllCores() {
#ifdef __EMSCRIPTEN__
    return 1;
#else
    // hardware_concurrency may answer 0 when the count is unknown, hence the floor of 1.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
#endif
}

SolveResult FastSolver::Solve(const SolveLimits& limits, int threads) {
    if (!Ready()) return {};
    // A level that is passed before any swipe counts as solved with an empty way.
    if (model_->StartCompleted()) {
        SolveResult result;
        result.solved = true;
        return result;
    }
    return Run(model_->Start(), limits, threads, nullptr);
}

SolveResult FastSolver::SolveFrom(const LevelSnapshot& state, const SolveLimits& limits, int threads) {
    if (!Ready()) return {};
    bool completed = false;
    const LevelSnapshot start = model_->Settled(state, completed);
    if (completed) {
        SolveResult result;
        result.solved = true;
        return result;
    }
    return Run(start, limits, threads, nullptr);
}

SolverGraph FastSolver::Explore(std::size_t maxStates, int threads) {
    SolverGraph graph;
    // The graph returned here is empty and keeps `complete` false.
    if (!Ready() || model_->StartCompleted()) return graph;
    SolveLimits limits;
    limits.maxStates = maxStates;
    Run(model_->Start(), limits, threads, &graph);
    return graph;
}

SolveResult FastSolver::Run(const LevelSnapshot& start, const SolveLimits& limits, int threads, SolverGraph* graph) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    const auto elapsed = [&began] { return std::chrono::duration<double>(Clock::now() - began).count(); };
    // The model's counters run on from search to search, so their values now are taken off at the
    // end.
    const std::size_t walksBefore = model_->WalksPlayed();
    const std::size_t statesBefore = model_->StatesPlayed();
    threads = std::max(1, std::min(threads, AllCores()));

    Search search(*model_, model_->BoxCount());
    const std::size_t n = search.boxCount;
    {
        SolverAgent agent;
        std::vector<BoxCode> boxes(n);
        model_->Encode(start, agent, boxes.data());
        // The start becomes state 0. Its parent and swipe are placeholders, as the walk back stops
        // before reading them.
        search.Add(model_->Intern(agent), boxes.data(), 0, 0, 0);
    }
    SolveResult result;
    std::vector<SolverOutcome> outcomes;
    std::vector<BoxCode> after;
    std::vector<std::uint32_t> agents;
    std::size_t expanded = 0;
    bool stopped = false;
    std::size_t next = 0;
    while (next < search.Size() && !stopped && !result.solved) {
        // At most 256 states per thread, fewer if fewer wait; the first batch is the start alone.
        // States found in a batch wait for a later one, so the batch size does not change the
        // order of filing.
        const std::size_t end = std::min(search.Size(), next + 256 * static_cast<std::size_t>(threads));
        const std::size_t count = end - next;
        agents.assign(search.agent.begin() + static_cast<std::ptrdiff_t>(next),
                      search.agent.begin() + static_cast<std::ptrdiff_t>(end));
        model_->PrepareWalks(agents, threads);
        // Swipe s of the batch's state i has slot 4 * i + s, and its boxes start at n times that:
        // i = 2, s = 3, n = 5 gives slot 11 and code 55. Sized before the threads start, so each
        // worker writes to places of its own without a lock.
        outcomes.assign(4 * count, {});
        after.assign(4 * count * n, 0);
        // A further worker must have 16 states to itself: 40 states on 8 threads use 2 workers,
        // fewer than 32 use one.
        const int workers = std::max(1, std::min(threads, static_cast<int>(count / 16)));
        model_->EnsureWorkers(workers);
        // Worker w takes every `workers`-th state: of 3, worker 1 takes 1, 4, 7 and so on.
        // `search` is only read here, since an Add could move its arrays under another worker.
        const auto expand = [&](int w) {
            for (std::size_t i = static_cast<std::size_t>(w); i < count; i += static_cast<std::size_t>(workers)) {
                for (std::size_t s = 0; s < 4; ++s) {
                    outcomes[4 * i + s] = model_->Step(w, search.agent[next + i], search.BoxesOf(next + i),
                                                       static_cast<int>(s), after.data() + (4 * i + s) * n);
                }
            }
        };
        std::vector<std::thread> helpers;
        for (int w = 1; w < workers; ++w) helpers.emplace_back(expand, w);
        expand(0);
        for (std::thread& helper : helpers) helper.join();

        // Filed in the order one thread would file them.
        for (std::size_t i = 0; i < count && !result.solved; ++i) {
            const std::size_t node = next + i;
            // Checked once per state, before its four outcomes, so a limit of 1000 can end at 1003
            // states. A `maxSeconds` of 0 or less sets no time limit. The state stopped at stays
            // unexpanded, which keeps `exhausted` false.
            if (search.Size() >= limits.maxStates || (limits.maxSeconds > 0.0 && elapsed() > limits.maxSeconds)) {
                stopped = true;
                break;
            }
            std::array<int, 4> edges{SolverGraph::NOWHERE, SolverGraph::NOWHERE, SolverGraph::NOWHERE,
                                     SolverGraph::NOWHERE};
            for (std::size_t s = 0; s < 4; ++s) {
                const SolverOutcome& outcome = outcomes[4 * i + s];
                const BoxCode* boxes = after.data() + (4 * i + s) * n;
                if (outcome.kind == SolverOutcome::Kind::Endless) continue;
                std::uint32_t memoryId = 0;
                // The rule works on a copy of the memory of the state being left. The text it
                // leaves behind becomes part of the new state, so one position with two memories
                // is two states. A swipe into the goal must pass the rule as well.
                if (limits.rule) {
                    std::string memory = search.memories[search.memory[node]];
                    if (!limits.rule(search.SnapshotOf(node), model_->Snapshot(outcome.agent, boxes), memory)) continue;
                    memoryId = search.MemoryId(memory);
                }
                if (outcome.kind == SolverOutcome::Kind::Completed) {
                    edges[s] = SolverGraph::GOAL;
                    if (graph) continue;
                    result.solved = true;
                    // Collected from the goal back to the start, then reversed. Each state is the
                    // one its swipe is made from: a way through states 0, 3 and 7 gives three
                    // swipes and those three states, without the passed position.
                    std::vector<Swipe> swipes{LevelSolver::SWIPES[s]};
                    std::vector<LevelSnapshot> states{search.SnapshotOf(node)};
                    for (std::size_t at = node; at != 0; at = search.parent[at]) {
                        swipes.push_back(LevelSolver::SWIPES[search.swipe[at]]);
                        states.push_back(search.SnapshotOf(search.parent[at]));
                    }
                    result.swipes.assign(swipes.rbegin(), swipes.rend());
                    result.states.assign(states.rbegin(), states.rend());
                    break;
                }
                const auto [index, added] = search.Add(model_->Intern(outcome.agent), boxes, memoryId,
                                                       static_cast<std::uint32_t>(node), static_cast<std::uint8_t>(s));
                (void)added;
                edges[s] = static_cast<int>(index);
            }
            ++expanded;
            if (graph) graph->next.push_back(edges);
        }
        next = end;
    }
    result.exhausted = !result.solved && expanded == search.Size();
    result.statesVisited = search.Size();
    result.stepsPlayed = (model_->WalksPlayed() - walksBefore) + (model_->StatesPlayed() - statesBefore);
    result.seconds = elapsed();
    // New states per expanded state, the start left out as no swipe found it: 101 states from 50
    // expanded give 2.0.
    result.branching = expanded > 0 ? static_cast<double>(search.Size() - 1) / static_cast<double>(expanded) : 0.0;
    lastBytes_ = search.Bytes();
    if (graph) {
        graph->complete = result.exhausted;
        for (std::size_t node = 0; node < search.Size(); ++node)
            graph->keys.push_back(LevelSolver::StateKey(search.SnapshotOf(node)));
        // States found but not expanded before a limit get rows of NOWHERE, so `next` and `keys`
        // have equal lengths. In a graph that is not complete, NOWHERE can thus also mean not
        // tried.
        graph->next.resize(search.Size(),
                           {SolverGraph::NOWHERE, SolverGraph::NOWHERE, SolverGraph::NOWHERE, SolverGraph::NOWHERE});
    }
    return result;
}

}  // namespace Plenara
