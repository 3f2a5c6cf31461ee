// Meshes made by code: every shape is valid and wound so its triangles face
// outwards, which the renderer relies on to cull back faces.

#include "platform/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Platform;

namespace {

// Proves that generated triangles are wound outwards by working out each face's direction from its
// corner order and comparing it with a known one. Closed shapes are measured against a point
// inside them, flat ones against a fixed normal. Both tests fill a MeshBuilder through a callback,
// call Build and then walk the triangles of the finished mesh. The later tests cover the builder's
// state, joining one mesh to another, and the rules a mesh must keep to count as valid.
Vector3 FaceNormal(const Mesh& m, std::size_t t) {
    const Vector3& a = m.positions[m.indices[t * 3]];
    const Vector3& b = m.positions[m.indices[t * 3 + 1]];
    const Vector3& c = m.positions[m.indices[t * 3 + 2]];
    return Math::Cross(b - a, c - a);
}

// The mean of the three corners lies on the triangle itself, so the vector to it from a point
// inside a convex shape leans the same way as the outward normal.
Vector3 Centroid(const Mesh& m, std::size_t t) {
    return (m.positions[m.indices[t * 3]] + m.positions[m.indices[t * 3 + 1]] + m.positions[m.indices[t * 3 + 2]]) /
           3.0f;
}

}  // namespace

