// One light of a chain of pulsing lights: it lights when the node before it signals, stays lit for a
// moment, goes dark and signals the node after it. The head of a chain fires on its own off-timer.
#pragma once

#include <cstdint>

#include "platform/core/World.h"

namespace engine {
class Light;
class MeshRenderer;
}  // namespace engine

class LEDNode : public engine::Component {
public:
    enum class LightState : int32_t { INCR = 0, DECR = 1, IDLE = 2 };

    // Scene data.
    engine::Ref<LEDNode> prevNode;
    bool isFirstNode = false;
    bool isPointLightEn = false;
    bool slowProgress = false;

    // The signal the following node watches.
    bool nextStart() const { return nextStart_; }
    void SetNextStart(bool on) { nextStart_ = on; }
    LightState lightState() const { return lightState_; }
    float intensity() const { return intensity_; }

    void Start() override;
    void Update() override;

private:
    bool nextStart_ = false;
    engine::Ref<engine::Light> pointLight;
    engine::Ref<engine::MeshRenderer> rend;
    float intensity_ = 0;
    float minIntensity = 0;
    float maxIntensity = 1;
    float onTime = 0;
    float maxOnTime = 1;
    float onTimerSpeed = 2;
    float offTime = 0;
    float maxOffTime = 20;
    float offTimerSpeed = 20;
    LightState lightState_ = LightState::IDLE;

    void SetLight(bool on);
    void UpdateColour();
};
