/*
 * Recorders append one "label.Handler" line per engine call to a list owned by the test, so
 * several recorders sharing a list show the order of calls across objects. The list must outlive
 * them, since OnDestroy writes to it too.
 */
#pragma once
// Test components that write down every handler the engine calls on them.

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"

#include <string>
#include <vector>

namespace TestSupport {

using Calls = std::vector<std::string>;

class Recorder : public Platform::Component {
public:
    Calls* calls = nullptr;
    std::string label;

    void Say(const std::string& what) const {
        if (calls) calls->push_back(label + "." + what);
    }

protected:
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
    void OnTriggerEnter(Platform::BoxCollider& other) override { Say("Trigger:" + other.gameObject().name); }
};

// Creates an object with a Recorder, outside or inside a batch.
inline Recorder* AddRecorder(Platform::Engine& engine, const std::string& name, Calls& calls,
                             Platform::Transform* parent = nullptr) {
    Platform::GameObject* object = engine.CreateObject(name, parent);
    auto recorder = std::make_unique<Recorder>();
    // List and label are set before attaching, so a handler run during the attach is already
    // recorded.
    recorder->calls = &calls;
    recorder->label = name;
    Recorder* raw = recorder.get();
    object->AttachComponent(std::move(recorder));
    return raw;
}

// Matches line endings, so "Update" also picks up "a.LateUpdate", while ".Update" does not. The
// size check keeps the unsigned subtraction from wrapping.
inline Calls Only(const Calls& calls, const std::string& suffix) {
    Calls out;
    for (const auto& c : calls) {
        if (c.size() >= suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(c);
    }
    return out;
}

}  // namespace TestSupport
