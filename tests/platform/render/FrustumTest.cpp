// What a camera sees: boxes and spheres inside, outside, straddling and
// behind it, and the box helpers the renderer culls with.

#include "platform/render/Frustum.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform;

namespace {

// At the origin looking along +z with a right angle of view: at distance z
// the view reaches z to either side, from 1 to 100 ahead.
Frustum RightAngleView() {
    return Frustum::FromViewProjection(glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f));
}

Bounds Box(const Vector3& center, float size) { return {center - Vector3(size * 0.5f), center + Vector3(size * 0.5f)}; }

}  // namespace

TEST(Frustum, ClassifiesBoxesAgainstItsSixSides) {
    const Frustum view = RightAngleView();
    struct Case {
        const char* name;
        Bounds box;
        Frustum::Side side;
    };
    const Case cases[] = {
        {"ahead, wholly inside", Box({0, 0, 10}, 2), Frustum::Side::Inside},
        {"off to the right", Box({30, 0, 10}, 2), Frustum::Side::Outside},
        {"above", Box({0, 30, 10}, 2), Frustum::Side::Outside},
        {"across the right edge", Box({10, 0, 10}, 2), Frustum::Side::Straddling},
        {"across the bottom edge", Box({0, -10, 10}, 2), Frustum::Side::Straddling},
        {"behind the camera", Box({0, 0, -10}, 2), Frustum::Side::Outside},
        {"behind but wide enough to reach in front", Box({0, 0, -3}, 10), Frustum::Side::Straddling},
        {"round the camera itself", Box({0, 0, 0}, 4), Frustum::Side::Straddling},
        {"between the camera and the near plane", Box({0, 0, 0.5f}, 0.2f), Frustum::Side::Outside},
        {"past the far plane", Box({0, 0, 150}, 2), Frustum::Side::Outside},
        {"across the far plane", Box({0, 0, 100}, 2), Frustum::Side::Straddling},
        {"round the whole view", Box({0, 0, 50}, 400), Frustum::Side::Straddling},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view.Classify(c.box), c.side) << c.name;
        EXPECT_EQ(view.Sees(c.box), c.side != Frustum::Side::Outside) << c.name;
    }
}

TEST(Frustum, SeesSpheresThatReachIntoIt) {
    const Frustum view = RightAngleView();
    EXPECT_TRUE(view.SeesSphere({0, 0, 10}, 0.1f));
    EXPECT_FALSE(view.SeesSphere({0, 0, -5}, 1.0f)) << "behind the camera";
    EXPECT_TRUE(view.SeesSphere({0, 0, -5}, 7.0f)) << "behind, reaching past the near plane";
    // The right side is the plane x = z, tilted 45 degrees: from (14, 0, 10)
    // it lies 4/sqrt(2), about 2.83, away.
    EXPECT_FALSE(view.SeesSphere({14, 0, 10}, 2.7f));
    EXPECT_TRUE(view.SeesSphere({14, 0, 10}, 2.9f));
}

TEST(Frustum, WithoutACameraEverythingIsSeen) {
    const Frustum all;
    EXPECT_EQ(all.Classify(Box({0, 0, -1000}, 1)), Frustum::Side::Inside);
    EXPECT_TRUE(all.SeesSphere({1e6f, 0, 0}, 0.0f));
}

TEST(Frustum, BoxHelpers) {
    // A 2-unit cube turned 45 degrees about y and moved 5 along x reaches
    // sqrt(2) either side in x and z, and still 1 in y.
    const Matrix4x4 turned = Math::TRS({5, 0, 0}, Math::AngleAxis(45.0f, Math::Up), Vector3(1.0f));
    const Bounds moved = TransformedBounds(Box({0, 0, 0}, 2), turned);
    const float r = std::sqrt(2.0f);
    EXPECT_NEAR(moved.min.x, 5 - r, 1e-5f);
    EXPECT_NEAR(moved.max.x, 5 + r, 1e-5f);
    EXPECT_NEAR(moved.min.z, -r, 1e-5f);
    EXPECT_NEAR(moved.max.y, 1, 1e-5f);
    const Bounds scaled =
        TransformedBounds(Box({1, 0, 0}, 2), Math::TRS({0, 0, 0}, Math::Identity(), Vector3(-3, 1, 1)));
    EXPECT_NEAR(scaled.min.x, -6, 1e-5f) << "a mirroring scale still gives min below max";
    EXPECT_NEAR(scaled.max.x, 0, 1e-5f);

    const Bounds unit = Box({0, 0, 0}, 2);
    EXPECT_FLOAT_EQ(DistanceTo(unit, {0.5f, 0, 0}), 0.0f) << "inside";
    EXPECT_FLOAT_EQ(DistanceTo(unit, {3, 0, 0}), 2.0f);
    EXPECT_FLOAT_EQ(DistanceTo(unit, {2, 2, 0}), r) << "nearest is an edge";
    EXPECT_FLOAT_EQ(FarthestDistance(unit, {0, 0, 0}), std::sqrt(3.0f));
    EXPECT_FLOAT_EQ(FarthestDistance(unit, {3, 0, 0}), std::sqrt(16.0f + 1 + 1));
}
