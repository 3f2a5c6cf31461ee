// The engine's lists of drawn things and cameras follow enabling, disabling,
// activation and destruction, and keep creation order whatever order those
// come in.

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderLists.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Watches which renderers and cameras an engine lists while they are switched off, on and
// destroyed. Names are read afresh from the lists after each change, so both membership and order
// are checked. The camera tests rely on the same ordering: the main camera is the earliest made of
// those that qualify, not the latest enabled. The last test looks one up from an Awake handler
// while the scene is still being made.
std::vector<std::string> MeshNames(Engine& engine) {
    std::vector<std::string> names;
    for (const MeshRenderer* r : RenderLists::Of(engine).meshes()) names.push_back(r->gameObject().name);
    return names;
}

}  // namespace

TEST(RenderLists, FollowEnablingAndActivationInCreationOrder) {
    Engine engine;
    std::vector<MeshRenderer*> meshes;
    for (const char* name : {"A", "B", "C"}) meshes.push_back(engine.CreateObject(name)->AddComponent<MeshRenderer>());
    engine.CreateObject("S")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(MeshNames(engine), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(RenderLists::Of(engine).sprites().size(), 1u);

    // No frame runs between these changes and the checks, so the lists must be up to date as soon
    // as each call returns.
    meshes[0]->SetEnabled(false);
    meshes[1]->gameObject().SetActive(false);
    EXPECT_EQ(MeshNames(engine), (std::vector<std::string>{"C"}));
    // Re-enabled in the reverse of creation order on purpose: a list that merely appended would
    // now read C, B, A.
    meshes[1]->gameObject().SetActive(true);  // back in, before C as made
    meshes[0]->SetEnabled(true);
    EXPECT_EQ(MeshNames(engine), (std::vector<std::string>{"A", "B", "C"}));

    // Two on one object keep the order they were added in.
    auto* second = meshes[0]->gameObject().AddComponent<MeshRenderer>();
    meshes[0]->SetEnabled(false);
    meshes[0]->SetEnabled(true);
    // The count is asserted before the list is indexed. The second renderer was made after C yet
    // sits right behind the first, so the order goes by object first and by component within it.
    ASSERT_EQ(RenderLists::Of(engine).meshes().size(), 4u);
    EXPECT_EQ(RenderLists::Of(engine).meshes()[0], meshes[0]);
    EXPECT_EQ(RenderLists::Of(engine).meshes()[1], second);

    engine.Destroy(meshes[2]->gameObject());
    // Runs a frame so that the destruction is carried out. "A" then appears twice because that
    // object has two renderers.
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(MeshNames(engine), (std::vector<std::string>{"A", "A", "B"}));
}

TEST(RenderLists, MainCameraIsTheFirstMadeThatIsTaggedEnabledAndAlive) {
    Engine engine;
    auto camera = [&engine](const char* name, const char* tag) {
        GameObject* object = engine.CreateObject(name);
        // The tag is set before the camera is added, so the component finds it in place from its
        // first moment.
        object->tag = tag;
        return object->AddComponent<Camera>();
    };
    // Made before the others but without the main tag, so it must be passed over.
    camera("Other", "Untagged");
    Camera* first = camera("First", "MainCamera");
    Camera* second = camera("Second", "MainCamera");
    EXPECT_EQ(Camera::Main(engine), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), second);
    first->SetEnabled(true);  // re-enabled later, still made first
    EXPECT_EQ(Camera::Main(engine), first);
    // The object is marked for destruction but no frame has run; the lookup must skip it already.
    engine.Destroy(first->gameObject());  // gone at once for the rest of this frame
    EXPECT_EQ(Camera::Main(engine), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(engine), nullptr);
}

TEST(RenderLists, ACameraOfASceneBeingMadeIsFoundByTheHandlersBeforeIt) {
    Engine engine;
    Camera* found = nullptr;
    struct Finder : Component {
        // Null until the line after AddComponent fills it in, and Awake writes through it, so
        // Awake must not run inside AddComponent.
        Camera** out = nullptr;
        void Awake() override { *out = Camera::Main(engine()); }
    };
    {
        // Holds back the Awake calls until this scope closes. By then the camera exists, so Finder
        // can see it although it was made first; without the batch it would wake before its
        // pointer was set and before there was a camera.
        Engine::CreationBatch batch(engine);
        engine.CreateObject("Finder")->AddComponent<Finder>()->out = &found;
        GameObject* object = engine.CreateObject("Camera");
        object->tag = "MainCamera";
        object->AddComponent<Camera>();
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject().name, "Camera");
}
