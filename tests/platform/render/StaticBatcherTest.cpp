// Static geometry merged by material, and merged again only when it changes.

#include "platform/core/Engine.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/StaticBatcher.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Builds a level of static cubes and checks how a batcher merges them. The tests place cubes
// through Add, which records each renderer, and pass the active ones from Visible to Update.
// Update returns whether it merged again, and the batches are then read from the batcher, which
// remembers the last merge between calls. The engine is declared first and so destroyed last,
// after the batcher and the list of raw renderer pointers.
struct Statics : ::testing::Test {
    Engine engine;
    // One mesh serves all the cubes, so a change to it touches each of them at once.
    std::shared_ptr<Mesh> cube = [] {
        MeshBuilder b;
        b.AddBox(Vector3(0), Vector3(1));
        return b.Build();
    }();
    std::shared_ptr<Material> stone = std::make_shared<Material>("Block", "Stone");
    std::shared_ptr<Material> moss = std::make_shared<Material>("Block", "Moss");
    std::vector<MeshRenderer*> renderers;
    StaticBatcher batcher;

    MeshRenderer* Add(const Vector3& at, const std::shared_ptr<Material>& material) {
        GameObject* o = engine.CreateObject("Block");
        o->transform().SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(cube);
        r->SetSharedMaterial(material);
        r->SetStatic(true);
        renderers.push_back(r);
        return r;
    }
    std::vector<MeshRenderer*> Visible() const {
        std::vector<MeshRenderer*> v;
        for (MeshRenderer* r : renderers) {
            // Inactive renderers are left out but kept in the list, so hiding one reaches the
            // batcher only as its absence.
            if (r->isActiveAndEnabled()) v.push_back(r);
        }
        return v;
    }
};

}  // namespace

TEST_F(Statics, ThousandsOfBlocksOfOneMaterialBecomeOneBatchInWorldSpace) {
    // Lays a grid of 30 by 50: the last index, 1499, lands at x = 1499 % 30 = 29 and z = 1499 / 30
    // = 49. Half a cube added on each side gives the bounds checked below, -0.5 to 29.5 in x and
    // up to 49.5 in z.
    for (int i = 0; i < 1500; ++i) Add({static_cast<float>(i % 30), 0.0f, static_cast<float>(i / 30)}, stone);
    for (int i = 0; i < 10; ++i) Add({0.0f, 5.0f, static_cast<float>(i)}, moss);
    EXPECT_TRUE(batcher.Update(Visible()));
    ASSERT_EQ(batcher.batches().size(), 2u);
    const StaticBatcher::Batch& first = batcher.batches()[0];
    EXPECT_EQ(first.material, stone);
    EXPECT_EQ(first.renderers, 1500);
    // The exact product shows that each cube contributed all its vertices once.
    EXPECT_EQ(first.mesh->vertexCount(), 1500 * cube->vertexCount());
    EXPECT_EQ(first.mesh->indices.size(), 1500 * cube->indices.size());
    EXPECT_TRUE(first.mesh->IsValid());
    const Bounds b = first.mesh->bounds();
    EXPECT_NEAR(b.min.x, -0.5f, 1e-5f);
    EXPECT_NEAR(b.max.x, 29.5f, 1e-5f);
    EXPECT_NEAR(b.max.z, 49.5f, 1e-5f);
    EXPECT_EQ(batcher.batches()[1].renderers, 10);
}

TEST_F(Statics, MergesAgainOnlyWhenAStaticRendererChanges) {
    for (int i = 0; i < 20; ++i) Add({static_cast<float>(i), 0.0f, 0.0f}, stone);
    ASSERT_TRUE(batcher.Update(Visible()));
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool rebuilds;
    };
    // The cases run in order on the same scene and their changes add up, so moving or removing one
    // alters what the later ones start from.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a material property", [&] { stone->SetFloat("_DistanceFallofStart", 3.0f); }, false},
        {"a block moved",
         [&] {
             renderers[3]->transform().SetPosition({3.0f, 1.0f, 0.0f});
         },
         true},
        {"its parent moved",
         [&] {
             GameObject* parent = engine.CreateObject("Level");
             renderers[4]->transform().SetParent(&parent->transform());
             // Absorbs the change of parent, so that the rebuild counted for this case comes from
             // the parent's move alone.
             batcher.Update(Visible());
             parent->transform().SetPosition({0.0f, 2.0f, 0.0f});
         },
         true},
        {"a block hidden", [&] { renderers[5]->gameObject().SetActive(false); }, true},
        {"a renderer disabled", [&] { renderers[6]->SetEnabled(false); }, true},
        {"a material swapped", [&] { renderers[7]->SetSharedMaterial(moss); }, true},
        {"a mesh edited", [&] { cube->MarkChanged(); }, true},
        {"a block added",
         [&] {
             Add({0.0f, 9.0f, 0.0f}, stone);
         },
         true},
    };
    for (const Case& c : cases) {
        c.apply();
        EXPECT_EQ(batcher.Update(Visible()), c.rebuilds) << c.change;
        // A second call with nothing changed must report no work; otherwise the batcher failed to
        // remember the state it had just merged.
        EXPECT_FALSE(batcher.Update(Visible())) << c.change << ", asked again";
    }
    // One cube went over to moss. Two more are hidden or disabled and one was added, which leaves
    // 18 of stone and 1 of moss: still two batches.
    EXPECT_EQ(batcher.batches().size(), 2u);
}

TEST_F(Statics, EachBatchComesInChunksThatCoverItOnce) {
    // A row of blocks six apart, wider than a batch kept whole: each chunk holds one or two.
    int blocks = 0;
    for (; 6.0f * static_cast<float>(blocks) < MeshChunks::WHOLE_UP_TO + MeshChunks::SIZE; ++blocks) {
        Add({6.0f * static_cast<float>(blocks), 0.0f, 0.0f}, stone);
    }
    ASSERT_TRUE(batcher.Update(Visible()));
    const StaticBatcher::Batch& batch = batcher.batches()[0];
    // Integer division rounds down, so 11 blocks would require at least 5 chunks.
    EXPECT_GE(batch.chunks.size(), static_cast<std::size_t>(blocks) / 2);
    std::uint32_t next = 0;
    for (const StaticBatcher::Chunk& chunk : batch.chunks) {
        // Each chunk has to begin where the last one ended. Together with the final check against
        // the index count, this rules out both gaps and triangles drawn twice.
        EXPECT_EQ(chunk.firstIndex, next);
        next = chunk.firstIndex + chunk.indexCount;
    }
    EXPECT_EQ(next, batch.mesh->indices.size());
}

TEST_F(Statics, ASmallStructureIsOneChunk) {
    Add({1.0f, 1.0f, 1.0f}, stone);
    // The two cubes touch and together span only x = 0.5 to 2.5, so one chunk takes the whole
    // mesh.
    Add({2.0f, 1.0f, 1.0f}, stone);
    ASSERT_TRUE(batcher.Update(Visible()));
    ASSERT_EQ(batcher.batches()[0].chunks.size(), 1u);
    EXPECT_EQ(batcher.batches()[0].chunks[0].indexCount, batcher.batches()[0].mesh->indices.size());
}
