/*
 * Plays a list of swipes on a loaded level and writes each one down as a timed gesture line once
 * the level has counted it as a step. One frame counter drives everything: a local helper raises
 * it, feeds the gesture if there is one and runs one engine frame, so the counter matches the
 * frames a replay will see. The level has to be freshly loaded, with no frame run yet, or the
 * written numbers would be off. Failures come back as text, and the output may then hold part of a
 * script.
 */
#include "tools/sim/SolutionScript.h"

#include "game/level/Game.h"
#include "platform/backends/headless/InputScript.h"
#include "platform/core/Engine.h"

#include <string>

namespace Sim {

namespace {

constexpr int GESTURE_FRAMES = 6;
constexpr float GESTURE_TRAVEL = 60.0f;  // pixels along each axis, well past the swipe threshold
constexpr int READY_FRAME_LIMIT = 1200;

// Where a swipe's finger goes, in screen pixels from the bottom-left corner.
Platform::Vector2 GestureTravel(Plenara::Swipe swipe) {
    switch (swipe) {
        case Plenara::Swipe::topLeft:
            return {-GESTURE_TRAVEL, GESTURE_TRAVEL};
        case Plenara::Swipe::topRight:
            return {GESTURE_TRAVEL, GESTURE_TRAVEL};
        case Plenara::Swipe::bottomRight:
            return {GESTURE_TRAVEL, -GESTURE_TRAVEL};
        case Plenara::Swipe::bottomLeft:
        case Plenara::Swipe::none:
            break;
    }
    return {-GESTURE_TRAVEL, -GESTURE_TRAVEL};
}

bool Ready(const Plenara::Game& game) {
    return game.state() == Plenara::GameState::InProgress && !game.inputDisabled() && game.IsIdle();
}

}  // namespace

std::string WriteSolutionScript(Platform::Engine& engine, float step, const std::vector<Plenara::Swipe>& swipes,
                                SolutionScript& out) {
    Plenara::Game* game = Plenara::Game::Instance(engine);
    if (!game) return "no level to write a solution for";
    long long frame = 0;
    const auto run = [&](Platform::InputScript* script) {
        ++frame;
        if (script) script->Feed(frame, engine.input());
        engine.Frame(step);
    };
    const Platform::Vector2 from{static_cast<float>(engine.input().screenWidth()) * 0.5f,
                                 static_cast<float>(engine.input().screenHeight()) * 0.3f};
    out.text = "# The shortest way through the level, one swipe gesture a step.\n";
    for (std::size_t i = 0; i < swipes.size(); ++i) {
        run(nullptr);  // the first frame starts the level; later, one frame of rest between steps
        for (int wait = 0; !Ready(*game); ++wait) {
            // The test comes before the frame, so a level that stays busy gets 1201 frames here,
            // on top of the rest frame, before the loop gives up.
            if (wait > READY_FRAME_LIMIT) return "the level did not come to rest before swipe " + std::to_string(i + 1);
            run(nullptr);
        }
        const Platform::Vector2 to = from + GestureTravel(swipes[i]);
        const auto pixel = [](float v) { return std::to_string(static_cast<int>(v)); };
        // Stamped one frame ahead because the helper raises the counter before feeding the
        // gesture. On a 540x960 screen, a top-right swipe with the level ready after frame 1 gives
        // @2 swipe 0 270 288 330 348 6.
        const std::string line = "@" + std::to_string(frame + 1) + " swipe 0 " + pixel(from.x) + " " + pixel(from.y) +
                                 " " + pixel(to.x) + " " + pixel(to.y) + " " + std::to_string(GESTURE_FRAMES) + "  # " +
                                 std::string(Plenara::SwipeName(swipes[i])) + "\n";
        Platform::InputScript gesture;
        if (const Platform::Fault fault = gesture.Parse(line, "solution")) return fault.Text();
        const int stepsBefore = game->stepsCount();
        for (int k = 0; k < GESTURE_FRAMES + 2; ++k) run(&gesture);
        // A swipe the level refuses, or takes twice, ends the writing here, so a line is added
        // only for a counted step.
        if (game->stepsCount() != stepsBefore + 1) {
            return "swipe " + std::to_string(i + 1) + " (" + std::string(Plenara::SwipeName(swipes[i])) +
                   ") was not taken as a step";
        }
        out.text += line;
    }
    for (int wait = 0; game->state() == Plenara::GameState::InProgress; ++wait) {
        if (wait > READY_FRAME_LIMIT) return "the script does not pass the level";
        run(nullptr);
    }
    out.frames = frame + 1;
    out.text += "# the level is passed by frame " + std::to_string(out.frames) + "\n";
    return {};
}

}  // namespace Sim
