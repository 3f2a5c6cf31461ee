#pragma once
// Marks an object whose colliders take part in trigger contacts. The game
// moves its bodies itself; nothing is simulated.

#include "platform/core/ComponentRegistry.h"

namespace Platform {

class Rigidbody : public Component {
public:
    bool isKinematic = true;
    bool useGravity = false;

    static void DescribeFields(FieldList<Rigidbody>& f) {
        f.Add("isKinematic", &Rigidbody::isKinematic);
        f.Add("useGravity", &Rigidbody::useGravity);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform
