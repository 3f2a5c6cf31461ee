// Materials, their copies, the shared library and the sky.

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

#include <gtest/gtest.h>

using namespace Platform;

// Checks materials from single property values up to the engine's sky. The first tests work on one
// Material alone: named values, its change counter and its clones. The next follow one material
// shared by two renderers until one asks for its own, then a library that hands out materials by
// name. The last swaps the sky and takes it away again. Tests share no state: each builds its own
// materials, library or engine.
TEST(Material, PropertiesReadBackAndMissingOnesReadAsZero) {
    Material m("Block", "Stone");
    m.SetColor("_Color", {0.1f, 0.2f, 0.3f, 0.4f});
    m.SetFloat("_DistanceFallofStart", 11.0f);
    m.SetVector("_UpVector", {0.0f, 1.0f, 0.0f, 0.0f});
    m.SetMainTextureOffset({0.5f, 0.25f});
    EXPECT_EQ(m.color(), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.GetFloat("_DistanceFallofStart"), 11.0f);
    EXPECT_EQ(m.GetVector("_UpVector"), Vector4(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.5f, 0.25f));
    EXPECT_EQ(m.GetColor("_Nothing"), Color(0.0f));
    EXPECT_EQ(m.GetFloat("_Nothing"), 0.0f);
    EXPECT_FALSE(m.HasVector("_Nothing"));
    EXPECT_EQ(m.shader(), "Block");
    EXPECT_EQ(m.name(), "Stone");
}

TEST(Material, VersionMovesOnEveryRealChangeOnly) {
    Material m("Lit");
    // Only the order of two versions is compared, so the counter may start anywhere and rise by
    // any step.
    const auto v0 = m.version();
    m.SetFloat("_A", 1.0f);
    const auto v1 = m.version();
    EXPECT_GT(v1, v0);
    m.SetFloat("_A", 1.0f);  // same value: nothing to redraw
    EXPECT_EQ(m.version(), v1);
    // Render state outside the named properties counts as a change too.
    m.SetBlend(BlendMode::Additive);
    EXPECT_GT(m.version(), v1);
}

TEST(Material, CloneIsIndependentOfItsOriginal) {
    Material sky("Sky", "Level Sky");
    sky.SetColor("_Color1", {1.0f, 0.0f, 0.0f, 1.0f});
    std::shared_ptr<Material> copy = sky.Clone();
    // Written to the copy after cloning: if the two shared their property storage, the original
    // would now read green instead of red.
    copy->SetColor("_Color1", {0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(sky.GetColor("_Color1"), Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(copy->GetColor("_Color1"), Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(copy->name(), "Level Sky (Instance)");
    EXPECT_EQ(copy->shader(), "Sky");
}

TEST(Material, RendererMakesItsOwnCopyOnceAndLeavesTheSharedOneAlone) {
    Engine engine;
    auto shared = std::make_shared<Material>("Lit", "Shared");
    shared->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    auto* a = engine.CreateObject("A")->AddComponent<MeshRenderer>();
    auto* b = engine.CreateObject("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call to material() swaps the shared material for a private copy; later calls
    // return that same object. From here sharedMaterial() on this renderer gives the copy as well,
    // while b still points at the original.
    Material& own = a->material();
    own.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(&a->material(), &own);  // the same copy from then on
    EXPECT_TRUE(a->hasOwnMaterial());
    EXPECT_NE(a->sharedMaterial(), shared);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(shared->color(), Color(1.0f));

    a->SetSharedMaterial(shared);  // back to sharing
    EXPECT_FALSE(a->hasOwnMaterial());
    EXPECT_EQ(a->sharedMaterial()->color(), Color(1.0f));
}

TEST(MaterialLibrary, GivesTheSameMaterialForTheSameNameAndKeepsItsShader) {
    MaterialLibrary library;
    EXPECT_EQ(library.Find("Block"), nullptr);
    auto first = library.GetOrCreate("Block", "Block");
    first->SetFloat("_X", 2.0f);
    // The shader argument matters only when the name is new. Here "Block" exists, so "Unlit" is
    // ignored and the float set through first is still there.
    auto again = library.GetOrCreate("Block", "Unlit");
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->shader(), "Block");
    EXPECT_EQ(library.Find("Block")->GetFloat("_X"), 2.0f);
    // The constructor takes the shader first and the name second, so this is an Unlit material
    // named "Block". Add files it under its name and replaces the old entry, which is why Names()
    // still holds one string.
    library.Add(std::make_shared<Material>("Unlit", "Block"));
    EXPECT_NE(library.Find("Block"), first);
    EXPECT_EQ(library.Names(), std::vector<std::string>{"Block"});
}

TEST(RenderSettings, TheSkyHasThreeColoursAndNeverGoesMissing) {
    Engine engine;
    RenderSettings& settings = engine.renderSettings();
    for (const char* name : {"_Color1", "_Color2", "_Color3"}) EXPECT_TRUE(settings.skybox()->HasColor(name)) << name;
    auto sky = std::make_shared<Material>("Sky", "Mine");
    settings.SetSkybox(sky);
    EXPECT_EQ(settings.skybox(), sky);
    // Null does not clear the sky: the settings fall back to one that has the sky colours, so
    // callers can use skybox() without a null check.
    settings.SetSkybox(nullptr);
    ASSERT_NE(settings.skybox(), nullptr);
    EXPECT_TRUE(settings.skybox()->HasColor("_Color2"));
}
