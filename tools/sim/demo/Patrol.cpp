/*
 * Moves an object round a closed list of points with coroutines, and logs what enters a trigger.
 * Start places the object and starts Walk, which awaits one Leg at a time, counts the arrival and
 * pauses; with fewer than two points nothing is started.
 */
#include "tools/sim/demo/Patrol.h"

#include "game/anim/Easing.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace Sim {

void Patrol::DescribeFields(Platform::FieldList<Patrol>& f) {
    f.Add("points", &Patrol::points);
    f.Add("secondsPerLeg", &Patrol::secondsPerLeg);
    f.Add("pause", &Patrol::pause);
}

void Patrol::ReportState(nlohmann::json& out) const { out["legsWalked"] = legsWalked_; }

void Patrol::Start() {
    if (points.size() < 2) {
        engine().log().Error("Patrol on '" + gameObject().name + "' needs two points or more");
        return;
    }
    transform().SetPosition(points.front());
    StartCoroutine(Walk());
}

Platform::Task Patrol::Walk() {
    // The index wraps, so three points give the legs 0 to 1, 1 to 2 and 2 to 0.
    for (std::size_t i = 0;; i = (i + 1) % points.size()) {
        co_await Leg(points[i], points[(i + 1) % points.size()]);
        ++legsWalked_;
        Delay(0.0f,
              [this] { engine().log().Info(gameObject().name + " reached point " + std::to_string(legsWalked_)); });
        co_await Platform::Seconds{pause};
    }
}

Platform::Task Patrol::Leg(Platform::Vector3 from, Platform::Vector3 to) {
    // A secondsPerLeg of zero skips the loop, so there is no division by it.
    for (float t = 0.0f; t < secondsPerLeg; t += engine().time().deltaTime()) {
        transform().SetPosition(
            Platform::Math::LerpUnclamped(from, to, Plenara::Easing::Sinusoidal::InOut(t / secondsPerLeg)));
        co_await Platform::NextFrame{};
    }
    // The loop's last position falls short of the end, so the object is put exactly on it.
    transform().SetPosition(to);
}

void TriggerLog::OnTriggerEnter(Platform::BoxCollider& other) {
    engine().log().Info(other.gameObject().name + " entered " + gameObject().name);
}

}  // namespace Sim
