#pragma once
// A box-shaped collider on a scene object: a centre and a size in the object's
// local space, turned and scaled with it. A trigger is seen by queries that
// ask for triggers and raises trigger-enter callbacks, but blocks nothing.

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/OrientedBox.h"

#include <cstdint>

namespace Platform {

class BoxCollider : public Component {
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    bool isTrigger = false;

    static void DescribeFields(FieldList<BoxCollider>& f);

    // Call after changing center, size or isTrigger from code.
    void Refresh();
    OrientedBox WorldBox() const;
    void ReportState(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformChanged() override;

private:
    friend class Physics;
    std::uint32_t handle_ = 0;
    bool registered_ = false;
    bool dirty_ = false;
};

}  // namespace Platform
