#pragma once
// What a level shows once it has opened, measured through the real camera at
// each quarter turn from the start pose: how far every block corner keeps
// inside the screen, and how far the creature and the diamond keep clear of
// the screen's sides and of the bands the heads-up buttons stand in.

#include "game/Dimensions.h"
#include "game/hud/UI.h"
#include "game/level/Game.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelGeometry.h"
#include "game/pieces/Goal.h"
#include "game/walk/Character.h"
#include "platform/render/Camera.h"
#include "support/LevelFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace TestSupport {

struct StartFraming {
    // Pixels to the nearest screen side (blocks) or to the nearest side or
    // band (the creature and the diamond); below zero is past it.
    float blockMargin = 1e9f;
    float blockBandMargin = 1e9f;
    float markMargin = 1e9f;
    // Pixels between the creature or the diamond and the nearer button band alone.
    float markToBands = 1e9f;
    std::string worstBlock;
    std::string worstBlockInBand;
    std::string worstMark;
};

inline std::string CellWords(const Plenara::Cell& c) {
    return std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.z);
}

// The frames the opening takes before the camera stands at its start pose.
inline constexpr int OPENING_FRAMES = 200;

inline std::vector<Platform::Vector3> BoxCorners(const Platform::Vector3& centre, const Platform::Vector3& half,
                                                 const Platform::Quaternion& rotation) {
    std::vector<Platform::Vector3> corners;
    for (int corner = 0; corner < 8; ++corner) {
        const Platform::Vector3 offset(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                       corner & 4 ? half.z : -half.z);
        corners.push_back(centre + rotation * offset);
    }
    return corners;
}

// Runs the opening of a freshly loaded level and measures it at turns 0, 90, 180 and 270.
inline StartFraming MeasureStartFraming(LevelScene& scene, const Plenara::LevelDescription& level) {
    using Platform::Vector3;
    Plenara::Game& game = *Plenara::Game::Instance(scene.engine);
    scene.Frames(OPENING_FRAMES);
    const Platform::Input& input = scene.engine.input();
    const float width = static_cast<float>(input.screenWidth());
    const float height = static_cast<float>(input.screenHeight());
    const float sideMargin = 0.04f * std::min(width, height);
    const Plenara::UI* ui = scene.engine.FindObjectOfType<Plenara::UI>();
    const Plenara::ButtonBands bands = ui ? ui->Bands() : Plenara::ButtonBands{0.0f, height};
    const Platform::Transform* diamond = nullptr;
    if (const Plenara::Goal* goal = scene.engine.FindObjectOfType<Plenara::Goal>()) {
        diamond = goal->transform().Find("Diamond");
    }
    StartFraming framing;
    const Platform::Camera& camera = *game.mainCamera();
    auto measure = [&](const std::vector<Vector3>& points, float low, float high, float& margin, std::string& worst,
                       const std::string& name) {
        for (const Vector3& point : points) {
            const Vector3 s = camera.WorldToScreenPoint(point);
            const float inside =
                s.z <= 0.0f ? -1e9f : std::min({s.x - sideMargin, width - sideMargin - s.x, s.y - low, high - s.y});
            if (inside < margin) {
                margin = inside;
                worst = name + " at (" + std::to_string(static_cast<int>(s.x)) + ", " +
                        std::to_string(static_cast<int>(s.y)) + ")";
            }
        }
    };
    for (int turn = 0; turn < 4; ++turn) {
        if (turn > 0) {
            game.RotateCamera(90.0f, false);
            scene.Frames(30);
        }
        const std::string at = "turn " + std::to_string(turn * 90) + ": ";
        auto block = [&](const std::vector<Vector3>& corners, const std::string& name) {
            measure(corners, sideMargin, height - sideMargin, framing.blockMargin, framing.worstBlock, at + name);
            measure(corners, bands.bottomBandTop, bands.topBandBottom, framing.blockBandMargin,
                    framing.worstBlockInBand, at + name);
        };
        for (const auto& [cell, kind] : level.cells) {
            block(BoxCorners(Vector3(cell), Vector3(0.5f), Platform::Math::Identity()), "block " + CellWords(cell));
        }
        for (const Plenara::HalfStep& step : level.steps) {
            const Plenara::LevelGeometry::Bounds cube = Plenara::LevelGeometry::StepBounds(step);
            block(BoxCorners(0.5f * (cube.min + cube.max), 0.5f * (cube.max - cube.min), Platform::Math::Identity()),
                  "step " + CellWords(step.place));
        }
        auto toBands = [&](const std::vector<Vector3>& points) {
            for (const Vector3& point : points) {
                const Vector3 s = camera.WorldToScreenPoint(point);
                framing.markToBands =
                    std::min({framing.markToBands, s.y - bands.bottomBandTop, bands.topBandBottom - s.y});
            }
        };
        const Platform::Transform& creature = game.character()->transform();
        const Vector3 body = creature.position() + creature.rotation() * Plenara::Dimensions::CREATURE_COLLIDER_CENTER;
        const std::vector<Vector3> bodyCorners =
            BoxCorners(body, 0.5f * Plenara::Dimensions::CREATURE_COLLIDER_SIZE, creature.rotation());
        measure(bodyCorners, bands.bottomBandTop, bands.topBandBottom, framing.markMargin, framing.worstMark,
                at + "the creature");
        toBands(bodyCorners);
        if (diamond) {
            const float half = 0.5f * Plenara::Dimensions::DIAMOND_HEIGHT;
            const std::vector<Vector3> diamondCorners =
                BoxCorners(diamond->position(), Vector3(half), Platform::Math::Identity());
            measure(diamondCorners, bands.bottomBandTop, bands.topBandBottom, framing.markMargin, framing.worstMark,
                    at + "the diamond");
            toBands(diamondCorners);
        }
    }
    return framing;
}

}  // namespace TestSupport