TEST(MeshBuilder, ClosedShapesFaceAwayFromTheirCentre) {
    struct Case {
        std::string name;
        std::function<void(MeshBuilder&)> add;
        // Any point strictly inside the shape will do, it need not be the exact middle: the cone
        // uses a height of 0.3.
        Vector3 center;
    };
    const Case cases[] = {
        {"box",
         [](MeshBuilder& b) {
             // With full sizes 1, 2 and 0.5 the +x side lies at x = 1.5, so its triangles'
             // centroids are 0.5 further along x than the centre, and the dot product with a
             // normal along +x is positive.
             b.AddBox({1, 2, 3}, {1, 2, 0.5f});
         },
         {1, 2, 3}},
        {"sphere",
         [](MeshBuilder& b) {
             b.AddSphere({0, 1, 0}, {0.3f, 0.5f, 0.2f});
         },
         {0, 1, 0}},
        {"cylinder",
         [](MeshBuilder& b) {
             b.AddCylinder({0, 0, 0}, 2.0f, 0.5f, 0.3f);
         },
         {0, 1, 0}},
        {"cone",
         [](MeshBuilder& b) {
             b.AddCylinder({0, 0, 0}, 1.0f, 0.5f, 0.0f);
         },
         {0, 0.3f, 0}},
        {"gem",
         [](MeshBuilder& b) {
             b.AddGem({0, 0, 0}, 0.2f, 0.3f, 0.3f, 6);
         },
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        MeshBuilder builder;
        c.add(builder);
        const auto mesh = builder.Build();
        // Asserted before the loop because the helpers index the arrays unchecked; a stray index
        // would read out of bounds.
        ASSERT_TRUE(mesh->IsValid()) << c.name;
        // Without a triangle the loop below would pass having checked nothing.
        ASSERT_GT(mesh->triangleCount(), 0u) << c.name;
        for (std::size_t t = 0; t < mesh->triangleCount(); ++t) {
            const Vector3 n = FaceNormal(*mesh, t);
            // A triangle with almost no area has no usable direction, and its dot product near
            // zero would fail the strict comparison.
            if (Math::Magnitude(n) < 1e-9f) continue;  // the poles' slivers
            // Only the sign counts, so the normal's length, twice the triangle's area, needs no
            // normalizing.
            EXPECT_GT(Math::Dot(n, Centroid(*mesh, t) - c.center), 0.0f) << c.name << " triangle " << t;
            // Vertex normals agree with the winding, so lighting and culling agree.
            EXPECT_GT(Math::Dot(n, mesh->normals[mesh->indices[t * 3]]), -1e-6f) << c.name << " triangle " << t;
        }
    }
}

TEST(MeshBuilder, FlatShapesFaceTheirNormal) {
    struct Case {
        std::string name;
        std::function<void(MeshBuilder&)> add;
        Vector3 normal;
    };
    const Case cases[] = {
        {"disc",
         [](MeshBuilder& b) {
             b.AddDisc({0, 0, 0}, 1.0f);
         },
         Math::Up},
        {"ring",
         [](MeshBuilder& b) {
             b.AddRing({0, 0, 0}, 0.5f, 1.0f);
         },
         Math::Up},
        {"face +x",
         [](MeshBuilder& b) {
             b.AddFace({0, 0, 0}, Math::Right, 1, 1);
         },
         Math::Right},
        {"face -y",
         [](MeshBuilder& b) {
             b.AddFace({0, 0, 0}, Math::Down, 1, 2);
         },
         Math::Down},
        {"face +z",
         [](MeshBuilder& b) {
             b.AddFace({0, 0, 0}, Math::Forward, 2, 1);
         },
         Math::Forward},
    };
    for (const Case& c : cases) {
        MeshBuilder builder;
        c.add(builder);
        const auto mesh = builder.Build();
        ASSERT_TRUE(mesh->IsValid()) << c.name;
        for (std::size_t t = 0; t < mesh->triangleCount(); ++t) {
            // Both vectors have length one here, so the dot product is the cosine of the angle
            // between them: 0.99 allows about 8 degrees.
            EXPECT_GT(Math::Dot(Math::Normalized(FaceNormal(*mesh, t)), c.normal), 0.99f)
                << c.name << " triangle " << t;
        }
    }
}

TEST(MeshBuilder, TransformsMoveTurnAndColourWhatFollows) {
    MeshBuilder builder;
    builder.SetColor({1, 0, 0, 1});
    // Colour and transform are builder state and must be set before the shape they apply to. The
    // face is turned first and then moved, so it ends in the plane x = 10; moved first, it would
    // be swung around the origin instead.
    builder.SetTransform(Math::TRS({10, 0, 0}, Math::AngleAxis(90, Math::Up), Vector3(1)));
    builder.AddFace({0, 0, 0}, Math::Forward, 1, 1);  // turned +90 about up: faces right
    const auto mesh = builder.Build();
    EXPECT_NEAR(mesh->bounds().center().x, 10.0f, 1e-5f);
    for (const Vector3& n : mesh->normals) EXPECT_NEAR(n.x, 1.0f, 1e-5f);
    for (const Color& c : mesh->colors) EXPECT_EQ(c, Color(1, 0, 0, 1));
    EXPECT_EQ(builder.vertexCount(), 0u);  // Build hands the mesh over
}

TEST(MeshBuilder, AppendKeepsTheOtherMeshsColoursAndOffsetsItsIndices) {
    MeshBuilder a;
    a.SetColor({0, 1, 0, 1});
    a.AddBox(Vector3(0), Vector3(1));
    const auto box = a.Build();
    MeshBuilder b;
    b.AddDisc(Vector3(0), 1.0f, 8);
    // Taken before Append, as this is the amount by which the box's indices must shift: its index
    // 0 has to become before + 0, or its triangles would use the disc's vertices.
    const std::size_t before = b.vertexCount();
    b.Append(*box, Math::TRS({0, 5, 0}, Math::Identity(), Vector3(1)));
    const auto both = b.Build();
    ASSERT_TRUE(both->IsValid());
    EXPECT_EQ(both->vertexCount(), before + box->vertexCount());
    // Appended vertices come last, so back() is one of the box's. It is still green although b
    // itself was given no colour.
    EXPECT_EQ(both->colors.back(), Color(0, 1, 0, 1));
    EXPECT_NEAR(both->positions.back().y, box->positions.back().y + 5.0f, 1e-5f);
}

TEST(Mesh, ValidityCatchesMismatchedArraysAndStrayIndices) {
    Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.normals = {Math::Back, Math::Back, Math::Back};
    m.indices = {0, 1, 2};
    // Colours are still empty here, so they are optional; once present there must be one per
    // position.
    EXPECT_TRUE(m.IsValid());
    // Three vertices allow indices 0 to 2, so 3 is one past the end.
    m.indices = {0, 1, 3};
    EXPECT_FALSE(m.IsValid());
    // Two indices do not make a whole triangle.
    m.indices = {0, 1};
    EXPECT_FALSE(m.IsValid());
    // The indices are made valid again first, so that the single colour for three positions is the
    // only rule broken.
    m.indices = {0, 1, 2};
    m.colors = {Color(1)};
    EXPECT_FALSE(m.IsValid());
    const auto version = m.version();
    m.Clear();
    EXPECT_GT(m.version(), version);
    EXPECT_EQ(m.vertexCount(), 0u);
}
